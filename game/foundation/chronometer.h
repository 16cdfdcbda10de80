// A countdown that publishes its remaining time and raises events at its start, its end and chosen
// moments in between.
#pragma once

#include <vector>

#include "engine/data/reflection.h"
#include "engine/scene/component.h"
#include "game/foundation/game_event.h"
#include "game/foundation/references.h"

namespace game {

class Chronometer;

/// One in-between moment of a chronometer run, raised at most once until Reset().
class TimeEvents {
 public:
  enum class TimerMode { FromStart = 0, FromEnd = 1, WholeDurationRatioFromStart = 2, WholeDurationRatioFromEnd = 3 };

  TimerMode timerMode = TimerMode::FromStart;
  float timerValue = 0;  // seconds, or a fraction of the whole duration for the ratio modes
  GameEvent* gEvent = nullptr;

  void Check(const Chronometer& chrono);
  void Reset() { hasBeenCalled = false; }
  [[nodiscard]] bool HasBeenCalled() const { return hasBeenCalled; }

  static void Describe(engine::TypeBuilder<TimeEvents>& t);

 private:
  [[nodiscard]] bool MomentHasCome(const Chronometer& chrono) const;
  bool hasBeenCalled = false;
};

class Chronometer : public engine::Component {
 public:
  float _startingDuration = 0;
  FloatReference ChronoRemainingTimeRef;  // a reference left unlinked receives nothing
  GameEvent* OnStart = nullptr;
  GameEvent* OnReachEnd = nullptr;
  std::vector<TimeEvents> timeEvents;

  [[nodiscard]] float StartingDuration() const { return startingDuration_; }
  [[nodiscard]] float ElapsedTime() const { return elapsedTime_; }
  [[nodiscard]] bool isRunning() const { return running_; }
  [[nodiscard]] float RemainingTime() const;

  /// A negative duration runs for `_startingDuration`.
  void StartChrono(float duration);
  void ResetChrono();
  void Stop() { running_ = false; }
  void Resume() { running_ = true; }

  static void Describe(engine::TypeBuilder<Chronometer>& t);

 protected:
  void OnFrame() override;

 private:
  float startingDuration_ = 0;
  float elapsedTime_ = 0;
  bool running_ = false;
};

}  // namespace game
