// A plain up or down timer its owner steps once per frame.
#pragma once

namespace game {

class Timer {
 public:
  enum class TimerType { Up = 0, Down = 1 };

  Timer(TimerType type, float startTime, bool play)
      : Type(type), StartTime(startTime), isLaunched(play), currentTime_(startTime) {}

  TimerType Type;
  float StartTime;
  bool isLaunched;
  [[nodiscard]] float CurrentTime() const { return currentTime_; }

  /// Moves by the frame time while launched; a Down timer keeps going below 0.
  void UpdateTime();
  void ResetTimer() { currentTime_ = StartTime; }
  void Pause() { isLaunched = false; }
  void Play() { isLaunched = true; }

 private:
  float currentTime_;
};

}  // namespace game
