// Curves, gradients and easing: known values at keys, between keys and at the ends.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/curve.h"
#include "engine/core/easing.h"
#include "engine/core/gradient.h"

namespace engine {
namespace {

// Pins down interpolation by evaluating keyed curves, colour gradients and named easing functions
// at points whose values can be worked out by hand. Inputs outside the keyed range must give the
// end values, and rejected edits must leave the existing keys alone.
TEST(Curve, DefaultIsTheUnitLineAndClampsOutside) {
  const Curve c;
  for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) EXPECT_NEAR(c.Evaluate(t), t, 1e-6f);
  EXPECT_EQ(c.Evaluate(-3), 0.0f);
  EXPECT_EQ(c.Evaluate(7), 1.0f);
  // With no keys the result is 0; with a single key, its value holds at all times, even before it.
  EXPECT_EQ(Curve(std::vector<Keyframe>{}).Evaluate(0.5f), 0.0f);
  EXPECT_EQ(Curve({{2, 5, 0, 0}}).Evaluate(0), 5.0f);
}

TEST(Curve, HermiteBetweenKeys) {
  const Curve ease = Curve::EaseInOut(0, 0, 2, 10);
  EXPECT_NEAR(ease.Evaluate(1), 5.0f, 1e-5f);
  EXPECT_NEAR(ease.Evaluate(0.5f), 10 * (3 * 0.0625f - 2 * 0.015625f), 1e-5f);  // smoothstep at s = 0.25
  const Curve line = Curve::Linear(1, 2, 3, 6);
  EXPECT_NEAR(line.Evaluate(2.5f), 5.0f, 1e-5f);
  // Mixed tangents: s = 0.5, dt = 1: 0.5*0 + 0.125*2 + 0.5*1 - 0.125*(-1) = 0.875.
  const Curve mixed({{0, 0, 0, 2}, {1, 1, -1, 0}});
  EXPECT_NEAR(mixed.Evaluate(0.5f), 0.875f, 1e-6f);
  // An infinite tangent turns the segment into a step that holds the left key's 3 until the next
  // key.
  const Curve step({{0, 3, 0, INFINITY}, {1, 8, 0, 0}});
  EXPECT_EQ(step.Evaluate(0.99f), 3.0f);
  EXPECT_EQ(Curve::Constant(0, 1, 4).Evaluate(0.3f), 4.0f);
}

TEST(Curve, KeysStaySorted) {
  // The keys are given in reverse and sorted on construction. AddKey returns the new key's index,
  // or −1 when that time is taken, in which case the old value 7 stays.
  Curve c(std::vector<Keyframe>{{1, 1}, {0, 0}});
  EXPECT_EQ(c.keys().front().time, 0.0f);
  EXPECT_EQ(c.AddKey({0.5f, 7}), 1);
  EXPECT_EQ(c.AddKey({0.5f, 9}), -1);
  EXPECT_EQ(c.Evaluate(0.5f), 7.0f);
  c.RemoveKey(1);
  // An index out of range is ignored, so only the key at 0.5 has been removed.
  c.RemoveKey(42);
  EXPECT_EQ(c.length(), 2);
}

TEST(Gradient, BlendAndFixed) {
  Gradient g;
  EXPECT_EQ(g.Evaluate(0.3f), Color::White());
  // Colour keys arrive out of order, blue at 0 and red at 1, while alpha falls from 1 to 0. A
  // quarter of the way along, that gives red 0.25, blue 0.75 and alpha 0.75.
  ASSERT_TRUE(g.SetKeys({{Color{1, 0, 0}, 1}, {Color{0, 0, 1}, 0}}, {{1, 0}, {0, 1}}));
  const Color mid = g.Evaluate(0.25f);
  EXPECT_NEAR(mid.r, 0.25f, 1e-6f);
  EXPECT_NEAR(mid.b, 0.75f, 1e-6f);
  EXPECT_NEAR(mid.a, 0.75f, 1e-6f);
  EXPECT_EQ(g.Evaluate(-1), (Color{0, 0, 1, 1}));
  g.SetMode(GradientMode::Fixed);
  // Fixed mode takes the first key at or after the time instead of blending, so 0.25 already shows
  // the keys at 1: red with alpha 0.
  EXPECT_EQ(g.Evaluate(0.25f), (Color{1, 0, 0, 0}));
  EXPECT_EQ(g.Evaluate(0.0f), (Color{0, 0, 1, 1}));
  std::vector<GradientColorKey> tooMany(9, {Color::Black(), 0});
  EXPECT_FALSE(g.SetKeys(tooMany, {{1, 0}}));
  EXPECT_FALSE(g.SetKeys({{Color::Black(), 0}}, {}));
  EXPECT_EQ(g.colorKeys().size(), 2u);
}

TEST(Easing, EndpointsNamesAndKnownMidpoints) {
  // The loop relies on InOutBounce being the last enumerator; an ease added after it would go
  // unchecked.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const Ease e = static_cast<Ease>(i);
    EXPECT_NEAR(Evaluate(e, 0), 0.0f, 1e-6f) << EaseName(e);
    EXPECT_NEAR(Evaluate(e, 1), 1.0f, 1e-6f) << EaseName(e);
    EXPECT_EQ(EaseFromName(EaseName(e)), e);
  }
  const struct { Ease ease; float t, expected; } mids[] = {
      {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InCubic, 0.5f, 0.125f},    {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutQuint, 0.5f, 0.5f},   {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
      {Ease::OutExpo, 0.5f, 1 - 1.0f / 32}, {Ease::InCirc, 0.6f, 0.2f},  {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},       {Ease::OutElastic, 0.1f, 1.25f},
  };
  for (const auto& m : mids) EXPECT_NEAR(Evaluate(m.ease, m.t), m.expected, 1e-4f) << EaseName(m.ease);
  EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.0f);  // backs up before going
  EXPECT_EQ(Evaluate(Ease::OutCubic, 2.0f), 1.0f);  // t is clamped
  // Name lookup is case-sensitive, and an unknown name yields no value instead of a default ease.
  EXPECT_EQ(EaseFromName("outcubic"), std::nullopt);
}

}  // namespace
}  // namespace engine
