// Scalar maths: half-to-even rounding and the critically damped smoothing.
#include "engine/core/mathf.h"

#include <algorithm>
#include <climits>

#include "engine/core/time.h"

namespace engine {
namespace {

// Turns floats into whole numbers, wraps and compares them, and eases values towards a target. The
// integer conversions round in float first and then pass through one saturating cast. The
// SmoothDamp overloads share a single spring template; those without a deltaTime read it from the
// game clock and forward. The spring's one piece of state is the caller's velocity variable, so
// each smoothed value needs its own.
int SaturatingInt(float v) {
  if (std::isnan(v)) return 0;
  // INT_MAX itself has no exact float, so the test uses 2 to the power 31, the first value too
  // large. The cast below is undefined outside the int range.
  if (v >= 2147483648.0f) return INT_MAX;
  if (v < -2147483648.0f) return INT_MIN;
  return static_cast<int>(v);
}

// One spring for floats and vectors: these give the three types the same length and dot product.
float SqrLength(float v) { return v * v; }
float SqrLength(Vector2 v) { return v.SqrLength(); }
float SqrLength(Vector3 v) { return v.SqrLength(); }
float Dot(float a, float b) { return a * b; }
float Dot(Vector2 a, Vector2 b) { return Vector2::Dot(a, b); }
float Dot(Vector3 a, Vector3 b) { return Vector3::Dot(a, b); }

// Advances a critically damped spring by one step. With smoothTime 1, deltaTime 0.5, current 0,
// target 10 and no velocity, omega is 2, x is 1 and exp about 0.368, giving an output of 2.63 and
// a velocity of 7.37.
template <typename V>
V CriticallyDamped(V current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  if (deltaTime <= 0) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates e to the power -x and stays between 0 and 1 for any positive x, so a long frame
  // cannot make the spring blow up.
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  const V originalTarget = target;
  V change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  const float sqrLength = SqrLength(change);
  // With an infinite maxSpeed the test is false and change stays unscaled. Vectors are limited by
  // length, which keeps their direction.
  if (sqrLength > maxChange * maxChange) change = change * (maxChange / std::sqrt(sqrLength));
  // Aims at a nearer point when the change was limited; originalTarget is kept for the overshoot
  // test.
  target = current - change;

  const V temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * exp;
  V output = target + (change + temp) * exp;
  // Went past the target: stop on it rather than swing back.
  if (Dot(originalTarget - current, output - originalTarget) > 0) {
    output = originalTarget;
    velocity = V{};
  }
  return output;
}

}  // namespace

float Round(float v) {
  const float lower = std::floor(v);
  const float fraction = v - lower;  // exact for floats
  if (fraction > 0.5f) return lower + 1.0f;
  if (fraction < 0.5f) return lower;
  // Exactly half way: 2.5 has lower 2, which is even and stays, while 3.5 has lower 3 and goes up
  // to 4.
  return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

int RoundToInt(float v) { return SaturatingInt(Round(v)); }
int FloorToInt(float v) { return SaturatingInt(std::floor(v)); }
int CeilToInt(float v) { return SaturatingInt(std::ceil(v)); }

float MoveTowards(float current, float target, float maxDelta) {
  // Returning target itself makes the arrival exact, so callers can test for it with ==.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

bool Approximately(float a, float b) {
  return std::fabs(b - a) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

float Repeat(float t, float length) {
  if (length <= 0) return 0;
  // floor rounds down for negative t too, so Repeat(-1, 360) is 359.
  const float r = t - std::floor(t / length) * length;
  // Rounding can put r at length for a tiny negative t, or slightly below 0; both are brought back
  // into range.
  return r >= length ? 0.0f : Clamp(r, 0.0f, length);
}

float PingPong(float t, float length) {
  if (length <= 0) return 0;
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
  // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  return CriticallyDamped(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
  return CriticallyDamped(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
  return CriticallyDamped(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed) {
  return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, GameClock().deltaTime());
}

Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed) {
  return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, GameClock().deltaTime());
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed) {
  return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, GameClock().deltaTime());
}

}  // namespace engine
