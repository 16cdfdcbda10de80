// Gradient evaluation over colour and alpha keys.
#include "engine/core/gradient.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

// The value of time-sorted keys at t, blended or held as the mode says.
template <typename Key, typename Value, typename Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Get get) {
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  // The two returns above leave t strictly between the first and last key times, so the first key
  // later than t exists and has a predecessor. With keys sharing a time, t equal to it makes k0
  // the last of them, giving a hard step.
  const auto right = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  const Key& k0 = *(right - 1);
  const Key& k1 = *right;
  // With keys at 0, 0.5 and 1, t = 0.5 shows the middle key and t = 0.6 already the last.
  if (mode == GradientMode::Fixed) return t == k0.time ? get(k0) : get(k1);
  const float span = k1.time - k0.time;
  // Keys at 0.2 and 0.6 with t = 0.3 give f = 0.25.
  const float f = span > 0 ? (t - k0.time) / span : 0;
  return get(k0) + (get(k1) - get(k0)) * f;
}

template <typename Key>
void SortByTime(std::vector<Key>& keys) {
  // Stability keeps keys of equal time in the caller's order, which decides the two sides of a
  // step.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient()
    : colorKeys_{{Color::White(), 0}, {Color::White(), 1}}, alphaKeys_{{1, 0}, {1, 1}} {}

bool Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  // Sample reads the front and back keys unchecked, so neither list may be empty.
  const auto bad = [](size_t n) { return n == 0 || n > kMaxKeys; };
  if (bad(colorKeys.size()) || bad(alphaKeys.size())) {
    Log::Error("Gradient: needs 1 to 8 colour keys and 1 to 8 alpha keys, got " + std::to_string(colorKeys.size()) +
               " and " + std::to_string(alphaKeys.size()) + "; keys left unchanged");
    return false;
  }
  SortByTime(colorKeys);
  SortByTime(alphaKeys);
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  return true;
}

Color Gradient::Evaluate(float t) const {
  // Colour and alpha are sampled separately, so their key counts and times need not match.
  const Color rgb = Sample<GradientColorKey, Color>(colorKeys_, t, mode_, [](const GradientColorKey& k) {
    return Color{k.color.r, k.color.g, k.color.b, 0};
  });
  const float alpha = Sample<GradientAlphaKey, float>(alphaKeys_, t, mode_, [](const GradientAlphaKey& k) { return k.alpha; });
  return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace engine
