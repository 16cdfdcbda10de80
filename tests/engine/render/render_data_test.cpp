// Render components, materials and animator controllers read from data files: a scene file drawn by
// pixels, a controller that runs, and a texture path that leaves the asset folder refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/time.h"
#include "engine/data/asset_database.h"
#include "engine/data/scene_files.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer_types.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::testing {
namespace {

// Writes small JSON assets into a temporary folder, loads them through the asset and scene
// loaders, and checks the resulting components by their fields, by drawn pixels and by stepping an
// animator. Setup registers the render types, attaches the render system and points the asset root
// at the folder; teardown undoes the root and deletes the files. The asset root and the loaded
// assets are shared beyond one test, so each test must leave them as it found them. Files name
// each other by paths relative to that root.
class RenderDataTest : public RenderTest {
 protected:
  Clock clock;
  World world{clock};
  // The assets sit one level below a folder of the test's own, so teardown can delete that parent
  // and leave nothing behind.
  std::filesystem::path root = std::filesystem::temp_directory_path() / "myco_render_data" / "assets";

  void SetUp() override {
    // Overriding SetUp replaces the base version, so it has to be called by hand, and before
    // Attach uses the fixture's context and shaders.
    RenderTest::SetUp();
    RegisterRenderTypes();
    world.GetSystem<RenderSystem>().Attach(Context(), Shaders());
    // Clears files left by a run that ended before its teardown.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "scenes");
    SetAssetRoot(root.string());
  }
  void TearDown() override {
    // Assets loaded from the temporary folder are dropped before the root changes back, so a later
    // test can't be handed one of them under the same path.
    UnloadAllAssets();
    SetAssetRoot(MYCO_ASSET_DIR);
    std::filesystem::remove_all(root.parent_path());
  }
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((root / path).parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before a test loads the file.
    std::ofstream(root / path) << text;
  }
};

TEST_F(RenderDataTest, SceneFileWithCameraSpriteMaterialAndAnimator) {
  Write("materials/Red.json", R"({"type": "Material", "fields": {
      "shader": "sprite", "blend": "Alpha",
      "colors": [{"name": "_Color", "value": "#FF0000"}]}})");
  // The track names no object, so it scales the animator's own object. Its curve stays at 2
  // throughout, which makes the result independent of the time spent in Big.
  Write("animation/Pulse.json", R"({"type": "AnimatorController", "fields": {
      "parameters": [{"name": "grow", "type": "Trigger"}],
      "states": [
        {"name": "Small", "duration": 1, "loop": true},
        {"name": "Big", "duration": 0.5,
         "tracks": [{"property": "localScale", "curve": [{"time": 0, "value": 2}, {"time": 0.5, "value": 2}]}]}],
      "transitions": [{"from": "Small", "to": "Big", "conditions": [{"parameter": "grow", "mode": "Trigger"}]}]}})");
  // The camera's view is 10 units high (twice the orthographic size) on black, so the red sprite
  // at the origin stands out from the background.
  Write("scenes/Shapes.json", R"({"type": "Scene", "objects": [
      {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "fields": {
          "projection": "Orthographic", "orthographicSize": 5, "backgroundColor": "#000000"}}]},
      {"name": "Dot", "components": [
          {"type": "SpriteRenderer", "fields": {
              "material": "materials/Red.json", "sortingOrder": 2,
              "sprite": {"name": "white", "pixelsPerUnit": 32}}},
          {"type": "Animator", "fields": {"controller": "animation/Pulse.json"}}]}]})");

  std::string error;
  {
    World::Hold hold(world);  // as a scene load does: components start once their fields are in place
    ASSERT_TRUE(LoadSceneFile(world, world.ActiveScene(), "scenes/Shapes.json", error)) << error;
  }
  SceneObject* dot = world.FindObject("Dot");
  ASSERT_NE(dot, nullptr);
  auto* sprite = dot->GetComponent<SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->sortingOrder, 2);
  ASSERT_NE(sprite->SharedMaterial(), nullptr);
  EXPECT_EQ(sprite->SharedMaterial()->GetColor("_Color"), Color(1, 0, 0, 1));

  // Draws directly instead of running a world frame, so no time passes for the animator before its
  // state is checked below.
  world.GetSystem<RenderSystem>().RenderFrame();
  const Camera* camera = Camera::Main(world);
  ASSERT_NE(camera, nullptr);
  const Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
  // A point 0.8 units to the right lies beyond the sprite's edge and must show the background.
  const Vector3 outside = camera->WorldToScreenPoint({0.8f, 0, 0});
  const Image image = ReadScreen(Context());
  EXPECT_TRUE(Near(image.PixelFromBottom(int(centre.x), int(centre.y)), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(image.PixelFromBottom(int(outside.x), int(outside.y)), {0, 0, 0, 255}));

  auto* animator = dot->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->CurrentState(), "Small");
  animator->SetTrigger("grow");
  // This step only enters Big, at time 0, and the scale is already 2 because entering a state
  // applies its tracks.
  animator->Step(0.1f);
  EXPECT_EQ(animator->CurrentState(), "Big");
  EXPECT_FLOAT_EQ(dot->transform().LocalScale().x, 2);
}

TEST_F(RenderDataTest, TextureFilesMustStayInsideTheAssetFolder) {
  // The path climbs two levels, which leaves the asset folder whether it is taken from the root or
  // from the material's own folder.
  Write("materials/Sneaky.json", R"({"type": "Material", "fields": {
      "textures": [{"name": "_MainTex", "file": "../../secret.png"}],
      "colors": [{"name": "_Color", "value": "#00FF00"}]}})");
  std::string error;
  auto* asset = LoadAsset<MaterialAsset>("materials/Sneaky.json", error);
  // A refused texture doesn't fail the load; the material arrives without it.
  ASSERT_NE(asset, nullptr) << error;
  // Held by reference because the last check compares addresses, and a copy would have an address
  // of its own.
  const auto& material = asset->GetMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(material->GetColor("_Color"), Color(0, 1, 0, 1));  // the rest still applies
  EXPECT_EQ(&asset->GetMaterial(), &material);                 // made once, shared
}

}  // namespace
}  // namespace engine::testing
