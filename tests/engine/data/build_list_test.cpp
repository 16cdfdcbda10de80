// The build list as data: the game's own assets/build.json, and broken lists.
#include <gtest/gtest.h>

#include "tests/engine/data/data_fixture.h"

namespace engine::testing {
namespace {

// Checks how InstallBuildList turns build.json into the ordered list of scenes the world loads
// from, first on the assets under MYCO_ASSET_DIR and then on lists written to the scratch folder.
// Each test installs a list and then looks at the world or at the error text. A listed name leads
// to scenes/NAME.json under the same root, so a test that expects its own list to install writes
// those files first.
class BuildList : public DataTest {};

// That every scene of the game's list loads is checked where the game's classes are registered
// (tests/scenario); here only the order the game relies on.
TEST_F(BuildList, TheGamesBuildListStartsWithBootAndGame) {
  std::string error;
  ASSERT_TRUE(InstallBuildList(world, MYCO_ASSET_DIR, error)) << error;
  ASSERT_GE(world.BuildList().size(), 2u);
  EXPECT_EQ(world.BuildList()[0].name, "Boot");
  EXPECT_EQ(world.BuildList()[1].name, "Game");
}

TEST_F(BuildList, LoadsScenesByNameInOrder) {
  Write("build.json", R"({"type": "BuildList", "scenes": ["Boot", "Game"]})");
  Write("scenes/Boot.json", R"({"type": "Scene", "objects": [{"name": "Starter"}]})");
  Write("scenes/Game.json", R"({"type": "Scene", "objects": [{"name": "Level", "components": [{"type": "Counter"}]}]})");
  std::string error;
  ASSERT_TRUE(InstallBuildList(world, root_.string(), error)) << error;
  // Indices count from zero in list order: "Boot" is 0 and "Game" is 1.
  EXPECT_EQ(world.BuildIndexOf("Game"), 1);
  ASSERT_TRUE(world.LoadScene(0));
  EXPECT_NE(world.FindObject("Starter"), nullptr);
  // Loading by name takes the place of the scene loaded before, which is why "Starter" can no
  // longer be found below.
  ASSERT_TRUE(world.LoadScene("Game"));
  EXPECT_EQ(world.FindObject("Starter"), nullptr);
  EXPECT_NE(Get<Counter>("Level"), nullptr);
}

TEST_F(BuildList, BrokenListsAreRefused) {
  struct Case {
    const char* text;  // null: no build.json
    const char* message;
  } cases[] = {
      {nullptr, "assets/build.json: no such file"},
      {R"({"type": "BuildList", "scenes": []})",
       "assets/build.json: \"scenes\" lists the scene names in build order, the boot scene first"},
      {R"({"type": "BuildList", "scenes": ["Boot", "Boot"]})", "assets/build.json: the scene \"Boot\" is listed twice"},
      {R"({"type": "BuildList", "scenes": ["../Boot"]})",
       "assets/build.json: a scene name is a plain name such as \"Game\", got \"../Boot\""},
      {R"({"type": "BuildList", "scenes": ["Nowhere"]})",
       "assets/build.json: the scene \"Nowhere\" has no file assets/scenes/Nowhere.json"},
  };
  for (const Case& c : cases) {
    // The cases share one folder, so the list of the case before must go first. When there is
    // none, remove just returns false.
    std::filesystem::remove(root_ / "build.json");
    if (c.text) Write("build.json", c.text);
    // A fresh string for each case, so a message left by an earlier case cannot satisfy the
    // comparison.
    std::string error;
    EXPECT_FALSE(InstallBuildList(world, root_.string(), error));
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
}  // namespace engine::testing
