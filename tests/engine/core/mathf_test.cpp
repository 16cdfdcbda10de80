// Rounding, wrapping and the critically damped smoothing.
#include "engine/core/mathf.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"

namespace engine {
namespace {

// Pins down the float helpers: rounding, clamping, wrapping and damped motion. Most cases compare
// exact values because the results are representable or set by a clamp. SmoothDamp is different:
// the caller owns a velocity that each call reads and updates, so its tests run many steps or
// follow that velocity from one call to the next. Its short overload takes the time step from the
// shared game clock, which the last test resets before and after use.
TEST(Mathf, RoundsHalvesToEven) {
  // The neighbours of a half, 0.49999997 and 2.5000002, catch rounding done by adding 0.5 and
  // cutting off. Values too big for an int stop at its maximum, and NaN gives 0.
  const struct { float in; int out; } cases[] = {
      {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
      {0.49999997f, 0}, {2.5000002f, 3}, {-2.6f, -3}, {7.0f, 7}, {1e10f, 2147483647}, {NAN, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
    // Round returns a float, so the clamped int and the 0 for NaN are not its expected results;
    // those rows are left out.
    if (std::isfinite(c.in) && std::fabs(c.in) < 1e9f) {
      EXPECT_EQ(Round(c.in), float(c.out)) << c.in;
    }
  }
}

TEST(Mathf, ClampLerpAndMoveTowards) {
  EXPECT_EQ(Clamp(5, 0, 3), 3);
  EXPECT_EQ(Clamp01(-2.0f), 0.0f);
  EXPECT_EQ(Lerp(2, 4, 1.5f), 4.0f);
  EXPECT_EQ(LerpUnclamped(2, 4, 1.5f), 5.0f);
  EXPECT_EQ(InverseLerp(2, 4, 3), 0.5f);
  // Equal ends would mean dividing by zero, so the answer is 0.
  EXPECT_EQ(InverseLerp(2, 2, 3), 0.0f);
  EXPECT_EQ(MoveTowards(0, 10, 3), 3.0f);
  // The step is 3 but only 1 is left, so it lands on the target.
  EXPECT_EQ(MoveTowards(0, -1, 3), -1.0f);
  EXPECT_EQ(Sign(0.0f), 1.0f);
  EXPECT_EQ(Sign(-0.1f), -1.0f);
  EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
  EXPECT_FALSE(Approximately(1.0f, 1.001f));
}

TEST(Mathf, RepeatPingPongAndDeltaAngle) {
  EXPECT_FLOAT_EQ(Repeat(7.5f, 3), 1.5f);
  EXPECT_FLOAT_EQ(Repeat(-0.5f, 3), 2.5f);
  // Adding 3 to so small a negative rounds to exactly 3 in a float, yet the result must stay below
  // the length.
  EXPECT_LT(Repeat(-1e-9f, 3), 3.0f);
  // The value climbs to 3 and comes back: 4 is one past the top, giving 2, and 7 is one into the
  // next cycle of 6, giving 1.
  EXPECT_FLOAT_EQ(PingPong(4, 3), 2.0f);
  EXPECT_FLOAT_EQ(PingPong(7, 3), 1.0f);
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20.0f);
  EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20.0f);
  // 540 is one turn plus 180; an exact half turn comes out positive.
  EXPECT_FLOAT_EQ(DeltaAngle(0, 540), 180.0f);
}

TEST(SmoothDamp, ConvergesWithoutOvershootAndKeepsVelocity) {
  float x = 0, v = 0;
  float previous = x;
  for (int i = 0; i < 300; ++i) {
    x = SmoothDamp(x, 10, v, 0.3f, kInfinity, 1.0f / 60);
    EXPECT_LE(x, 10.0f);
    EXPECT_GE(x, previous);  // critically damped: no swing back
    previous = x;
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);

  // The velocity carries over: a second call from the same spot moves further than a fresh start.
  float v1 = 0, vFresh = 0;
  const float first = SmoothDamp(0.0f, 10.0f, v1, 0.3f, kInfinity, 0.1f);
  EXPECT_GT(v1, 0);
  // Both calls start at first; only the velocity passed in differs.
  const float carried = SmoothDamp(first, 10.0f, v1, 0.3f, kInfinity, 0.1f) - first;
  const float fresh = SmoothDamp(first, 10.0f, vFresh, 0.3f, kInfinity, 0.1f) - first;
  EXPECT_GT(carried, fresh);
}

TEST(SmoothDamp, KnownStepsMaxSpeedAndOvershoot) {
  // smoothTime 1, dt 0.1: omega 2, x 0.2; change 10, temp = 2 * 10 * 0.1 = 2.
  const float exp = 1.0f / (1 + 0.2f + 0.48f * 0.04f + 0.235f * 0.008f);
  float v = 0;
  // The target is 0, so the result is change plus temp, 12, times the decay. The velocity is minus
  // omega times temp, -4, times the same decay.
  EXPECT_NEAR(SmoothDamp(10.0f, 0.0f, v, 1.0f, kInfinity, 0.1f), 12.0f * exp, 1e-4f);
  EXPECT_NEAR(v, -4.0f * exp, 1e-4f);

  v = 0;  // change capped at maxSpeed * smoothTime = 5
  // The capped change puts the working target at 95 and makes temp 1, hence 95 plus 6 times the
  // decay.
  EXPECT_NEAR(SmoothDamp(100.0f, 0.0f, v, 1.0f, 5.0f, 0.1f), 95.0f + 6.0f * exp, 1e-3f);

  v = -100;  // fast enough to fly past the target: it stops there with no velocity
  EXPECT_EQ(SmoothDamp(1.0f, 0.0f, v, 1.0f, kInfinity, 0.1f), 0.0f);
  EXPECT_EQ(v, 0.0f);

  v = 3;  // a paused frame changes nothing
  EXPECT_EQ(SmoothDamp(1.0f, 5.0f, v, 1.0f, kInfinity, 0.0f), 1.0f);
  EXPECT_EQ(v, 3.0f);
}

TEST(SmoothDamp, VectorsStopOnTheTargetAndUseTheClock) {
  Vector3 p{0, 0, 0}, v;
  const Vector3 target{3, -4, 1};
  for (int i = 0; i < 400; ++i) {
    p = SmoothDamp(p, target, v, 0.2f, kInfinity, 1.0f / 60);
    // The path starts at the origin, so a positive dot product would mean the point has gone
    // beyond the target.
    EXPECT_LE(Vector3::Dot(p - target, target), 1e-4f);  // never past the target along the path
  }
  EXPECT_LT(Vector3::Distance(p, target), 1e-3f);

  Clock& clock = GameClock();
  clock.Reset();
  // The frame must begin before the call without a time step, as that is where its 0.1 comes from.
  clock.BeginFrame(0.1f);
  Vector2 v2, v2b;
  const Vector2 viaClock = SmoothDamp(Vector2{0, 0}, Vector2{1, 2}, v2, 0.5f);
  const Vector2 explicitDt = SmoothDamp(Vector2{0, 0}, Vector2{1, 2}, v2b, 0.5f, kInfinity, 0.1f);
  EXPECT_EQ(viaClock, explicitDt);
  EXPECT_EQ(v2, v2b);
  clock.Reset();
}

}  // namespace
}  // namespace engine
