// Faders: the curve on time and on alpha, instant and waitable fades, and the three kinds of target.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "game/ui/faders.h"
#include "game/ui/ui_types.h"
#include "tests/game/ui/ui_world.h"

namespace game::testing {
namespace {

using engine::Color;

// Two straight pieces, f(x) = x / 2 up to (0.5, 0.25), then up to (1, 1): easy to apply twice by hand.
engine::Curve Bent() {
  return engine::Curve({{0, 0, 0.5f, 0.5f}, {0.5f, 0.25f, 0.5f, 1.5f}, {1, 1, 1.5f, 1.5f}});
}
float BentAt(float x) { return x < 0.5f ? x * 0.5f : 0.25f + (x - 0.5f) * 1.5f; }

class FaderTest : public UiWorldTest {
 protected:
  FaderTest() { RegisterUiTypes(); }

  /// An ImageFader over a fresh image of `color`; AutoInit is cleared when `autoInit` is false.
  ImageFader& MakeImageFader(Color color = {0.2f, 0.4f, 0.6f, 1}, bool autoInit = true, bool startOpaque = false) {
    // The data layer sets fields before OnCreated; a held object does the same in code.
    engine::World::Hold hold(world);
    engine::SceneObject* object = world.CreateObject("Cover");
    image = object->AddComponent<engine::UiImage>();
    image->color = color;
    ImageFader* fader = object->AddComponent<ImageFader>();
    fader->AutoInit = autoInit;
    fader->startOpaque = startOpaque;
    fader->_renderer = image;
    return *fader;
  }

  engine::UiImage* image = nullptr;
};

TEST_F(FaderTest, InitialiseCapturesTheColourAndAppliesTheStartOpacity) {
  struct Case {
    bool autoInit, startOpaque;
    Color after;
  };
  const Case cases[] = {
      {true, false, {0.2f, 0.4f, 0.6f, 0}},
      {true, true, {0.2f, 0.4f, 0.6f, 1}},
      {false, true, {0.2f, 0.4f, 0.6f, 0.7f}},  // untouched until someone initialises it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.autoInit << c.startOpaque);
    ImageFader& fader = MakeImageFader({0.2f, 0.4f, 0.6f, 0.7f}, c.autoInit, c.startOpaque);
    EXPECT_EQ(image->color, c.after);
    EXPECT_EQ(fader.CurrentState(), c.autoInit && c.startOpaque ? 1.0f : 0.0f);
  }
  // Without Initialise the first fade writes black with the curve's alpha.
  ImageFader& raw = MakeImageFader({0.2f, 0.4f, 0.6f, 0.7f}, false);
  raw.FadeIn(0);
  EXPECT_EQ(image->color, Color(0, 0, 0, 1));
}

TEST_F(FaderTest, TheCurveShapesTimeAndThenAlpha) {
  ImageFader& fader = MakeImageFader();
  fader.fadeCurve = Bent();
  fader.FadeIn(1);
  // Frames of 1/8 s add up exactly: after k frames the time fraction is k / 8.
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    const float position = BentAt(float(k) / 8);
    EXPECT_NEAR(fader.CurrentState(), position, 1e-5f);
    EXPECT_NEAR(image->color.a, BentAt(position), 1e-5f);
    EXPECT_NEAR(image->color.r, 0.2f, 1e-6f);
    RunFrames(1, 0.125f);
  }
  EXPECT_EQ(fader.CurrentState(), 1.0f);
  EXPECT_EQ(image->color.a, 1.0f);
}

TEST_F(FaderTest, IsClearReadsThePositionNotTheAlpha) {
  ImageFader& fader = MakeImageFader();
  fader.fadeCurve = engine::Curve({{0, 0.5f, 0, 0}, {1, 1, 0, 0}});  // half visible even at 0
  fader.Initialise();
  EXPECT_TRUE(fader.IsClear());
  EXPECT_NEAR(image->color.a, 0.5f, 1e-6f);
  fader.fadeCurve = engine::Curve::Linear(0, 0, 1, 1);
  fader.FadeIn(1);
  RunFrames(1, 0.005f);  // position 0.005
  EXPECT_TRUE(fader.IsClear());
  RunFrames(1, 0.01f);  // 0.015
  EXPECT_FALSE(fader.IsClear());
}

TEST_F(FaderTest, FadeOfZeroSecondsLandsInsideTheCallBetweenItsCallbacks) {
  ImageFader& fader = MakeImageFader();
  fader.fadeCurve = engine::Curve::Linear(0, 0, 1, 0.8f);
  std::vector<std::string> calls;
  fader.OnFadeInStart.Add([&] { calls.push_back("start@" + std::to_string(fader.CurrentState())); });
  fader.OnFadeInEnd.Add([&] { calls.push_back("end@" + std::to_string(fader.CurrentState())); });
  fader.FadeIn(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"start@0.000000", "end@1.000000"}));
  EXPECT_NEAR(image->color.a, 0.8f, 1e-6f);
  // Unset callbacks are skipped.
  fader.FadeOut(0);
  EXPECT_EQ(fader.CurrentState(), 0.0f);
}

// A sequence that waits on a fader's fade and notes the frame it resumed in.
class Waiter : public engine::Component {
 public:
  engine::Routine WaitOn(ImageFader* fader, float duration, int* resumedAt) {
    co_await fader->A_FadeOut(duration);
    *resumedAt = static_cast<int>(GetWorld().GetClock().frameCount());
  }
};

TEST_F(FaderTest, WaitableFadesEndInTheFrameTheirTimeIsUp) {
  ImageFader& fader = MakeImageFader({1, 1, 1, 1}, true, true);
  int ends = 0, resumedAt = -1, endedAt = -1;
  fader.OnFadeOutEnd.Add([&] { ++ends; endedAt = Frame(); });
  Waiter* waiter = world.CreateObject("Level")->AddComponent<Waiter>();
  RunFrames(1);
  const int started = Frame();
  waiter->StartRoutine(waiter->WaitOn(&fader, 0.5f, &resumedAt));
  EXPECT_EQ(fader.CurrentState(), 1.0f);
  RunFrames(15);
  EXPECT_NEAR(fader.CurrentState(), 0.5f, 1e-4f);
  RunFrames(14);
  EXPECT_EQ(resumedAt, -1);
  EXPECT_GT(fader.CurrentState(), 0.0f);
  RunFrames(1);  // 30 frames of 1/60 s
  EXPECT_EQ(fader.CurrentState(), 0.0f);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(endedAt, started + 30);
  EXPECT_EQ(resumedAt, started + 30);
  EXPECT_TRUE(fader.IsClear());
}

TEST_F(FaderTest, WaiterOutlivingItsFaderWakesWithoutTouchingIt) {
  ImageFader& fader = MakeImageFader();
  int ends = 0, resumedAt = -1;
  fader.OnFadeOutEnd.Add([&] { ++ends; });
  Waiter* waiter = world.CreateObject("Level")->AddComponent<Waiter>();
  waiter->StartRoutine(waiter->WaitOn(&fader, 1, &resumedAt));
  RunFrames(5);
  world.Destroy(&fader.Owner());
  RunFrames(3);
  EXPECT_EQ(ends, 0);
  EXPECT_GT(resumedAt, 0);
}

TEST_F(FaderTest, CanvasFaderMovesOnlyTheGroupAlpha) {
  engine::World::Hold hold(world);
  engine::SceneObject* panel = world.CreateObject("Panel");
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  group->alpha = 0.3f;
  auto* fader = panel->AddComponent<CanvasFader>();
  fader->_renderer = group;
  hold.Release();  // AutoInit: clear at creation
  EXPECT_EQ(group->alpha, 0.0f);
  fader->FadeIn(0.5f);
  RunFrames(15);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
  RunFrames(15);
  EXPECT_EQ(group->alpha, 1.0f);
}

TEST_F(FaderTest, RendererFadersShareTheMaterialColour) {
  auto material = std::make_shared<engine::Material>(nullptr);
  material->SetColor("_Color", {0.1f, 0.5f, 0.9f, 1});
  RendererFader* faders[2];
  for (RendererFader*& f : faders) {
    engine::World::Hold hold(world);
    engine::SceneObject* object = world.CreateObject("Blob");
    auto* sprite = object->AddComponent<engine::SpriteRenderer>();
    sprite->SetSharedMaterial(material);
    f = object->AddComponent<RendererFader>();
    f->_renderer = sprite;
  }
  faders[0]->FadeIn(0);
  EXPECT_EQ(material->GetColor("_Color"), Color(0.1f, 0.5f, 0.9f, 1));
  faders[1]->FadeOut(0);  // the other fader's opaque colour is gone too
  EXPECT_EQ(material->GetColor("_Color"), Color(0.1f, 0.5f, 0.9f, 0));
  EXPECT_EQ(faders[0]->CurrentState(), 1.0f);
}

TEST_F(FaderTest, MissingTargetsFailWithTheFadersName) {
  auto* fader = world.CreateObject("Cover")->AddComponent<ImageFader>();  // AutoInit with no image
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("ImageFader on 'Cover': _renderer is not set"), std::string::npos) << errors[0];
  EXPECT_THROW(fader->Initialise(), std::logic_error);

  engine::World::Hold hold(world);
  auto* sprite = world.CreateObject("Bare")->AddComponent<engine::SpriteRenderer>();
  auto* rendererFader = sprite->Owner().AddComponent<RendererFader>();
  rendererFader->_renderer = sprite;
  EXPECT_THROW(rendererFader->Initialise(), std::logic_error);
  hold.Release();  // AutoInit reports it too
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[1].find("the renderer has no material to fade"), std::string::npos) << errors[1];
}

}  // namespace
}  // namespace game::testing
