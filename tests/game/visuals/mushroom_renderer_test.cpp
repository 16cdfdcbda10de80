// The camera side of the look without graphics: skin choice, the slime texture's tiling to the
// screen, the U shortcut, breathing, and the screen effect's hold on its camera's layers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/time.h"
#include "engine/input/input_state.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer_types.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/colony/mushroom_skin.h"
#include "game/visuals/custom_ppe.h"
#include "game/visuals/mushroom_renderer.h"

namespace game {
namespace {

// Checks the renderer's breathing curve and texture tiling as plain functions, then lets renderer,
// effect and camera work together in a World without graphics. The library's current skin decides
// the material; the renderer hands it to the effect, then tiles it and writes the breathing value
// into it. MakeCamera wires these parts onto one object, and the tests read the results from the
// shared materials. The designer material is the fallback when the skin offers none.
constexpr double kPeriod = 2 * 3.14159265358979 / 6.28;  // breathingSpeed 1

TEST(Breathing, RisesAndFallsInTheFirstHalfOfEachPeriodAndRestsInTheSecond) {
  // 6.2832 / 6.28 is about 1.0005, so a breath at speed 1 lasts slightly over a second; the phases
  // below are therefore fractions of kPeriod, not of a second.
  EXPECT_GT(kPeriod, 1.0);
  EXPECT_LT(kPeriod, 1.001);
  EXPECT_NEAR(MushroomRenderer::BreathingAt(1, kPeriod / 4), 1, 1e-6);
  EXPECT_NEAR(MushroomRenderer::BreathingAt(1, kPeriod * 5.25), 1, 1e-5) << "every period alike";
  for (double f : {0.01, 0.2, 0.45, 0.49})
    EXPECT_GT(MushroomRenderer::BreathingAt(1, kPeriod * f), 0) << f;
  // The resting half must be exactly 0, not merely small. 1.6 and 3.9 are the phases 0.6 and 0.9
  // of later periods; 0.5 itself is left out because rounding could put it on either side.
  for (double f : {0.51, 0.6, 0.75, 0.99, 1.6, 3.9})
    EXPECT_EQ(MushroomRenderer::BreathingAt(1, kPeriod * f), 0) << f;
  // At half speed the period doubles, so kPeriod / 2 is a quarter of the way through, where the
  // peak lies.
  EXPECT_NEAR(MushroomRenderer::BreathingAt(0.5f, kPeriod / 2), 1, 1e-6) << "half the speed, twice the period";
}

TEST(SlimeTextureScale, KeepsSquareTexelsOnATallPhoneScreen) {
  // The height follows from the width: 2 × 2340 / 1080 = 4.3333. The 7 is there to show that it
  // has no influence.
  const engine::Vector2 s = MushroomRenderer::TextureScaleFor({2, 7}, {1080, 2340});
  EXPECT_FLOAT_EQ(s.x, 2);
  EXPECT_NEAR(s.y, 4.3333f, 1e-4f) << "only baseTile.x counts";
}

class MushroomRendererTest : public ::testing::Test {
 protected:
  MushroomRendererTest() {
    designer.shader = "colony_metaball";
    skinMaterial.shader = "colony_metaball";
    // Index 0 has a material and index 1 has none; the tests choose their case through these
    // positions.
    library.Skins.push_back({&skinMaterial, nullptr});
    library.Skins.push_back({nullptr, nullptr});
  }

  /// A camera with its effect and the renderer, the way the game camera carries them. No graphics:
  /// the screen is the platform's reference screen, 1080 × 2340.
  MushroomRenderer& MakeCamera(int skinIndex) {
    library.CurrentSkinIndex = skinIndex;
    // Lasts until the function returns, when all the fields are set. The effect has taken its
    // layers by then: the layer test reads the culling mask without running a frame.
    engine::World::Hold hold(world);
    engine::SceneObject* o = world.CreateObject("Main Camera");
    camera = o->AddComponent<engine::Camera>();
    effect = o->AddComponent<CustomPPE>();
    effect->mat = &designer;
    effect->bodyLayer = 20;
    effect->overlayLayer = 21;
    auto* r = o->AddComponent<MushroomRenderer>();
    r->skinLibrary = &library;
    r->mushroomMetaballMat = &designer;
    r->postprocess = effect;
    // The zero is deliberate input: a height copied from here instead of derived from the screen
    // would show up as 0.
    r->baseTile = {2, 0};
    return *r;
  }

  engine::Clock clock;
  engine::World world{clock};
  engine::MaterialAsset designer, skinMaterial;
  MushroomSkinLibrary library;
  engine::Camera* camera = nullptr;
  CustomPPE* effect = nullptr;
};

TEST_F(MushroomRendererTest, TakesTheCurrentSkinsMaterialWhenThereIsOne) {
  struct Case {
    int skinIndex;
    engine::MaterialAsset* expect;
    const char* why;
  };
  const Case cases[] = {{0, &skinMaterial, "a skin with a material"},
                        {1, &designer, "a skin without a material"},
                        {2, &designer, "an index beyond the skins"},
                        {-1, &designer, "a negative index"}};
  for (const Case& c : cases) {
    // Three of the four cases use the designer material, so without this reset a later case could
    // pass on the tiling left by an earlier one.
    for (engine::MaterialAsset* m : {&designer, &skinMaterial}) m->GetMaterial()->SetTextureScale("_SlimeTex", {1, 1});
    MushroomRenderer& r = MakeCamera(c.skinIndex);
    world.RunFrame(1.0f / 60);
    EXPECT_EQ(r.mushroomMetaballMat, c.expect) << c.why;
    EXPECT_EQ(effect->mat, c.expect) << c.why;
    EXPECT_NEAR(c.expect->GetMaterial()->GetTextureScale("_SlimeTex").y, 2 * 2340.0f / 1080, 1e-4f)
        << c.why << ": the material in use is tiled to the screen";
  }
}

TEST_F(MushroomRendererTest, UKeyTilesTheTextureAgain) {
  MakeCamera(0);
  world.RunFrame(1.0f / 60);
  engine::Material& m = *skinMaterial.GetMaterial();
  // Overwrites the tiling done at the start. The frame without a key then shows that it is not
  // redone each frame, so the change after U must come from the key.
  m.SetTextureScale("_SlimeTex", {1, 1});
  world.RunFrame(0.05f);
  EXPECT_EQ(m.GetTextureScale("_SlimeTex"), engine::Vector2(1, 1));
  // A new input frame begins before the key goes down, so the next world frame sees a fresh press.
  engine::GameInput().BeginFrame();
  engine::GameInput().KeyDown(engine::Key::U);
  world.RunFrame(0.05f);
  // The input state is shared by the whole program; releasing the key keeps U from staying down
  // for later tests.
  engine::GameInput().KeyUp(engine::Key::U);
  engine::GameInput().BeginFrame();
  EXPECT_FLOAT_EQ(m.GetTextureScale("_SlimeTex").x, 2);
  EXPECT_NEAR(m.GetTextureScale("_SlimeTex").y, 4.3333f, 1e-4f);
}

TEST_F(MushroomRendererTest, BreathesIntoTheMaterialInUseEveryFrame) {
  MushroomRenderer& r = MakeCamera(0);
  r.breathingSpeed = 1;
  float highest = 0;
  int resting = 0;
  // 120 frames cover 2 s, almost two full breaths.
  for (int i = 0; i < 120; ++i) {
    world.RunFrame(1.0f / 60);
    const float b = skinMaterial.GetMaterial()->GetFloat("_breathing");
    // Compared at the clock's time after the frame, so the renderer has to breathe by that same
    // time.
    EXPECT_FLOAT_EQ(b, MushroomRenderer::BreathingAt(1, clock.time()));
    highest = std::max(highest, b);
    resting += b == 0 ? 1 : 0;
  }
  // Frames are 1/60 s apart, so one falls within 1/120 s of a peak, where the curve is still about
  // 0.998.
  EXPECT_GT(highest, 0.99f);
  EXPECT_NEAR(resting, 60, 3) << "about half of the frames rest";
  EXPECT_EQ(designer.GetMaterial()->GetFloat("_breathing"), 0) << "the replaced material is left alone";
}

TEST_F(MushroomRendererTest, ChangeSkinSwapsTheEffectsMaterialAndTheEffectHoldsItsLayers) {
  MushroomRenderer& r = MakeCamera(0);
  // Bits 20 and 21 are the bodyLayer and overlayLayer set in MakeCamera; bit 0 must survive, so
  // the effect may clear nothing but its own layers.
  EXPECT_EQ(camera->cullingMask & (1u << 20 | 1u << 21), 0u) << "body and eyes are drawn by the effect only";
  EXPECT_NE(camera->cullingMask & 1u, 0u);
  r.ChangeSkin(&designer);
  // No frame has run since the call, so ChangeSkin itself must update both the effect and the
  // renderer.
  EXPECT_EQ(effect->mat, &designer);
  EXPECT_EQ(r.mushroomMetaballMat, &designer);
  effect->SetEnabled(false);
  EXPECT_EQ(camera->cullingMask, engine::kAllLayers) << "disabled, it gives the layers back";
}

}  // namespace
}  // namespace game
