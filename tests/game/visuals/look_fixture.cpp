// The offscreen World of the look tests: one GL context for the suite, a fresh World and fresh
// shared assets for each test (the palettes paint materials in place).
#include "tests/game/visuals/look_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/asset_database.h"
#include "engine/data/scene_files.h"
#include "engine/physics2d/physics_reflection.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer_types.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/colony/colony_types.h"
#include "game/colony/mushroom.h"
#include "game/colony/mushroom_cell.h"
#include "game/colony/mushroom_skin.h"
#include "game/foundation/foundation_types.h"
#include "game/visuals/color_variations.h"
#include "game/visuals/custom_ppe.h"
#include "game/visuals/visuals_types.h"

namespace game::testing {

// Loads the colony scene into a World, steps it in frames of 1/60 s and turns the drawn picture
// into checks on places and hues. LoadScene comes first because it fills the colony and camera
// pointers the other helpers use; then the colony grows, and Screenshot moves the camera, draws
// and reads back. At and SquareGaps use the present positions of camera and cells, so they belong
// right after Screenshot, with no frame in between. The scene and asset pointers are borrowed and
// end with TearDown.
std::unique_ptr<engine::GraphicsContext> LookTest::context_;
std::unique_ptr<engine::ShaderLibrary> LookTest::shaders_;

void LookTest::SetUpTestSuite() {
  // Each suite derived from LookTest calls this, but the statics are shared, so the first one
  // creates the context and the rest reuse it.
  if (context_) return;
  // SDL reads the variable when video starts, so it is set before the context is made. The final 0
  // keeps a driver already chosen in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  context_ = engine::GraphicsContext::CreateOffscreen(kWidth, kHeight, &error);
  ASSERT_NE(context_, nullptr) << error;
  shaders_ = std::make_unique<engine::ShaderLibrary>(std::string(MYCO_ASSET_DIR) + "/shaders");
}

void LookTest::SetUp() {
  // The context is dereferenced below, so a failed suite setup has to stop here.
  ASSERT_NE(context_, nullptr);
  engine::RegisterRenderTypes();
  engine::RegisterPhysicsTypes();
  RegisterFoundationTypes();
  RegisterColonyTypes();
  RegisterVisualsTypes();
  engine::SetAssetRoot(MYCO_ASSET_DIR);
  engine::Random::Seed(2024);
  clock.Reset();
  logId_ = engine::Log::AddCallback([this](engine::LogLevel level, std::string_view text, std::string_view) {
    if (level >= engine::LogLevel::Error) errors.emplace_back(text);
  });
  world = std::make_unique<engine::World>(clock);
  world->GetSystem<engine::RenderSystem>().Attach(*context_, *shaders_);
}

void LookTest::TearDown() {
  // The world goes first, while the assets and shaders its objects use still exist. The log
  // callback goes last, so errors logged during the teardown still have a place to land.
  world.reset();
  engine::UnloadAllAssets();
  shaders_->Clear();
  engine::Log::RemoveCallback(logId_);
}

void LookTest::LoadScene(int skin, int palette, int maxCells) {
  std::string error;
  skins = engine::LoadAsset<MushroomSkinLibrary>("skins/skin_library.json", error);
  ASSERT_NE(skins, nullptr) << error;
  palettes = engine::LoadAsset<ColorVariations>("skins/palettes.json", error);
  ASSERT_NE(palettes, nullptr) << error;
  // Both assets are shared with the scene, so the choice is made before the load, and whatever
  // reads them on starting finds it there.
  skins->CurrentSkinIndex = skin;
  palettes->CurrentPaletteIndex = palette;
  palettes->ApplyMaterials();  // as the console does when it starts
  {
    // The braces end the hold before the objects are looked up below.
    engine::World::Hold hold(*world);
    ASSERT_TRUE(engine::LoadSceneFile(*world, world->ActiveScene(), "scenes/colony_look.json", error)) << error;
  }
  engine::SceneObject* colonyObject = world->FindObject("Colony");
  ASSERT_NE(colonyObject, nullptr);
  colony = colonyObject->GetComponent<Mushroom>();
  ASSERT_NE(colony, nullptr);
  colony->maxCellCount = maxCells;  // before the start fills the pool, at the first frame
  camera = engine::Camera::Main(*world);
  ASSERT_NE(camera, nullptr);
}

void LookTest::RunSeconds(float seconds) {
  // Adding 0.5 rounds to the nearest frame: 0.4 s gives 24 frames even if the float product falls
  // just under 24.
  for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world->RunFrame(1.0f / 60);
}

void LookTest::GrowTo(int cells, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
    world->RunFrame(1.0f / 60);
    // Running out of time is no failure here; a caller that depends on the count has to check it.
    if (colony->isInit() && static_cast<int>(colony->activeCells().size()) >= cells) return;
  }
}

engine::Image LookTest::Screenshot() {
  engine::Vector3 sum;
  for (const MushroomCell* cell : colony->activeCells()) sum += cell->transform().Position();
  // With no cells the camera stays where it is, which avoids a division by zero. Its z is kept in
  // either case.
  if (const size_t n = colony->activeCells().size()) {
    const engine::Vector3 at = camera->transform().Position();
    camera->transform().SetPosition({sum.x / static_cast<float>(n), sum.y / static_cast<float>(n), at.z});
  }
  // The camera has just moved, so a new frame is needed before the screen shows the view that At
  // will compute with.
  world->RunFrame(1.0f / 60);
  return engine::ReadScreen(*context_);
}

void LookTest::Save(const engine::Image& image, const std::string& name) const {
  // The images folder sits beside the asset folder: for root/assets it is root/docs/images.
  const std::filesystem::path folder = std::filesystem::path(MYCO_ASSET_DIR).parent_path() / "docs" / "images";
  std::filesystem::create_directories(folder);
  std::string error;
  EXPECT_TRUE(engine::SavePng(image, (folder / name).string(), &error)) << error;
}

engine::Rgba8 LookTest::At(const engine::Image& image, engine::Vector3 p) const {
  const engine::Vector3 s = camera->WorldToScreenPoint(p);
  // A point outside the view reads the nearest edge pixel: x = 545 in a picture 540 wide becomes
  // 539.
  const int x = std::clamp(static_cast<int>(s.x), 0, image.width - 1);
  const int y = std::clamp(static_cast<int>(s.y), 0, image.height - 1);
  return image.PixelFromBottom(x, y);
}

std::vector<SquareGap> LookTest::SquareGaps() const {
  // The container bodies may have turned a little: squares are found from each cell's own
  // neighbours, not from world axes.
  const std::vector<MushroomCell*>& cells = colony->activeCells();
  // Sides from 0.21 to 0.29 count as neighbours; a square's diagonal, about 0.35, stays well
  // outside.
  const float spacing = 0.25f, slack = 0.04f;
  // Takes the group into account, so a square with corners on both sides of a cut is not reported.
  // It scans all the cells, but runs only for pairs that already form a side.
  auto near = [&](engine::Vector3 p, int group) -> bool {
    for (const MushroomCell* c : cells)
      if (c->groupIndex() == group && (c->transform().Position() - p).Length() < slack) return true;
    return false;
  };
  std::vector<SquareGap> gaps;
  for (const MushroomCell* a : cells) {
    const engine::Vector3 pa = a->transform().Position();
    for (const MushroomCell* b : cells) {
      if (b == a || b->groupIndex() != a->groupIndex()) continue;
      const engine::Vector3 side = b->transform().Position() - pa;
      // One square per cell: its right-hand neighbour (the side pointing most along +x) and the
      // one a quarter turn on.
      if (std::abs(side.Length() - spacing) > slack || side.x < std::abs(side.y)) continue;
      // The side turned a quarter counter-clockwise: (0.25, 0.02) becomes (-0.02, 0.25), so the
      // square follows the tilt of the body.
      const engine::Vector3 up{-side.y, side.x, 0};
      if (near(pa + up, a->groupIndex()) && near(pa + side + up, a->groupIndex()))
        gaps.push_back({pa + (side + up) * 0.5f, a->groupIndex()});
    }
  }
  return gaps;
}

engine::Color LookTest::BodyColor(const char* property) const {
  const engine::SceneObject* cameraObject = world->FindObject("Main Camera");
  // Reads the material the effect holds now, so a changed skin is seen here as well. A missing
  // camera, effect or material gives Clear.
  const CustomPPE* effect = cameraObject ? cameraObject->GetComponent<CustomPPE>() : nullptr;
  if (!effect || !effect->mat) return engine::Color::Clear();
  return effect->mat->GetMaterial()->GetColor(property);
}

bool SameHue(engine::Rgba8 pixel, engine::Color color, float tolerance) {
  const float sum = static_cast<float>(pixel.r) + pixel.g + pixel.b;
  const float want = color.r + color.g + color.b;
  // The pixel sum runs to 765, the colour sum to 3. For (0.2, 0.8, 0.3) the sum is 1.3 and pixels
  // below about 83 are too dark to judge. Together the two conditions also keep zero out of the
  // divisions below.
  if (sum < 0.25f * want * 255 || want <= 0) return false;
  // Comparing shares ignores brightness: (40, 160, 60) and (20, 80, 30) both give 0.154, 0.615 and
  // 0.231, the shares of (0.2, 0.8, 0.3).
  return std::abs(pixel.r / sum - color.r / want) < tolerance && std::abs(pixel.g / sum - color.g / want) < tolerance &&
         std::abs(pixel.b / sum - color.b / want) < tolerance;
}

}  // namespace game::testing
