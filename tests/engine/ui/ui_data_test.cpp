// UI widgets read from a scene file: rects, sprites by built-in name, enums, references and a wired click.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data/asset_database.h"
#include "engine/data/scene_files.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_types.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

// Loads UI scenes from JSON written on the spot, then checks the built widgets and taps them like
// a player would. Each test gets an empty asset root in the temporary directory, with the UI types
// registered before any load so that component names in the file can be resolved. TearDown unloads
// the assets, points the root back at the real assets and deletes the temporary tree, so later
// tests in the same process are unaffected.
class UiData : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    RegisterUiTypes();
    // Clears what an interrupted run may have left. The scenes folder is then made explicitly,
    // because an ofstream does not create missing directories.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "scenes");
    SetAssetRoot(root.string());
  }
  void TearDown() override {
    UnloadAllAssets();
    SetAssetRoot(MYCO_ASSET_DIR);
    // Removes the parent as well, since root is the assets folder inside the test's own directory.
    std::filesystem::remove_all(root.parent_path());
    UiTest::TearDown();
  }
  std::filesystem::path root = std::filesystem::temp_directory_path() / "myco_ui_data" / "assets";
};

TEST_F(UiData, SceneFileBuildsWidgetsWhoseClicksAreWired) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the loader opens the file.
  std::ofstream(root / "scenes/Menu.json") << R"({"type": "Scene", "objects": [
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Canvas", "components": [
        {"type": "Canvas", "fields": {"scaleMode": "ConstantPixelSize", "sortingOrder": 3}}],
     "children": [
       {"name": "Bar", "components": [
          {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                        "anchoredPosition": [0, 500], "sizeDelta": [400, 50]}},
          {"type": "UiImage", "fields": {"sprite": {"name": "rounded", "pixelsPerUnit": 2},
                                         "type": "Filled", "fillAmount": 0.1, "color": "#F09A45"}}]},
       {"name": "Grow", "components": [
          {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                        "sizeDelta": [200, 100]}},
          {"type": "UiImage"},
          {"type": "Button", "fields": {"onClick": [
              {"target": "Canvas/Bar", "call": "UiImage.SetFillAmount", "argument": 0.5}]}}]},
       {"name": "Toggle", "components": [
          {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                        "anchoredPosition": [300, 0], "sizeDelta": [100, 100]}},
          {"type": "UiImage"},
          {"type": "Toggle", "fields": {"isOn": false, "graphic": "Canvas/Toggle/Check"}}],
        "children": [{"name": "Check", "components": [
          {"type": "UiRect"}, {"type": "UiImage", "fields": {"raycastTarget": false}}]}]}]}]})";
  std::string error;
  {
    // The braces end the hold before the lookups and the first frame. A failed ASSERT returns from
    // the test, and the hold is still released by its destructor.
    World::Hold hold(world);
    ASSERT_TRUE(LoadSceneFile(world, world.ActiveScene(), "scenes/Menu.json", error)) << error;
  }
  SceneObject* bar = world.FindObject("Canvas/Bar");
  ASSERT_NE(bar, nullptr);
  auto* image = bar->GetComponent<UiImage>();
  // This is the "type" inside "fields", the image's own enum, read by name; the outer "type" picks
  // the component.
  EXPECT_EQ(image->type, ImageType::Filled);
  EXPECT_EQ(image->sprite.name, "rounded");
  EXPECT_EQ(world.FindObject("Canvas")->GetComponent<Canvas>()->sortingOrder, 3);
  auto* toggle = world.FindObject("Canvas/Toggle")->GetComponent<Toggle>();
  EXPECT_FALSE(toggle->IsOn());
  // The graphic is named by a path to a child that comes later in the file, so the reference can
  // only be resolved once that child exists. The off state has reached it before any frame runs.
  EXPECT_FALSE(world.FindObject("Canvas/Toggle/Check")->GetComponent<UiImage>()->Enabled());

  Frame();
  Tap({100, 50});
  // The tap lands on Grow, which covers (0, 0) to (200, 100), and its wired call changes another
  // object: Bar's fill goes from 0.1 to 0.5.
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.5f);
  Tap({350, 50});
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(world.FindObject("Canvas/Toggle/Check")->GetComponent<UiImage>()->Enabled());
}

TEST_F(UiData, AnUnknownFieldNamesTheFileAndTheWidget) {
  std::ofstream(root / "scenes/Bad.json") << R"({"type": "Scene", "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Title", "components": [{"type": "Label", "fields": {"fontSize": 40, "colour": "#FFFFFF"}}]}]}]})";
  std::string error;
  World::Hold hold(world);
  EXPECT_FALSE(LoadSceneFile(world, world.ActiveScene(), "scenes/Bad.json", error));
  // One misspelt field fails the whole load, and the message must carry both the file and the
  // field as Component.field, so an author can find it.
  EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find("Label.colour"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::testing
