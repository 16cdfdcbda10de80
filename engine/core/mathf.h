// Scalar maths the gameplay code leans on: rounding, clamping, interpolation, angles, smoothing.
// Rounding to integers is to the nearest with halves to the even neighbour everywhere in the game.
#pragma once

#include <limits>

#include "engine/core/math.h"

namespace engine {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// Nearest integer, halves to even: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> 0, -1.5 -> -2.
/// NaN gives 0; values beyond the int range saturate.
[[nodiscard]] int RoundToInt(float v);
/// The same rounding, kept in float.
[[nodiscard]] float Round(float v);
[[nodiscard]] int FloorToInt(float v);
[[nodiscard]] int CeilToInt(float v);

[[nodiscard]] constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
[[nodiscard]] constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
[[nodiscard]] constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

/// t is clamped to [0, 1]; LerpUnclamped extrapolates.
[[nodiscard]] constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
[[nodiscard]] constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
[[nodiscard]] constexpr float InverseLerp(float a, float b, float v) {
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
/// Steps current towards target by at most maxDelta, never past it.
[[nodiscard]] float MoveTowards(float current, float target, float maxDelta);

/// Equal within a millionth of the larger magnitude, or within 1e-6 near zero.
[[nodiscard]] bool Approximately(float a, float b);

/// Wraps t into [0, length).
[[nodiscard]] float Repeat(float t, float length);
/// Runs t up to length and back down again, over and over.
[[nodiscard]] float PingPong(float t, float length);
/// 1 for zero and positive values, -1 for negative ones.
[[nodiscard]] constexpr float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
/// Shortest signed difference from current to target in degrees, in (-180, 180].
[[nodiscard]] float DeltaAngle(float current, float target);

/// Critically damped approach to target that keeps its velocity between calls (pass the same variable
/// each frame). smoothTime is roughly the time to reach the target; the change per call is limited to
/// maxSpeed * smoothTime; the result never overshoots the target (velocity then reads 0).
/// A deltaTime of zero or less leaves current and velocity as they are.
[[nodiscard]] float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                               float deltaTime);
[[nodiscard]] Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                                 float maxSpeed, float deltaTime);
[[nodiscard]] Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                                 float maxSpeed, float deltaTime);
/// The same, stepping by the game clock's deltaTime (engine/core/time.h).
[[nodiscard]] float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                               float maxSpeed = kInfinity);
[[nodiscard]] Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                                 float maxSpeed = kInfinity);
[[nodiscard]] Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                                 float maxSpeed = kInfinity);

}  // namespace engine
