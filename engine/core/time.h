// Game time: frame time with a time scale, the fixed physics step and the real clock.
// One process-wide clock, driven by the World on the main thread; read it from the main thread only.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
 public:
  Clock();

  /// Scaled seconds of this frame; during a physics step it reads fixedDeltaTime.
  [[nodiscard]] float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
  [[nodiscard]] float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// Scaled seconds between physics steps (0.02 by default).
  [[nodiscard]] float fixedDeltaTime() const { return fixedDeltaTime_; }
  /// 1 runs in real time, 0 freezes scaled time (and so the physics steps).
  [[nodiscard]] float timeScale() const { return timeScale_; }
  /// Scaled game time since start, at the beginning of this frame; during a physics step it reads fixedTime.
  [[nodiscard]] double time() const { return inPhysicsStep_ ? fixedTime_ : time_; }
  [[nodiscard]] double unscaledTime() const { return unscaledTime_; }
  /// Scaled time of the latest physics step.
  [[nodiscard]] double fixedTime() const { return fixedTime_; }
  /// Frames begun since start; the first frame is 1.
  [[nodiscard]] uint64_t frameCount() const { return frameCount_; }
  /// Wall-clock seconds since the clock was made or reset, whatever the time scale.
  [[nodiscard]] double realtimeSinceStartup() const;
  [[nodiscard]] bool InPhysicsStep() const { return inPhysicsStep_; }

  /// Negative scales are taken as 0.
  void SetTimeScale(float scale);
  /// Must be positive; anything else is refused with an error in the log.
  void SetFixedDeltaTime(float seconds);

  /// Starts a frame that took `unscaledDt` real seconds (negative counts as 0).
  void BeginFrame(float unscaledDt);
  /// Advances fixedTime by fixedDeltaTime; deltaTime and time read the step's values until EndPhysicsStep.
  void BeginPhysicsStep();
  void EndPhysicsStep();

  /// Back to zero time and frame 0, keeping timeScale and fixedDeltaTime (a new run in the same process).
  void Reset();

 private:
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1;
  double time_ = 0;
  double unscaledTime_ = 0;
  double fixedTime_ = 0;
  uint64_t frameCount_ = 0;
  bool inPhysicsStep_ = false;
  std::chrono::steady_clock::time_point start_;
};

/// The clock the World drives and gameplay reads.
[[nodiscard]] Clock& GameClock();

}  // namespace engine
