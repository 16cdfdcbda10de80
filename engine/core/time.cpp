// Game time bookkeeping for the frame and the physics step.
#include "engine/core/time.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine {

// Keeps scaled, unscaled and physics time as running sums that the caller advances, with one
// BeginFrame per frame and a BeginPhysicsStep/EndPhysicsStep pair around each step; only
// realtimeSinceStartup measures against the steady clock.
Clock::Clock() : start_(std::chrono::steady_clock::now()) {}

double Clock::realtimeSinceStartup() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Clock::SetTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }

void Clock::SetFixedDeltaTime(float seconds) {
  // Written as a negated comparison so that NaN is refused too; seconds <= 0 would let it through.
  if (!(seconds > 0)) {
    Log::Error("Clock: the physics step must be longer than 0 s, got " + std::to_string(seconds) +
               "; keeping " + std::to_string(fixedDeltaTime_));
    return;
  }
  fixedDeltaTime_ = seconds;
}

void Clock::BeginFrame(float unscaledDt) {
  unscaledDt = std::max(0.0f, unscaledDt);
  unscaledDeltaTime_ = unscaledDt;
  deltaTime_ = unscaledDt * timeScale_;
  unscaledTime_ += unscaledDt;
  time_ += deltaTime_;
  ++frameCount_;
}

void Clock::BeginPhysicsStep() {
  // During a step time() reads this sum, so with the default 0.02 the first step already sees
  // 0.02, not 0.
  fixedTime_ += fixedDeltaTime_;
  inPhysicsStep_ = true;
}

void Clock::EndPhysicsStep() { inPhysicsStep_ = false; }

void Clock::Reset() {
  deltaTime_ = unscaledDeltaTime_ = 0;
  time_ = unscaledTime_ = fixedTime_ = 0;
  frameCount_ = 0;
  inPhysicsStep_ = false;
  start_ = std::chrono::steady_clock::now();
}

Clock& GameClock() {
  static Clock clock;
  return clock;
}

}  // namespace engine
