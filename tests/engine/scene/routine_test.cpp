// Routine semantics: first wait inside the start, scaled waits, waits on routines, stopping.
#include <gtest/gtest.h>

#include "tests/engine/scene/world_fixture.h"

namespace engine::testing {
namespace {

// Checks when coroutine routines run, using a component whose routines write to the shared log
// each time they get past a wait. StartRoutine runs a routine up to its first wait, and later
// frames resume it at the point its wait names. Entries made after waits on time or frames carry
// the frame count, so tests can tell in which frame a routine resumed. The after-frame callback
// writes to the same log and serves as a marker between frames.
class Sequencer : public Component {
 public:
  explicit Sequencer(std::vector<std::string>& log) : log_(log) {}

  Routine Timed(float seconds) {
    log_.push_back("start");
    co_await WaitSeconds(seconds);
    log_.push_back("after-wait@" + std::to_string(GetWorld().GetClock().frameCount()));
  }
  // The name is taken by value so that the coroutine keeps its own copy; a reference to the
  // caller's temporary string would dangle after the first wait. With n at zero there is no wait
  // and the entry is logged during the start.
  Routine Frames(int n, std::string name) {
    for (int i = 0; i < n; ++i) co_await NextFrame();
    log_.push_back(name + "-done@" + std::to_string(GetWorld().GetClock().frameCount()));
  }
  Routine Outer() {
    log_.push_back("outer-start");
    // The inner routine is started on its own and waited on through its handle, unlike Nested,
    // which awaits the routine object directly.
    co_await WaitRoutine(StartRoutine(Frames(2, "inner")));
    log_.push_back("outer-resumed@" + std::to_string(GetWorld().GetClock().frameCount()));
  }
  Routine Nested() {
    co_await Frames(1, "child");
    log_.push_back("parent@" + std::to_string(GetWorld().GetClock().frameCount()));
  }
  Routine Physics() {
    // The loop has no exit, so this routine lasts until it is stopped from outside.
    for (;;) {
      co_await WaitPhysicsStep();
      log_.push_back("step");
    }
  }
  Routine EndOfFrame() {
    co_await WaitEndOfFrame();
    log_.push_back("end-of-frame");
  }
  void OnAfterFrame() override { log_.push_back("after"); }

  std::vector<std::string>& log_;
};

using Routines = WorldTest;

TEST_F(Routines, RunToFirstWaitInsideStart) {
  auto* s = world.CreateObject("s")->AddComponent<Sequencer>(calls);
  s->StartRoutine(s->Timed(1.0f));
  EXPECT_EQ(calls, std::vector<std::string>{"start"});
}

TEST_F(Routines, SecondsWaitResumesOnTheFrameTimeReachesIt) {
  auto* s = world.CreateObject("s")->AddComponent<Sequencer>(calls);
  s->StartRoutine(s->Timed(1.0f));
  RunFrames(61);
  EXPECT_EQ(calls.back(), "after");
  // The entry is searched for because the after-frame callback writes in each frame and holds the
  // last place. One second at sixty frames per second must end on frame count 60.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "after-wait@60"), calls.end());
}

TEST_F(Routines, TimeScaleZeroFreezesScaledWaits) {
  auto* s = world.CreateObject("s")->AddComponent<Sequencer>(calls);
  s->StartRoutine(s->Timed(0.5f));
  clock.SetTimeScale(0);
  // These 120 frames are four times the wait of 0.5 seconds, yet at scale zero none of them
  // counts. At scale one, 30 frames cover it and one is spare.
  RunFrames(120);
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](auto& c) { return c.starts_with("after-wait"); }), 0);
  clock.SetTimeScale(1);
  RunFrames(31);
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](auto& c) { return c.starts_with("after-wait"); }), 1);
}

TEST_F(Routines, WaitingOnARoutineResumesInTheFrameItEnds) {
  auto* s = world.CreateObject("s")->AddComponent<Sequencer>(calls);
  s->StartRoutine(s->Outer());
  RunFrames(3);
  const auto inner = std::find(calls.begin(), calls.end(), "inner-done@2");
  ASSERT_NE(inner, calls.end());
  // Neighbouring entries prove the outer routine resumed in the same frame: a frame's delay would
  // put an "after" between them.
  EXPECT_EQ(*(inner + 1), "outer-resumed@2");
}

TEST_F(Routines, AwaitingANestedRoutineRunsItInPlace) {
  auto* s = world.CreateObject("s")->AddComponent<Sequencer>(calls);
  s->StartRoutine(s->Nested());
  RunFrames(2);
  const auto child = std::find(calls.begin(), calls.end(), "child-done@1");
  ASSERT_NE(child, calls.end());
  EXPECT_EQ(*(child + 1), "parent@1");
}

TEST_F(Routines, PhysicsAndEndOfFrameWaits) {
  auto* s = world.CreateObject("s")->AddComponent<Sequencer>(calls);
  s->StartRoutine(s->Physics());
  s->StartRoutine(s->EndOfFrame());
  // A frame of 0.05 holds two steps of 0.02, so the loop resumes twice within it. The end-of-frame
  // wait comes later than the after-frame callbacks.
  world.RunFrame(0.05f);  // two physics steps
  EXPECT_EQ(calls, (std::vector<std::string>{"step", "step", "after", "end-of-frame"}));
}

TEST_F(Routines, StopRunsNoFurtherSteps) {
  auto* s = world.CreateObject("s")->AddComponent<Sequencer>(calls);
  const RoutineHandle h = s->StartRoutine(s->Frames(3, "never"));
  // One of three waits has passed when the routine is stopped. The five frames that follow would
  // be enough to reach its log entry if it were still scheduled.
  RunFrames(1);
  s->StopRoutine(h);
  EXPECT_FALSE(world.Routines().IsRunning(h));
  RunFrames(5);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "never-done@3"), 0);
}

TEST_F(Routines, DeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
  SceneObject* o = world.CreateObject("s");
  auto* s = o->AddComponent<Sequencer>(calls);
  const RoutineHandle a = s->StartRoutine(s->Frames(5, "a"));
  s->SetEnabled(false);  // disabling the component alone keeps them
  EXPECT_TRUE(world.Routines().IsRunning(a));
  o->SetActive(false);
  EXPECT_FALSE(world.Routines().IsRunning(a));

  o->SetActive(true);
  // Reactivation does not bring back the stopped routine, but the object can start new ones.
  const RoutineHandle b = s->StartRoutine(s->Frames(5, "b"));
  world.Destroy(o);
  RunFrames(1);
  EXPECT_FALSE(world.Routines().IsRunning(b));
  // A count of zero shows that stopped routines are removed from the scheduler, not just marked as
  // ended.
  EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(Routines, ARoutineThatDeactivatesItsOwnObjectEndsAtThatPoint) {
  class Quitter : public Component {
   public:
    explicit Quitter(std::vector<std::string>& log) : log_(log) {}
    Routine Run() {
      co_await NextFrame();
      // Deactivating the owner does not cut the routine off in mid-step: it runs on to its next
      // wait and is not resumed from there.
      Owner().SetActive(false);
      log_.push_back("still running this step");
      co_await NextFrame();
      log_.push_back("never");
    }
    std::vector<std::string>& log_;
  };
  SceneObject* o = world.CreateObject("q");
  auto* q = o->AddComponent<Quitter>(calls);
  q->StartRoutine(q->Run());
  RunFrames(3);
  // Reactivating the object must not revive the routine, so "never" stays out of the log for three
  // more frames.
  o->SetActive(true);
  RunFrames(3);
  EXPECT_EQ(calls, std::vector<std::string>{"still running this step"});
}

TEST_F(Routines, WaitUntilAndUnscaledSeconds) {
  class Waiter : public Component {
   public:
    bool flag = false;
    int stage = 0;
    Routine Run() {
      // The condition is checked again as frames pass; five frames with the flag unset leave the
      // stage at 0, and one frame after setting it moves it on.
      co_await WaitUntil([this] { return flag; });
      stage = 1;
      co_await WaitUnscaledSeconds(0.5f);
      stage = 2;
    }
  };
  auto* w = world.CreateObject("w")->AddComponent<Waiter>();
  w->StartRoutine(w->Run());
  RunFrames(5);
  EXPECT_EQ(w->stage, 0);
  w->flag = true;
  RunFrames(1);
  EXPECT_EQ(w->stage, 1);
  // With scaled time frozen, the last wait can end just by unscaled time: 0.5 seconds is 30
  // frames, and 31 are run.
  clock.SetTimeScale(0);
  RunFrames(31);
  EXPECT_EQ(w->stage, 2);
}

}  // namespace
}  // namespace engine::testing
