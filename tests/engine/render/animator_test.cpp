// The animator: entering states, keyed tracks, bool and trigger transitions, exit times, Play at a
// normalised time, and refusals of bad controllers and names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine::testing {
namespace {

// A menu: closed (scale 0), opening over 0.5 s to scale 1, open, closing back over 0.25 s.
std::shared_ptr<AnimatorController> MenuController() {
  // Each call builds a fresh controller, so a test can damage its own copy without touching
  // another's.
  auto c = std::make_shared<AnimatorController>();
  c->parameters = {{"open", AnimatorParameterType::Bool}};
  // After the name come the length in seconds, the loop flag, the tracks and an optional apply
  // function. The state listed first is the one a new controller enters.
  c->states = {
      {"Closed", 1, true, {{"Panel", "localScale", Curve::Constant(0, 1, 0)}}, nullptr},
      {"Open", 0.5f, false, {{"Panel", "localScale", Curve::Linear(0, 0, 0.5f, 1)}}, nullptr},
      {"Close", 0.25f, false, {{"Panel", "localScale", Curve::Linear(0, 1, 0.25f, 0)}}, nullptr},
  };
  // The first two transitions wait only for their condition. The last has no condition and leaves
  // at exit time 1, a fraction of the state's length, so 0.25 s into Close.
  c->transitions = {
      {"Closed", "Open", {{"open", AnimatorConditionMode::IsTrue}}},
      {"Open", "Close", {{"open", AnimatorConditionMode::IsFalse}}},
      {"Close", "Closed", {}, true, 1},
  };
  return c;
}

// Puts an animator on Menu and reads the scale of its child Panel, which the tracks find by name.
// The members depend on their order: the world needs the clock, and the objects need the world.
// Most tests call Step directly, so the time that passes is exactly what they pass in.
class AnimatorTest : public ::testing::Test {
 protected:
  Clock clock;
  World world{clock};
  SceneObject* menu = world.CreateObject("Menu");
  SceneObject* panel = world.CreateObject("Panel", menu);
  Animator* animator = menu->AddComponent<Animator>();

  float Scale() const { return panel->transform().LocalScale().x; }
};

TEST_F(AnimatorTest, BoolOpensAndClosesThroughTheirStates) {
  ASSERT_TRUE(animator->SetController(MenuController()));
  EXPECT_EQ(animator->CurrentState(), "Closed");
  // No step has run yet, so entering the first state must already write its tracks.
  EXPECT_EQ(Scale(), 0);

  animator->SetBool("open", true);
  animator->Step(0.1f);
  EXPECT_EQ(animator->CurrentState(), "Open");
  EXPECT_EQ(Scale(), 0);  // a new state starts at its beginning
  // The 0.1 s step that caused the transition isn't carried into Open: 0.25 / 0.5 gives 0.5, where
  // a carried 0.1 would give 0.7.
  animator->Step(0.25f);
  EXPECT_NEAR(Scale(), 0.5f, 1e-5f);
  animator->Step(1);
  EXPECT_NEAR(Scale(), 1, 1e-5f);  // holds its end
  EXPECT_TRUE(animator->IsInState("Open"));

  animator->SetBool("open", false);
  animator->Step(0.1f);
  EXPECT_EQ(animator->CurrentState(), "Close");
  // 0.2 s of 0.25 is 0.8 of the way through; the next step brings it to 1.2, past the exit time of
  // 1.
  animator->Step(0.2f);
  EXPECT_EQ(animator->CurrentState(), "Close");  // exit time not reached
  animator->Step(0.1f);
  EXPECT_EQ(animator->CurrentState(), "Closed");
  EXPECT_EQ(Scale(), 0);
}

TEST_F(AnimatorTest, PlayJumpsToANormalisedTime) {
  ASSERT_TRUE(animator->SetController(MenuController()));
  // Play writes the pose at once, without a step. A step here would leave Open for Close, because
  // "open" is still false.
  animator->Play("Open", 1);
  EXPECT_EQ(animator->CurrentState(), "Open");
  EXPECT_NEAR(Scale(), 1, 1e-5f);
  // Half of 0.25 s is 0.125 s, where the falling curve reads 0.5.
  animator->Play("Close", 0.5f);
  EXPECT_NEAR(Scale(), 0.5f, 1e-5f);
  EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-6f);
}

TEST_F(AnimatorTest, TriggerFiresOnceAndApplyFunctionsSeeTheTime) {
  auto c = std::make_shared<AnimatorController>();
  std::vector<float> blinkTimes;
  c->parameters = {{"blink", AnimatorParameterType::Trigger}};
  c->states = {{"Idle", 1, true, {}, nullptr},
               {"Blink", 0.2f, false, {}, [&](Animator&, float t) { blinkTimes.push_back(t); }}};
  c->transitions = {{"Idle", "Blink", {{"blink", AnimatorConditionMode::Trigger}}},
                    {"Blink", "Idle", {}, true, 1}};
  ASSERT_TRUE(animator->SetController(c));

  animator->SetTrigger("blink");
  animator->Step(0.05f);
  EXPECT_EQ(animator->CurrentState(), "Blink");
  animator->Step(0.1f);
  // The second 0.1 s brings Blink to its full 0.2 s, so it exits instead of applying again. That
  // is why just two times are recorded: 0 on entry and 0.1 / 0.2 = 0.5.
  animator->Step(0.1f);
  EXPECT_EQ(animator->CurrentState(), "Idle");  // the trigger was used up
  animator->Step(0.5f);
  EXPECT_EQ(animator->CurrentState(), "Idle");
  ASSERT_EQ(blinkTimes.size(), 2u);
  EXPECT_FLOAT_EQ(blinkTimes[0], 0);
  EXPECT_NEAR(blinkTimes[1], 0.5f, 1e-5f);

  // A trigger set and reset before a step does nothing.
  animator->SetTrigger("blink");
  animator->ResetTrigger("blink");
  animator->Step(0.05f);
  EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, StepsInTheFrameWithScaledOrUnscaledTime) {
  ASSERT_TRUE(animator->SetController(MenuController()));
  animator->SetBool("open", true);
  clock.SetTimeScale(0);
  // A frame with no scaled time still evaluates transitions, so Open is entered, but its time
  // stays at 0.
  world.RunFrame(0.1f);
  world.RunFrame(0.1f);
  EXPECT_EQ(animator->CurrentState(), "Open");
  EXPECT_EQ(Scale(), 0);  // the game is paused
  animator->useUnscaledTime = true;
  world.RunFrame(0.25f);
  EXPECT_NEAR(Scale(), 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, BadControllersAndNamesAreReportedNotFollowed) {
  std::vector<std::string> warnings;
  const uint32_t sink = Log::AddCallback([&](LogLevel level, std::string_view text, std::string_view) {
    if (level != LogLevel::Info) warnings.emplace_back(text);
  });

  auto broken = MenuController();
  // A transition to a state that doesn't exist refuses the whole controller, and the animator is
  // left with none.
  broken->transitions.push_back({"Open", "Missing", {}});
  EXPECT_FALSE(animator->SetController(broken));
  EXPECT_EQ(animator->Controller(), nullptr);
  auto wrongKind = MenuController();
  // The parameter "open" is a Bool, so asking it for a trigger is refused as well.
  wrongKind->transitions[0].conditions[0].mode = AnimatorConditionMode::Trigger;
  EXPECT_FALSE(animator->SetController(wrongKind));

  ASSERT_TRUE(animator->SetController(MenuController()));
  // Counted after the refusals above, so the checks below don't depend on how many warnings those
  // gave.
  const size_t before = warnings.size();
  animator->SetBool("opened", true);
  animator->SetBool("opened", true);
  animator->SetTrigger("open");  // a bool, not a trigger
  animator->Play("Nowhere");
  EXPECT_EQ(animator->CurrentState(), "Closed");
  EXPECT_EQ(warnings.size(), before + 3);  // each mistake once

  // A track that can't be bound is milder than a bad transition: the controller is accepted and
  // each of the two tracks adds one warning.
  auto badTrack = MenuController();
  badTrack->states[1].tracks.push_back({"Panel/Missing", "localScale", {}});
  badTrack->states[1].tracks.push_back({"", "glow", {}});
  ASSERT_TRUE(animator->SetController(badTrack));
  EXPECT_EQ(warnings.size(), before + 5);
  animator->Play("Open", 1);
  EXPECT_NEAR(Scale(), 1, 1e-5f);  // the good track still runs
  Log::RemoveCallback(sink);
}

}  // namespace
}  // namespace engine::testing
