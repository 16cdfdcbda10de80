// The chronometer's frame step and the moments it checks.
#include "game/foundation/chronometer.h"

#include <algorithm>

#include "engine/core/time.h"

namespace game {

// Tests one moment against the current times. With a duration of 10 and a timerValue of 0.25, the
// ratio from start is due at 2.5 s elapsed, the ratio from end at 2.5 s remaining.
bool TimeEvents::MomentHasCome(const Chronometer& chrono) const {
  const float v = timerValue;
  switch (timerMode) {
    case TimerMode::FromEnd: return v >= chrono.RemainingTime();
    case TimerMode::WholeDurationRatioFromStart: return chrono.ElapsedTime() >= chrono.StartingDuration() * v;
    case TimerMode::WholeDurationRatioFromEnd: return chrono.RemainingTime() <= chrono.StartingDuration() * v;
    case TimerMode::FromStart: break;
  }
  return v <= chrono.ElapsedTime();
}

void TimeEvents::Check(const Chronometer& chrono) {
  if (hasBeenCalled || !MomentHasCome(chrono)) return;
  if (gEvent) gEvent->Raise();
  // Set even without a gEvent, so HasBeenCalled() still tells that the moment has passed.
  hasBeenCalled = true;
}

void TimeEvents::Describe(engine::TypeBuilder<TimeEvents>& t) {
  t.Field("timerMode", &TimeEvents::timerMode).Field("timerValue", &TimeEvents::timerValue).Field("gEvent", &TimeEvents::gEvent);
}

// Floored at zero because OnFrame checks the moments before it clamps: 10.2 s elapsed of 10 reads
// 0, not -0.2.
float Chronometer::RemainingTime() const { return std::max(0.0f, startingDuration_ - elapsedTime_); }

void Chronometer::StartChrono(float duration) {
  running_ = false;
  elapsedTime_ = 0;
  startingDuration_ = duration < 0 ? _startingDuration : duration;
  running_ = true;
  // Raised last, so listeners already see the new duration, zero elapsed time and a running
  // chronometer.
  if (OnStart) OnStart->Raise();
}

// Keeps startingDuration_, so RemainingTime() is the full duration again and Resume() replays the
// same run.
void Chronometer::ResetChrono() {
  running_ = false;
  elapsedTime_ = 0;
}

void Chronometer::OnFrame() {
  if (!running_) return;
  elapsedTime_ += engine::GameClock().deltaTime();
  for (TimeEvents& moment : timeEvents) moment.Check(*this);  // before the clamp, so every FromEnd moment fires
  // Strict: landing exactly on the duration ends the run at the next frame that adds time.
  if (startingDuration_ < elapsedTime_) {
    elapsedTime_ = startingDuration_;
    if (OnReachEnd) OnReachEnd->Raise();
    running_ = false;
  }
  // SetValue throws on a reference with neither a constant nor a Variable, so an unlinked one is
  // skipped here.
  if (ChronoRemainingTimeRef.UseConstant || ChronoRemainingTimeRef.Variable)
    ChronoRemainingTimeRef.SetValue(RemainingTime());
}

void Chronometer::Describe(engine::TypeBuilder<Chronometer>& t) {
  t.Field("_startingDuration", &Chronometer::_startingDuration)
      .Field("ChronoRemainingTimeRef", &Chronometer::ChronoRemainingTimeRef)
      .Field("OnStart", &Chronometer::OnStart)
      .Field("OnReachEnd", &Chronometer::OnReachEnd)
      .Field("timeEvents", &Chronometer::timeEvents)
      .Operation("StartChrono", &Chronometer::StartChrono)
      .Operation("ResetChrono", &Chronometer::ResetChrono)
      .Operation("Stop", &Chronometer::Stop)
      .Operation("Resume", &Chronometer::Resume);
}

}  // namespace game
