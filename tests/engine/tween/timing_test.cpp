// When tweens start, move and end: chained legs without lost time, delays, clocks, duration 0.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/core/curve.h"
#include "engine/scene/component.h"
#include "tests/engine/tween/tween_fixture.h"

namespace engine::testing {
namespace {

// Steps tweens through a World in fixed frames and checks the exact frame, clock time and value at
// which they start, move and end. The tests turn durations into frame counts, such as 0.5 s into
// 30 frames at 60 per second, and record completions as a name with its frame number. A tween made
// between frames has moved by one frame after its first step, while one made inside a frame starts
// that frame at zero. Tweens on the physics clock advance in steps of 0.02 s, so their checks
// allow up to one step of difference where frames and steps do not line up.
constexpr Vector3 kMouth{4, 2, 0};
constexpr Vector3 kTube{4, 9, 0};

// The frame numbers are the end times divided by the frame length, rounded up. With 0.03 s frames,
// 0.8 / 0.03 = 26.7 gives frame 27, and 1.5 / 0.03 gives frame 50.
struct ChainCase {
  const char* name;
  float frameDt;
  bool physics;
  int firstLegFrame;  // the frame in which the 0.8 s leg ends
  int lastLegFrame;   // the frame in which the 0.7 s leg that follows it ends
  // GoogleTest finds this function by argument type and prints the case's name in place of its raw
  // bytes.
  friend void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }
};

class TwoLegs : public TweenTest, public ::testing::WithParamInterface<ChainCase> {};

// The suction of a dead cell: a leg to the tube mouth, then from its completion a leg into the tube;
// the maker's callback is attached first, the caller's after it.
TEST_P(TwoLegs, SecondLegEndsAtTheSumOfDurationsAndCallbacksRunInOrder) {
  const ChainCase& c = GetParam();
  SceneObject& cell = *world.CreateObject("dead cell");
  double firstEnd = 0, lastEnd = 0;
  // The end times must be read from the clock that drives the tween: physics steps advance
  // fixedTime, and frames advance time.
  auto now = [&] { return c.physics ? clock.fixedTime() : clock.time(); };

  TweenHandle first = Tween::Move(cell, kMouth, 0.8f).SetEase(Ease::InQuad).SetPhysicsStepped(c.physics);
  // The second leg is started inside the first one's completion, which lets it inherit the time
  // that the first leg left over.
  first.OnComplete([&] {
    calls.push_back(At("own"));
    firstEnd = now();
    Tween::Move(cell, kTube, 0.7f).SetEase(Ease::OutCubic).SetPhysicsStepped(c.physics).OnComplete([&] {
      calls.push_back(At("last"));
      lastEnd = now();
    });
  });
  first.OnComplete([&] { calls.push_back(At("caller")); });

  RunFrames(c.firstLegFrame, c.frameDt);
  const std::string f1 = std::to_string(c.firstLegFrame);
  // Exactly two entries also means that the second leg has not finished yet.
  ASSERT_EQ(calls, (std::vector<std::string>{"own@" + f1, "caller@" + f1}));
  EXPECT_GE(firstEnd + 1e-6, 0.8);
  // The completion may come late by less than one step of the clock in use.
  EXPECT_LT(firstEnd, 0.8 + (c.physics ? 0.02 : c.frameDt));
  // The second leg has already used the part of this step that came after 0.8 s.
  const float spent = static_cast<float>(now() - 0.8);
  // In the 30 ms case the clock stands at 0.81 s, so 0.01 s of the 0.7 s is spent. OutCubic gives
  // about 0.042 of the 7 units, and y is about 2.30 instead of 2.
  EXPECT_NEAR(cell.transform().Position().y, kMouth.y + (kTube.y - kMouth.y) * Evaluate(Ease::OutCubic, spent / 0.7f),
              1e-4f);

  // Stops one frame before the expected end: in the 30 ms case 50 - 27 - 1 = 22 frames, which is
  // frame 49 at 1.47 s.
  RunFrames(c.lastLegFrame - c.firstLegFrame - 1, c.frameDt);
  EXPECT_EQ(calls.size(), 2u) << "the last leg ended a frame early";
  EXPECT_NE(cell.transform().Position(), kTube);
  RunFrames(1, c.frameDt);
  ASSERT_EQ(calls.size(), 3u) << "the last leg ended late";
  EXPECT_EQ(calls[2], "last@" + std::to_string(c.lastLegFrame));
  EXPECT_EQ(cell.transform().Position(), kTube);
  // In every case 1.5 s falls on a step. Losing the 0.01 s left over in the 30 ms case would move
  // the end to 1.51 s and so to frame 51.
  EXPECT_NEAR(lastEnd, 1.5, 1e-5);
  EXPECT_EQ(Tweens().ActiveCount(), 0);
}

// The cases put the end of the first leg on a frame boundary, inside a frame, on a physics step
// with equal frames, and on a physics step with frames of another length. The last argument names
// the tests after the cases.
INSTANTIATE_TEST_SUITE_P(Steps, TwoLegs,
                         ::testing::Values(ChainCase{"Frames60", 1.0f / 60.0f, false, 48, 90},
                                           // 0.8 s ends 0.01 s into frame 27; 1.5 s lands on frame 50.
                                           ChainCase{"Frames30ms", 0.03f, false, 27, 50},
                                           ChainCase{"PhysicsSteps", 0.02f, true, 40, 75},
                                           ChainCase{"PhysicsStepsIn60Frames", 1.0f / 60.0f, true, 48, 90}),
                         [](const auto& p) { return std::string(p.param.name); });

// Runs `fn` in its frame step of frame `frame`, as gameplay code starting a tween would.
class InFrame : public Component {
 public:
  InFrame(int frame, std::function<void()> fn) : frame_(frame), fn_(std::move(fn)) {}
  void OnFrame() override {
    // The callback runs while frame frame_ is in progress, before the tweens step in that same
    // frame.
    if (static_cast<int>(GetWorld().GetClock().frameCount()) == frame_) fn_();
  }
  int frame_;
  std::function<void()> fn_;
};

using TweenTiming = TweenTest;

TEST_F(TweenTiming, ATweenMadeDuringAFrameCountsFromThatFramesTime) {
  SceneObject& o = *world.CreateObject("mover");
  std::vector<float> values;
  o.AddComponent<InFrame>(10, [&] {
    Tween::Move(o, {1, 0, 0}, 0.5f).OnComplete([&] { calls.push_back(At("done")); });
    Tween::Float(2, 7, 0.5f, [&](float v) { values.push_back(v); }).SetEase(Ease::InOutBack);
  });
  RunFrames(40);
  EXPECT_EQ(calls, std::vector<std::string>{"done@40"});
  // Frames 10 to 40, both included, make 31 steps for a tween of 30 frames.
  ASSERT_EQ(values.size(), 31u);
  EXPECT_EQ(values.front(), 2.0f);  // its first step, in frame 10, is at its very start
}

TEST_F(TweenTiming, DelayWaitsAndTheStartValueIsTakenWhenItEnds) {
  SceneObject& o = *world.CreateObject("o");
  Tween::Move(o, {3, 0, 0}, 0.5f).SetDelay(0.5f).OnComplete([&] { calls.push_back(At("done")); });
  RunFrames(15);
  EXPECT_EQ(o.transform().Position(), Vector3(0, 0, 0));
  o.transform().SetPosition({1, 0, 0});  // moved while the tween waits: the tween starts from here
  // Frame 30 ends the delay. The start value is read here, so x is still 1, not a point on the way
  // from 0.
  RunFrames(15);
  EXPECT_NEAR(o.transform().Position().x, 1.0f, 1e-5f);
  // Frame 45 is halfway through the move from 1 to 3, hence 2.
  RunFrames(15);
  EXPECT_NEAR(o.transform().Position().x, 2.0f, 1e-4f);
  // Frame 59, one short of the 30 frames of delay and 30 of movement.
  RunFrames(14);
  EXPECT_TRUE(calls.empty());
  RunFrames(1);
  EXPECT_EQ(calls, std::vector<std::string>{"done@60"});
  EXPECT_EQ(o.transform().Position(), Vector3(3, 0, 0));
}

TEST_F(TweenTiming, DurationZeroJumpsToTheEndOnItsFirstStep) {
  SceneObject& o = *world.CreateObject("o");
  Tween::Scale(o, {0, 0, 0}, 0).OnComplete([&] { calls.push_back(At("now")); });
  // The delay still counts with a duration of 0: 0.1 s are six frames, so this one ends in frame
  // 6.
  Tween::MoveLocal(o, {0, 5, 0}, 0).SetDelay(0.1f).OnComplete([&] { calls.push_back(At("delayed")); });
  EXPECT_EQ(o.transform().LocalScale(), Vector3(1, 1, 1));  // nothing happens before the step
  RunFrames(1);
  EXPECT_EQ(o.transform().LocalScale(), Vector3(0, 0, 0));
  RunFrames(6);
  EXPECT_EQ(calls, (std::vector<std::string>{"now@1", "delayed@6"}));
  EXPECT_EQ(o.transform().LocalPosition(), Vector3(0, 5, 0));
}

TEST_F(TweenTiming, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
  float scaled = 0, stepped = 0, unscaled = 0;
  Tween::Float(0, 1, 0.5f, [&](float v) { scaled = v; });
  Tween::Float(0, 1, 0.5f, [&](float v) { stepped = v; }).SetPhysicsStepped();
  Tween::Float(0, 1, 0.5f, [&](float v) { unscaled = v; }).SetUnscaled().OnComplete([&] { calls.push_back(At("menu")); });
  // Set before the first frame, so the scaled and the physics tween have not moved at all when
  // they are checked.
  clock.SetTimeScale(0);
  RunFrames(30);
  EXPECT_EQ(calls, std::vector<std::string>{"menu@30"});
  EXPECT_EQ(unscaled, 1.0f);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_EQ(stepped, 0.0f);
  clock.SetTimeScale(1);
  RunFrames(15);
  EXPECT_NEAR(scaled, 0.5f, 1e-4f);
  // 0.25 s is not a whole number of 0.02 s steps. Twelve steps reach 0.24 s and a value of 0.48,
  // so the tolerance is one step's share, 0.04.
  EXPECT_NEAR(stepped, 0.5f, 0.02f / 0.5f);
}

TEST_F(TweenTiming, EveryEaseFollowsItsCurveAndEndsExactlyOnTheEndValue) {
  // Runs through the enumerators by number, from 0 up to InOutBounce; an ease numbered after that
  // would not be covered.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    const auto ease = static_cast<Ease>(e);
    std::vector<float> values;
    bool done = false;
    Tween::Float(2, 7, 0.5f, [&](float v) { values.push_back(v); }).SetEase(ease).OnComplete([&] { done = true; });
    // The tween must end within these 30 frames, because its callbacks refer to locals of this
    // loop pass.
    RunFrames(30);
    ASSERT_TRUE(done) << EaseName(ease);
    ASSERT_EQ(values.size(), 30u) << EaseName(ease);
    EXPECT_NEAR(values.front(), 2 + 5 * Evaluate(ease, 1.0f / 30.0f), 1e-4f) << EaseName(ease);
    // Index 14 is the 15th of 30 steps, exactly half of the duration. The first value is one step
    // in, at 1/30.
    EXPECT_NEAR(values[14], 2 + 5 * Evaluate(ease, 0.5f), 1e-4f) << EaseName(ease);
    EXPECT_EQ(values.back(), 7.0f) << EaseName(ease);
  }
}

TEST_F(TweenTiming, EaseByNameAndByCurve) {
  float named = 0, unknown = 0, curved = 0;
  Tween::Float(0, 1, 1, [&](float v) { named = v; }).SetEase("OutCubic");
  Tween::Float(0, 1, 1, [&](float v) { unknown = v; }).SetEase("OutCubical");
  // A designer curve that overshoots to twice the distance and back.
  Curve overshoot({{0, 0, 0, 0}, {0.5f, 2, 0, 0}, {1, 1, 0, 0}});
  Tween::Float(0, 10, 1, [&](float v) { curved = v; }).SetCurve(overshoot);
  // The unknown name is reported by SetEase itself, before any frame runs.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("OutCubical"), std::string::npos);
  RunFrames(30);
  EXPECT_NEAR(named, Evaluate(Ease::OutCubic, 0.5f), 1e-4f);
  EXPECT_NEAR(unknown, 0.5f, 1e-4f);  // runs Linear
  // At half time the curve's key has the value 2, so the tween is at 10 * 2 = 20; values above 1
  // are not clamped.
  EXPECT_NEAR(curved, 20.0f, 1e-3f);
  RunFrames(30);
  EXPECT_EQ(curved, 10.0f);
}

TEST_F(TweenTiming, SwitchingClocksKeepsTheTimeAlreadySpent) {
  float v = 0;
  TweenHandle h = Tween::Float(0, 1, 1, [&](float x) { v = x; });
  RunFrames(30);
  // 0.5 s have passed on the frame clock by now. The next 15 frames add about 0.25 s of physics
  // time; had the switch reset the tween, the value would be near 0.25 instead of 0.75.
  h.SetPhysicsStepped();
  RunFrames(15);
  EXPECT_NEAR(v, 0.75f, 0.02f);
}

TEST_F(TweenTiming, NegativeDurationAndDelayAreReportedAndCountAsZero) {
  SceneObject& o = *world.CreateObject("o");
  Tween::Move(o, {1, 1, 0}, -2).SetDelay(-1);
  // One error is for the duration and one for the delay. Both then count as zero, so the first
  // step goes straight to the end.
  EXPECT_EQ(errors.size(), 2u);
  RunFrames(1);
  EXPECT_EQ(o.transform().Position(), Vector3(1, 1, 0));
}

}  // namespace
}  // namespace engine::testing
