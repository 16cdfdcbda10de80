// Hermite evaluation of designer curves.
#include "engine/core/curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Keyed curves are built and sampled here. Each way of making or changing a curve leaves its keys
// sorted by time, and sampling relies on that order to find the segment with a binary search. A
// sample clamps outside the key range, holds on infinite tangents and otherwise blends two values
// and two slopes. The ready-made shapes differ in the tangents they give their keys.
Curve::Curve() : keys_{{0, 0, 1, 1}, {1, 1, 1, 1}} {}

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // The stable sort keeps keys with equal times in the order given, whereas AddKey refuses a
  // second key at the same time.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // Equal times would divide by zero in the slope below, so the curve becomes one key that holds
  // valueStart.
  if (timeStart == timeEnd) return Curve({{timeStart, valueStart, 0, 0}});
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return Curve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

Curve Curve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return Curve({{timeStart, valueStart, 0, 0}});
  return Curve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

Curve Curve::Constant(float timeStart, float timeEnd, float value) {
  return EaseInOut(timeStart, value, timeEnd, value);
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  const auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                      [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k0 = *(right - 1);
  const Keyframe& k1 = *right;
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  // Tangents are slopes per unit of time while s runs from 0 to 1, so the tangent terms are scaled
  // by dt. For Linear(0, 0, 2, 4) at time 1, s is 0.5 and the sum is 0 + 0.5 + 2 - 0.5 = 2.
  const float dt = k1.time - k0.time;
  const float s = (time - k0.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int Curve::AddKey(Keyframe key) {
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                   [](const Keyframe& k, float t) { return k.time < t; });
  if (at != keys_.end() && at->time == key.time) return -1;
  const auto index = at - keys_.begin();  // before the insert: it may move the storage
  keys_.insert(at, key);
  return static_cast<int>(index);
}

void Curve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return;
  keys_.erase(keys_.begin() + index);
}

}  // namespace engine
