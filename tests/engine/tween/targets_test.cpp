// What tweens move and how they stop: targets dying, kills, accessors, start values, the pool.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/scene/component.h"
#include "tests/engine/tween/tween_fixture.h"

namespace engine::testing {
namespace {

// Stands in for a renderer's material colour or a UI image: a value behind accessors on a component.
class Tinted : public Component {
 public:
  // Starts opaque white, so a fade to {1, 0, 0, 0} has green and alpha at 0.5 halfway.
  engine::Color color = engine::Color::White();
  Vector2 anchored;
};

using TweenTargets = TweenTest;

// Covers three ways to lose a target: destroying its object, destroying the component alone, and
// destroying the object immediately.
TEST_F(TweenTargets, ADestroyedTargetEndsItsTweensWithoutCallbacks) {
  SceneObject& doomed = *world.CreateObject("doomed");
  SceneObject& gone = *world.CreateObject("gone at once");
  auto* tint = world.CreateObject("tinted")->AddComponent<Tinted>();
  TweenHandle move = Tween::Move(doomed, {5, 0, 0}, 1).OnComplete([&] { calls.push_back("move"); });
  TweenHandle scale = Tween::Scale(gone, {2, 2, 2}, 1).OnComplete([&] { calls.push_back("scale"); });
  // The setter writes through a raw pointer: a call after the component died would be a use after free.
  TweenHandle color = Tween::Color(
      tint, [tint] { return tint->color; }, [tint](engine::Color c) { tint->color = c; }, engine::Color::Clear(), 1);
  color.OnComplete([&] { calls.push_back("color"); });
  // Ten frames put the one-second tweens well under way before their targets die.
  RunFrames(10);

  world.Destroy(&doomed);
  world.Destroy(tint);
  world.DestroyImmediate(&gone);
  // This takes the total to 70 frames, about 1.17 s, past the point where the tweens would have
  // completed.
  RunFrames(60);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(scale.IsActive());
  EXPECT_FALSE(color.IsActive());
  EXPECT_EQ(Tweens().ActiveCount(), 0);
  // Calls on the dead handles change nothing.
  move.OnComplete([&] { calls.push_back("late"); }).SetDelay(1).Kill(true);
  // Kill(true) normally runs completions, but on an ended tween it does not run even the callback
  // attached a moment before.
  EXPECT_TRUE(calls.empty());
}

TEST_F(TweenTargets, KillStopsWhereTheTweenIsAndKillCompleteJumpsToTheEnd) {
  SceneObject& a = *world.CreateObject("a");
  SceneObject& b = *world.CreateObject("b");
  TweenHandle stop = Tween::Move(a, {6, 0, 0}, 1).OnComplete([&] { calls.push_back("a"); });
  TweenHandle finish = Tween::Move(b, {6, 0, 0}, 1).OnComplete([&] { calls.push_back("b1"); });
  finish.OnComplete([&] { calls.push_back("b2"); });
  // Half of the one-second duration, so both objects are at x = 3 on the default linear ease.
  RunFrames(30);
  stop.Kill();
  finish.Kill(true);
  // Kill(true) runs the completions before it returns, in the order they were attached. The plain
  // Kill runs none, so "a" is absent.
  EXPECT_EQ(calls, (std::vector<std::string>{"b1", "b2"}));
  EXPECT_NEAR(a.transform().Position().x, 3.0f, 1e-4f);
  EXPECT_EQ(b.transform().Position(), Vector3(6, 0, 0));
  // Goes past the original end, to show that neither tween moves or completes again.
  RunFrames(60);
  EXPECT_NEAR(a.transform().Position().x, 3.0f, 1e-4f);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_FALSE(stop.IsActive());
  EXPECT_FALSE(finish.IsActive());
}

TEST_F(TweenTargets, UserCodeMayKillTweensWhileTheyStep) {
  int updates = 0;
  // Declared before the tween is made so that the setter can capture it by reference; it is
  // assigned before the first step calls the setter.
  TweenHandle self;
  self = Tween::Float(0, 1, 1, [&](float) {
    if (++updates == 5) self.Kill();
  });
  self.OnComplete([&] { calls.push_back("self"); });
  SceneObject& o = *world.CreateObject("o");
  TweenHandle other = Tween::Move(o, {1, 0, 0}, 1).OnComplete([&] { calls.push_back("other"); });
  // This short tween completes at about frame 6 and kills the other one from its callback, when
  // that object has moved about 0.1.
  Tween::Float(0, 1, 0.1f, [](float) {}).OnComplete([&] { other.Kill(); });
  // Kill with completion from inside its own update: the end value is written once more, then done.
  float last = 0;
  TweenHandle early;
  early = Tween::Float(0, 1, 1, [&](float v) {
    last = v;
    // Kill(true) calls this same setter again with 1 before it returns. The upper bound keeps that
    // nested call from killing the tween a second time.
    if (v > 0.4f && v < 1.0f) early.Kill(true);
  });
  early.OnComplete([&] { calls.push_back("early"); });
  // 90 frames are 1.5 s, longer than any duration here, so a name missing from the calls means its
  // completion was really cancelled.
  RunFrames(90);
  EXPECT_EQ(updates, 5);
  EXPECT_EQ(calls, std::vector<std::string>{"early"});
  EXPECT_EQ(last, 1.0f);
  EXPECT_LT(o.transform().Position().x, 0.2f);
  EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(TweenTargets, AccessorTweensForColourFloatAndScreenPositions) {
  auto* tint = world.CreateObject("image")->AddComponent<Tinted>();
  float alpha = 1;
  Tween::Color(
      tint, [tint] { return tint->color; }, [tint](engine::Color c) { tint->color = c; }, {1, 0, 0, 0}, 0.5f);
  // The value lives in a local variable; the component is passed as the target that the tween
  // belongs to.
  Tween::Float(
      tint, [&] { return alpha; }, [&](float v) { alpha = v; }, 0.25f, 0.5f);
  Tween::MoveScreen(
      tint, [tint] { return tint->anchored; }, [tint](Vector2 p) { tint->anchored = p; }, {100, -40}, 0.5f)
      .SetEase(Ease::OutQuad);
  // 15 frames are 0.25 s, half of each duration. Alpha goes from 1 to 0.25 and is at 0.625, and
  // OutQuad has covered 0.75 of the way, so x is 75.
  RunFrames(15);
  EXPECT_NEAR(tint->color.g, 0.5f, 1e-4f);
  EXPECT_NEAR(tint->color.a, 0.5f, 1e-4f);
  EXPECT_NEAR(alpha, 0.625f, 1e-4f);
  EXPECT_NEAR(tint->anchored.x, 100 * Evaluate(Ease::OutQuad, 0.5f), 1e-3f);
  RunFrames(15);
  // The comparisons are exact because a finished tween must leave the end value itself, not a
  // rounded interpolation.
  EXPECT_EQ(tint->color, engine::Color(1, 0, 0, 0));
  EXPECT_EQ(alpha, 0.25f);
  EXPECT_EQ(tint->anchored, Vector2(100, -40));
}

TEST_F(TweenTargets, FromWritesTheStartValueAtOnceAndRefusesAnotherValueType) {
  auto* tint = world.CreateObject("icon")->AddComponent<Tinted>();
  TweenHandle flight = Tween::MoveScreen(
      tint, [tint] { return tint->anchored; }, [tint](Vector2 p) { tint->anchored = p; }, {0, 0}, 1);
  // No frame runs between this call and the check, so From itself must call the setter.
  flight.From(Vector2(300, 200));
  EXPECT_EQ(tint->anchored, Vector2(300, 200));
  // The tween animates a Vector2, so this start value is refused with one logged error and the
  // earlier one stays in force.
  flight.From(Vector3(1, 2, 3));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Vector3"), std::string::npos);
  EXPECT_EQ(tint->anchored, Vector2(300, 200));
  RunFrames(30);
  // Halfway from 300 to 0, which shows that the refused call did not disturb the start value.
  EXPECT_NEAR(tint->anchored.x, 150.0f, 1e-3f);

  SceneObject& grow = *world.CreateObject("collider");
  grow.transform().SetLocalScale({3, 3, 3});
  // From replaces the current scale of 3 as the start. Halfway to 1 the scale is therefore 0.5;
  // starting from 3 it would be 2.
  Tween::Scale(grow, {1, 1, 1}, 0.4f).From(Vector3(0, 0, 0)).SetPhysicsStepped();
  EXPECT_EQ(grow.transform().LocalScale(), Vector3(0, 0, 0));
  RunFrames(12);  // 0.2 s: ten physics steps
  EXPECT_NEAR(grow.transform().LocalScale().x, 0.5f, 1e-4f);
}

TEST_F(TweenTargets, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
  Tween::Float(0, 1, 0.1f, [](float) {})
      .OnComplete([] { throw std::runtime_error("boom"); })
      .OnComplete([&] { calls.push_back("after"); });
  int updates = 0;
  // This tween would last a second, but the exception on its first step ends it.
  Tween::Float(0, 1, 1, [&](float) {
    ++updates;
    throw std::runtime_error("bad setter");
  });
  RunFrames(10);
  EXPECT_EQ(calls, std::vector<std::string>{"after"});
  EXPECT_EQ(updates, 1);  // a failing setter stops its tween
  // One error comes from the completion callback and one from the setter.
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(TweenTargets, FinishedTweensReturnToThePool) {
  SceneObject& o = *world.CreateObject("o");
  // The reference count shows whether the callback is still stored: the lambda's copy adds one,
  // and destroying the lambda brings the count back to 1.
  auto held = std::make_shared<int>(0);
  TweenHandle first = Tween::Float(0, 1, 0.1f, [held](float) {});
  RunFrames(10);
  EXPECT_FALSE(first.IsActive());
  EXPECT_EQ(held.use_count(), 1) << "a finished tween still holds what its callbacks captured";
  // The slot comes back with a new generation: the old handle does not reach the new tween.
  TweenHandle second = Tween::Move(o, {1, 0, 0}, 1);
  // If the old handle were matched by slot alone, this call would kill the second tween.
  first.Kill();
  EXPECT_TRUE(second.IsActive());
  EXPECT_NE(first, second);
}

// Uses no fixture, because the World has to be destroyed while the handle is still in scope.
TEST(TweenHandles, AHandleKeptPastItsWorldReadsInactive) {
  TweenHandle h;
  {
    Clock clock;
    World world(clock);
    h = Tween::Move(*world.CreateObject("o"), {1, 0, 0}, 1);
    EXPECT_TRUE(h.IsActive());
  }
  EXPECT_FALSE(h.IsActive());
  // With the World gone, these calls must do nothing and must not reach into it.
  h.OnComplete([] {}).Kill(true);
}

}  // namespace
}  // namespace engine::testing
