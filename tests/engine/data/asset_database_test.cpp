// The asset database: one object per file for every holder, resources by name, failed loads keep nothing.
#include <gtest/gtest.h>

#include "tests/engine/data/data_fixture.h"

namespace engine::testing {
namespace {

// Loads small JSON files written by the fixture and checks the identity of what comes back. A path
// leads to one object, whether it is reached through a scene field, a handle, another asset or a
// direct call, so holders share changes. Direct loads report through an error string and return
// null, while resource lookups by name return null and log the message. A failed load leaves no
// trace, which lets a test rewrite a file and load the same path again.
class Assets : public DataTest {};

TEST_F(Assets, EveryHolderGetsTheSameObject) {
  Write("values/Coins.json", R"({"type": "Tally", "fields": {"Value": 3}})");
  Write("scenes/Two.json", R"({"type": "Scene", "objects": [
    {"name": "A", "components": [{"type": "Kinds", "fields": {"tally": "values/Coins.json"}}]},
    {"name": "B", "components": [{"type": "Kinds", "fields": {"tallyHandle": "values/Coins.json"}}]}]})");
  // LoadScene returns its error text, so an empty result means success.
  ASSERT_EQ(LoadScene("Two"), "");
  std::string error;
  Tally* direct = LoadAsset<Tally>("values/Coins.json", error);
  ASSERT_NE(direct, nullptr) << error;
  // Pointers are compared, not values: a second copy with Value 3 would be equal in content but
  // would miss later edits.
  EXPECT_EQ(Get<Kinds>("A")->tally, direct);
  EXPECT_EQ(Get<Kinds>("B")->tallyHandle.Get(), direct);
  direct->Value = 9;  // a change through one holder is seen by all
  EXPECT_EQ(Get<Kinds>("A")->tally->Value, 9);
  EXPECT_EQ(direct->AssetPath(), "values/Coins.json");
}

TEST_F(Assets, AssetsMayNameEachOtherInALoop) {
  // A and B name each other, so A must be findable before its own fields are complete. Otherwise
  // loading B would start loading A again without end.
  Write("values/A.json", R"({"type": "Tally", "fields": {"Value": 1, "next": "values/B.json"}})");
  Write("values/B.json", R"({"type": "Tally", "fields": {"Value": 2, "next": "values/A.json"}})");
  std::string error;
  Tally* a = LoadAsset<Tally>("values/A.json", error);
  ASSERT_NE(a, nullptr) << error;
  ASSERT_NE(a->next, nullptr);
  EXPECT_EQ(a->next->Value, 2);
  // Following the loop once round ends at the very same object, not at a second copy of A.
  EXPECT_EQ(a->next->next, a);
}

TEST_F(Assets, AFailedLoadKeepsNothingSoAFixedFileLoadsLater) {
  Write("values/A.json", R"({"type": "Tally", "fields": {"next": "values/B.json"}})");
  Write("values/B.json", R"({"type": "Tally", "fields": {"Value": "two"}})");
  std::string error;
  // A itself is well formed; it fails because B, which it needs, does.
  EXPECT_EQ(LoadAsset<Tally>("values/A.json", error), nullptr);
  // The message grows on the way out: each file puts its path and field in front of the inner
  // error, so the chain from A to the bad value can be read from the left.
  EXPECT_EQ(error, "assets/values/A.json: Tally.next: assets/values/B.json: Tally.Value: expected a whole number, got \"two\"");
  Write("values/B.json", R"({"type": "Tally", "fields": {"Value": 2}})");
  error.clear();
  // Only B was rewritten, yet A loads now. Had either been kept half loaded, this call would
  // return stale data.
  Tally* a = LoadAsset<Tally>("values/A.json", error);
  ASSERT_NE(a, nullptr) << error;
  EXPECT_EQ(a->next->Value, 2);
}

TEST_F(Assets, ResourcesAreFoundByName) {
  // The name given to LoadResource is the path below resources without the .json ending.
  Write("resources/touchSettings.json", R"({"type": "Tally", "fields": {"Value": 4}})");
  Tally* found = LoadResource<Tally>("touchSettings");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Value, 4);
  EXPECT_EQ(LoadResource<Tally>("touchSettings"), found);
  EXPECT_EQ(LoadResource<Tally>("missing"), nullptr);
  ASSERT_FALSE(logged.empty());
  EXPECT_EQ(logged.back(), "assets/resources/missing.json: no such file");
  // A name must not climb out of the resources folder.
  EXPECT_EQ(LoadResource<Tally>("../values/x"), nullptr);
  std::string error;
  // The file is sound and already loaded as a Tally; asking for another type still gives an error
  // and not a miscast pointer.
  EXPECT_EQ(LoadAsset<Kinds>("resources/touchSettings.json", error), nullptr);
  EXPECT_EQ(error, "assets/resources/touchSettings.json: is a Tally, not a Kinds");
}

TEST_F(Assets, FilesThatAreNotSharedAssetsSaySo) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"type": "Scene", "objects": []})", "assets/values/X.json: is a Scene file, not a shared asset"},
      {R"({"type": "Kinds"})", "assets/values/X.json: Kinds is not a shared asset class"},
      {R"({"type": "Talley"})", "assets/values/X.json: unknown type \"Talley\""},
      {R"({"type": "Tally", "field": {}})", "assets/values/X.json: unknown key \"field\" in a shared asset file (did you mean \"fields\"?)"},
      {R"([1, 2])", "assets/values/X.json: a data file is an object with a \"type\""},
  };
  for (const Case& c : cases) {
    // The same path is reused for each case, which works because failed loads are not remembered.
    Write("values/X.json", c.text);
    std::string error;
    // Without a type argument any shared asset would do, so these failures come from the file and
    // not from a type the caller asked for.
    EXPECT_EQ(LoadAsset("values/X.json", error), nullptr);
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
}  // namespace engine::testing
