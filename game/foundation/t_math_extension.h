// Random and integer helpers on the engine's one global random source, with a fixed order of draws.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "game/foundation/weighted_value.h"

namespace game {

/// A half-line: `direction` has length 1 (or 0 when it was built from a zero vector).
struct Ray {
  engine::Vector3 origin;
  engine::Vector3 direction;
};

/// Float draws are uniform between a and b, both possible; integer draws give a .. b - 1.
/// Helpers with several draws make them in the order their comments give.
struct TMathExtension {
  /// Draws x, then y, then z, each between -range and +range.
  static engine::Vector3 RandomVector3(engine::Vector3 range);
  /// Draws x, then y; z is 0.
  static engine::Vector3 RandomVector2(engine::Vector2 range);
  /// Euler angles (a·180, b·180, c·180) in degrees, a, b, c drawn in that order from -1 to 1.
  static engine::Quaternion RandomQuaternion();
  static float RandomFrom2Values(engine::Vector2 v);
  /// Tilts `direction` by two angles drawn from angleRange (degrees) around two axes made from it;
  /// `length` only decides the sense (the ray's direction is normalised).
  static Ray RandomRay(engine::Vector3 origin, engine::Vector3 direction, engine::Vector2 angleRange, float length);
  /// p / d truncated towards zero; r takes the sign of p. d == 0 throws std::domain_error.
  static int EuclidianDivision(int p, int d, int& r);
  /// An index drawn with the given weights (need not sum to 1); a zero weight above index 0 never
  /// wins. An empty list throws std::out_of_range.
  static int PickRandomFromWeightedProbabilityArray(const std::vector<float>& prob);
  template <class T>
  static T PickRandomFromWeightedProbabilityArray(const std::vector<WeightedValue<T>>& nums) {
    return nums[static_cast<size_t>(PickRandomFromWeightedProbabilityArray(WeightedValue<T>::GetWeights(nums)))].Value;
  }
  /// `count` integers from min to max - 1, in index order: independent draws, or with noDuplicate
  /// distinct ones taken from an ascending pool (count > max - min throws std::out_of_range).
  static std::vector<int> GetRandomNumbers(int min, int max, int count, bool noDuplicate);
};

}  // namespace game
