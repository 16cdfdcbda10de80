// The data root: the platform's per-user folder for the game, or the folder the command line gives.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/storage/data_root.h"
#include "engine/storage/files.h"
#include "tests/engine/storage/temp_folder.h"

namespace engine {
namespace {

using testing::TempFolder;

TEST(DataRoot, AnOverrideIsCreatedWithItsParentsAndAnEmptyOneGoesBackToThePlatformFolder) {
  TempFolder folder;
  // Each test runs in its own process, so this is the first look at the platform folder.
  ::setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
  SetDataRoot(folder / "given/deeper/");
  EXPECT_EQ(DataRoot(), folder / "given/deeper");
  EXPECT_TRUE(FolderExists(folder / "given/deeper"));
  EXPECT_EQ(DataPath("SAVES"), folder / "given/deeper/SAVES");

  SetDataRoot("");
  EXPECT_EQ(DataRoot(), folder / "Myco");
  EXPECT_TRUE(FolderExists(folder / "Myco"));
}

}  // namespace
}  // namespace engine
