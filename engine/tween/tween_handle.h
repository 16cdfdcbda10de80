// A weak reference to one running tween: its options, its completion callbacks, and how to stop it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/easing.h"
#include "engine/core/math.h"

namespace engine {

class Curve;

/// Which clock a tween follows.
enum class TweenClock : uint8_t {
  Frame,          // scaled game time, stepped once a frame after the routines (the default)
  UnscaledFrame,  // real time, stepped once a frame: menus keep moving at time scale 0
  PhysicsStep,    // scaled time in physics steps, before the simulation of each step
};

/// Returned by every tween maker. Copy it freely; it reads inactive once the tween completed, was
/// killed, or its target was destroyed. Calls on an inactive handle do nothing.
/// - The options are meant to be set right after making the tween (in the same call chain); the
///   tween takes its start value when its delay has run out, on its first step.
/// - OnComplete appends: callbacks run in the order added, so the maker's own callbacks come before
///   a caller's. A tween that is killed, or whose target died, never calls them.
/// - A tween made inside a completion callback during a step starts at the moment the finished tween
///   ended (on the same clock), so a leg that follows another loses no time to the frame boundary.
class TweenHandle {
 public:
  TweenHandle() = default;

  [[nodiscard]] bool IsActive() const;
  explicit operator bool() const { return IsActive(); }

  TweenHandle OnComplete(std::function<void()> fn) const;
  TweenHandle SetEase(Ease ease) const;
  /// A designer's ease name ("OutCubic"); an unknown name logs an error and the tween runs Linear.
  TweenHandle SetEase(std::string_view name) const;
  /// Progress from a curve over 0..1 instead of an ease; values outside 0..1 overshoot the ends.
  TweenHandle SetCurve(const Curve& curve) const;
  /// Seconds before the tween starts moving; negative values log an error and count as 0.
  TweenHandle SetDelay(float seconds) const;
  /// The time already spent is kept when switching clocks; the last of these two calls wins.
  TweenHandle SetPhysicsStepped(bool stepped = true) const;
  TweenHandle SetUnscaled(bool unscaled = true) const;
  /// Starts from this value instead of the target's, and writes it to the target at once. The value
  /// type must be the tween's own (Move: Vector3, Color: Color ...); another logs an error.
  TweenHandle From(float value) const;
  TweenHandle From(Vector2 value) const;
  TweenHandle From(Vector3 value) const;
  TweenHandle From(Color value) const;

  /// Stops the tween where it is; with `complete`, jumps to the end value and runs the callbacks first.
  void Kill(bool complete = false) const;

  bool operator==(const TweenHandle&) const = default;

 private:
  friend class TweenSystem;
  TweenHandle FromValue(uint8_t type, Vector4 value) const;
  TweenHandle(uint32_t system, uint32_t index, uint32_t generation)
      : system_(system), index_(index), generation_(generation) {}

  uint32_t system_ = 0;  // 0: the null handle
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
