// Stored settings: typed values that survive a save and a load, and a damaged file that is kept aside.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/files.h"
#include "engine/storage/settings.h"
#include "tests/engine/storage/temp_folder.h"

namespace engine {
namespace {

using testing::TempFolder;

TEST(Settings, ValuesKeepTheirTypeAcrossSaveAndLoad) {
  TempFolder folder;
  Settings settings(folder / "settings.json");
  EXPECT_TRUE(settings.Load());  // no file yet: empty
  EXPECT_FALSE(settings.HasKey("ConsoleDevMode"));
  settings.SetInt("ConsoleDevMode", 1);
  settings.SetString("Name", "\xc3\x85sa \"q\"");
  settings.SetFloat("Gain", 0.1f);
  settings.SetInt("Gone", 5);
  settings.DeleteKey("Gone");
  ASSERT_TRUE(settings.Save());

  Settings again(folder / "settings.json");
  ASSERT_TRUE(again.Load());
  EXPECT_TRUE(again.HasKey("ConsoleDevMode"));
  EXPECT_EQ(again.GetInt("ConsoleDevMode"), 1);
  EXPECT_EQ(again.GetString("Name"), "\xc3\x85sa \"q\"");
  EXPECT_EQ(again.GetFloat("Gain"), 0.1f);
  EXPECT_FALSE(again.HasKey("Gone"));
  // Another type than the stored one reads as unset.
  EXPECT_EQ(again.GetString("ConsoleDevMode", "none"), "none");
  EXPECT_EQ(again.GetInt("Name", -1), -1);
  again.DeleteAll();
  EXPECT_FALSE(again.HasKey("Name"));
}

TEST(Settings, ADamagedFileIsKeptAsideAndTheSetStartsEmpty) {
  TempFolder folder;
  for (const char* damaged : {"{not json", "[1,2]", R"({"version":1,"values":{"a":{"int":"x"}}})",
                              R"({"version":7,"values":{}})"}) {
    SCOPED_TRACE(damaged);
    std::ofstream(folder / "settings.json") << damaged;
    Settings settings(folder / "settings.json");
    EXPECT_FALSE(settings.Load());
    EXPECT_FALSE(settings.HasKey("a"));
    EXPECT_TRUE(FileExists(folder / "settings.json.damaged"));
  }
}

}  // namespace
}  // namespace engine
