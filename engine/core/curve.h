// Designer curves: keyframes with tangents, evaluated as cubic Hermite segments.
#pragma once

#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key
  bool operator==(const Keyframe&) const = default;
};

/// - Default-constructed: the straight line from (0, 0) to (1, 1).
/// - Between keys: Hermite from the left key's outTangent to the right key's inTangent; an infinite
///   tangent on either side holds the left key's value over the segment (a step).
/// - Outside the keys: the first or last value (clamped). No keys: 0.
class Curve {
 public:
  Curve();
  explicit Curve(std::vector<Keyframe> keys);

  static Curve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  /// Flat tangents at both ends: slow out of the start, slow into the end.
  static Curve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static Curve Constant(float timeStart, float timeEnd, float value);

  [[nodiscard]] float Evaluate(float time) const;

  /// Keys stay sorted by time. Returns the new key's index, or -1 when a key already sits at that time.
  int AddKey(Keyframe key);
  /// Out-of-range indices are ignored.
  void RemoveKey(int index);
  [[nodiscard]] const std::vector<Keyframe>& keys() const { return keys_; }
  [[nodiscard]] int length() const { return static_cast<int>(keys_.size()); }

  bool operator==(const Curve&) const = default;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
