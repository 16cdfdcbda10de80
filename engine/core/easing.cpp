// Easing curves: the standard in/out/in-out family.
#include "engine/core/easing.h"

#include <cmath>
#include <iterator>

#include "engine/core/math.h"

namespace engine {
namespace {

// Progress from 0 to 1 is clamped and then reshaped by the formula the enum value selects. Shared
// helpers serve the power and bounce families, where the out form is the in form turned around and
// the in-out form joins two half-size pieces at 0.5. The name table is indexed by the enum's
// numeric value, so both name lookups depend on the two lists having the same order.
constexpr float kBack = 1.70158f;
constexpr std::string_view kNames[] = {
    "Linear",    "InSine",     "OutSine",      "InOutSine",  "InQuad",    "OutQuad",     "InOutQuad",   "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",      "OutQuart",   "InOutQuart", "InQuint",    "OutQuint",    "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",    "InCirc",     "OutCirc",   "InOutCirc",   "InElastic",   "OutElastic",
    "InOutElastic", "InBack",  "OutBack",      "InOutBack",  "InBounce",  "OutBounce",   "InOutBounce"};
// This catches a missing or extra name but not two swapped ones; a new ease goes at the same place
// in both lists.
static_assert(std::size(kNames) == static_cast<size_t>(Ease::InOutBounce) + 1);

float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In, out and in-out forms of t^power.
float InPow(float t, int power) { return std::pow(t, float(power)); }
float OutPow(float t, int power) { return 1 - std::pow(1 - t, float(power)); }
// The factor 2^(power - 1) brings the first half to exactly 0.5 at the middle. For power 2, t =
// 0.25 gives 0.125 and t = 0.75 gives the mirrored 0.875.
float InOutPow(float t, int power) {
  return t < 0.5f ? std::pow(2.0f, float(power - 1)) * std::pow(t, float(power))
                  : 1 - std::pow(-2 * t + 2, float(power)) / 2;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // The clamp also keeps the square roots of the circular eases from getting a negative argument.
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    // The power alone would give 2^-10, about 0.001, at t = 0, so the start is pinned to 0.
    case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InElastic: {
      // The decaying sine does not land exactly on 0 and 1, so the ends are returned as they are.
      if (t == 0 || t == 1) return t;
      constexpr float c = 2 * kPi / 3;
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c);
    }
    case Ease::OutElastic: {
      if (t == 0 || t == 1) return t;
      constexpr float c = 2 * kPi / 3;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c) + 1;
    }
    case Ease::InOutElastic: {
      if (t == 0 || t == 1) return t;
      constexpr float c = 2 * kPi / 4.5f;
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                      : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
    }
    // The square term wins early and pulls the result below zero: t = 0.5 gives about -0.088.
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      // The overshoot is enlarged for the half-length pieces; whatever its value, both halves give
      // 0.5 at the middle.
      constexpr float c = kBack * 1.525f;
      return t < 0.5f ? (4 * t * t * ((c + 1) * 2 * t - c)) / 2
                      : ((2 * t - 2) * (2 * t - 2) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // An enum value outside the list falls through to here and behaves as Linear.
  return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kNames); ++i)
    if (kNames[i] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  const auto index = static_cast<size_t>(ease);
  return index < std::size(kNames) ? kNames[index] : std::string_view{"Unknown"};
}

}  // namespace engine
