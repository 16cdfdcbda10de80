// Chronometer runs and moments, timers, h:m:s conversions and texts, delayed calls.
#include <gtest/gtest.h>

#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/scene/world.h"
#include "game/foundation/chronometer.h"
#include "game/foundation/delayed_call_runner.h"
#include "game/foundation/game_event_listener.h"
#include "game/foundation/time_extension.h"
#include "game/foundation/timer.h"
#include "game/foundation/variables.h"

namespace game {
namespace {

// Checks time-driven code by moving the shared game clock in chosen steps, so no result depends on
// real time. The constructor resets that clock because it outlives the single test. Most cases put
// a component on an object in the World and let RunFrames advance both, while the timer case moves
// the clock directly. Events reach the tests through Listen, which counts raises, and the
// conversion and text cases stand outside the fixture because they need no clock.
class Timing : public ::testing::Test {
 protected:
  Timing() {
    engine::GameClock().Reset();
    world.maximumDeltaTime = 1;  // the cases step in frames of up to half a second
  }
  /// A listener on `event` counting its raises; wired before it is enabled, as a scene file does.
  void Listen(GameEvent& event, int& count) {
    engine::SceneObject* o = world.CreateObject("listener");
    o->SetActive(false);
    auto* listener = o->AddComponent<GameEventListener>();
    listener->gameEvent = &event;
    // The counter is captured by reference, so the caller's variable must live until the last
    // frame that can raise the event.
    listener->response.AddHandler([&count] { ++count; });
    o->SetActive(true);
  }
  void RunFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) world.RunFrame(dt);
  }
  // Shared assets outlive the scene, as in the game: declared before the World.
  GameEvent end, halfway, nearEnd;
  // Members are destroyed in reverse order, so the World and its listeners go first, while the
  // events they point to still exist.
  engine::World world{engine::GameClock()};
};

TEST_F(Timing, ANegativeDurationRunsForTheDesignersDuration) {
  auto* chrono = world.CreateObject("c")->AddComponent<Chronometer>();
  chrono->_startingDuration = 30;
  // A negative argument selects _startingDuration, here 30; the later call with 10 overrides it
  // for that run.
  chrono->StartChrono(-1);
  EXPECT_FLOAT_EQ(chrono->StartingDuration(), 30);
  chrono->StartChrono(10);
  EXPECT_FLOAT_EQ(chrono->StartingDuration(), 10);
}

TEST_F(Timing, RunEndsOnTheFrameThatPassesItsDuration) {
  auto* chrono = world.CreateObject("c")->AddComponent<Chronometer>();
  FloatVariable remaining;
  chrono->ChronoRemainingTimeRef.UseConstant = false;
  chrono->ChronoRemainingTimeRef.Variable = &remaining;
  int ends = 0;
  Listen(end, ends);
  chrono->StartChrono(10);
  RunFrames(25, 0.4f);  // 10.0 s: not past it yet
  EXPECT_TRUE(chrono->isRunning());
  // Set in the middle of the run and still raised, so the event is looked up at the end of the run
  // and not at its start.
  chrono->OnReachEnd = &end;
  RunFrames(1, 0.4f);   // 10.4 s
  EXPECT_FALSE(chrono->isRunning());
  // The last frame overshoots to 10.4 s, but the elapsed time is held at 10 and the remaining time
  // at 0, not -0.4.
  EXPECT_FLOAT_EQ(chrono->ElapsedTime(), 10);
  EXPECT_FLOAT_EQ(remaining.Value, 0);
  RunFrames(3, 0.4f);
  EXPECT_EQ(ends, 1);
}

TEST_F(Timing, MomentsAreRaisedOnceAcrossRestarts) {
  auto* chrono = world.CreateObject("c")->AddComponent<Chronometer>();
  chrono->timeEvents.resize(2);
  chrono->timeEvents[0].timerMode = TimeEvents::TimerMode::WholeDurationRatioFromStart;
  // Half of the 20 s run below is 10 s, hence the checks at 9.5 s and at 10 s.
  chrono->timeEvents[0].timerValue = 0.5f;
  chrono->timeEvents[1].timerMode = TimeEvents::TimerMode::FromEnd;
  chrono->timeEvents[1].timerValue = 0;
  chrono->StartChrono(20);
  RunFrames(19, 0.5f);  // 9.5 s
  EXPECT_FALSE(chrono->timeEvents[0].HasBeenCalled());
  RunFrames(1, 0.5f);   // 10 s
  // No event has been assigned to this moment yet, and it still counts as called once its time has
  // passed. That is why the event given to it later is not raised.
  EXPECT_TRUE(chrono->timeEvents[0].HasBeenCalled());
  RunFrames(21, 0.5f);  // past the end: a FromEnd moment at 0 fires at the latest then
  EXPECT_TRUE(chrono->timeEvents[1].HasBeenCalled());

  chrono->timeEvents[0].gEvent = &halfway;
  TimeEvents fresh;
  fresh.timerMode = TimeEvents::TimerMode::FromEnd;
  fresh.timerValue = 5;
  fresh.gEvent = &nearEnd;
  chrono->timeEvents.push_back(fresh);
  int raisedAgain = 0, raisedFresh = 0;
  Listen(halfway, raisedAgain);
  Listen(nearEnd, raisedFresh);
  chrono->StartChrono(20);
  // The fresh moment lies 5 s before the end of 20 s, and 30 * 0.5 = 15 s reaches it exactly;
  // steps of a half add up without rounding error.
  RunFrames(30, 0.5f);
  EXPECT_EQ(raisedAgain, 0);  // a restart does not reset what was raised
  EXPECT_EQ(raisedFresh, 1);
}

TEST_F(Timing, DownTimerGoesBelowZero) {
  Timer timer(Timer::TimerType::Down, 3, true);
  for (int i = 0; i < 4; ++i) {
    // The clock must move first, because the timer takes the step of the current frame: 3 - 4 * 1
    // = -1.
    engine::GameClock().BeginFrame(1.0f);
    timer.UpdateTime();
  }
  EXPECT_FLOAT_EQ(timer.CurrentTime(), -1);
  timer.ResetTimer();
  EXPECT_FLOAT_EQ(timer.CurrentTime(), 3);
}

TEST(TimeExtensionTest, SecondsToHoursMinutesSeconds) {
  const auto a = TimeExtension::SecondToHMS(65.5f);
  EXPECT_EQ(a.h, 0);
  EXPECT_EQ(a.m, 1);
  EXPECT_FLOAT_EQ(a.s, 5.5f);
  const auto b = TimeExtension::SecondToHMS(59.5f);
  EXPECT_EQ(b.m, 0);
  EXPECT_FLOAT_EQ(b.s, 59.5f);
  // 3725 = 1 * 3600 + 2 * 60 + 5.
  const auto c = TimeExtension::SecondToHMS(3725);
  EXPECT_EQ(c.h, 1);
  EXPECT_EQ(c.m, 2);
  EXPECT_FLOAT_EQ(c.s, 5);
  EXPECT_FLOAT_EQ(TimeExtension::HMSToSecond({0, 1, 5.5f}), 65.5f);
}

TEST(TimeExtensionTest, TextForms) {
  using HMS = TimeExtension::HMS_Time;
  // The culture is global and can change the decimal separator, so it is set before texts such as
  // 5.5 are compared.
  engine::SetCurrentCulture({});
  // The second and third rows differ in the last flag alone: with it 5.5 seconds become 06,
  // rounded and padded, without it they stay 5.5. Hours and minutes of zero vanish in the first
  // row, while the last row keeps its zero minutes.
  struct Case {
    HMS t;
    bool hz, mz, sz;
    const char* expected;
  } cases[] = {
      {{0, 0, 5}, false, false, false, "5"},
      {{0, 2, 5.5f}, false, false, true, "02 : 06"},
      {{0, 2, 5.5f}, false, false, false, "02 : 5.5"},
      {{1, 2, 3}, false, false, true, "01 : 02 : 03"},
      {{0, 0, 7}, false, true, true, "00 : 07"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.t.ToCustomString(c.hz, c.mz, c.sz), c.expected);
  EXPECT_EQ(HMS(1, 2, 3).ToCustomStringWithoutSpaces(false, false, true), "01:02:03");
  // The lower-case hh counts hours on a 12-hour clock, where 0 is written as 12; HH below keeps
  // 00.
  EXPECT_EQ(HMS(0, 1, 5).ToCustomString("hh:mm:ss"), "12:01:05");
  EXPECT_EQ(HMS(0, 1, 5).ToCustomString("HH:mm:ss"), "00:01:05");
  // Milliseconds are rounded and not cut off, so 1.2345 gives 235.
  EXPECT_EQ(HMS(0, 0, 1.2345f).ToCustomString("ss.fff"), "01.235");
}

TEST_F(Timing, DelayedCallRunsOnceThenRemovesItsComponent) {
  engine::SceneObject* o = world.CreateObject("o");
  auto* runner = o->AddComponent<DelayedCallRunner>();
  int calls = 0;
  runner->WaitDelayAndCall(0.5f, [&] { ++calls; });
  // 29 frames make 0.483 s and 31 make 0.517 s. The checks leave out frame 30, which falls on the
  // delay itself, where rounding could decide either way.
  RunFrames(29, 1.0f / 60);
  EXPECT_EQ(calls, 0);
  RunFrames(2, 1.0f / 60);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(o->GetComponent<DelayedCallRunner>(), nullptr);
  EXPECT_TRUE(engine::Handle<engine::SceneObject>(o));
}

TEST_F(Timing, DeactivationHaltsADelayedCall) {
  engine::SceneObject* o = world.CreateObject("o");
  auto* runner = o->AddComponent<DelayedCallRunner>();
  int calls = 0;
  runner->WaitDelayAndCall(0.1f, [&] { ++calls; });
  o->SetActive(false);
  // The half second spent inactive is well past the delay of 0.1 s. Another half second after
  // reactivation brings no call either, so the wait is dropped and not paused, and the component
  // stays because its removal belongs to the completed call.
  RunFrames(30, 1.0f / 60);
  o->SetActive(true);
  RunFrames(30, 1.0f / 60);
  EXPECT_EQ(calls, 0);
  EXPECT_NE(o->GetComponent<DelayedCallRunner>(), nullptr);
}

}  // namespace
}  // namespace game
