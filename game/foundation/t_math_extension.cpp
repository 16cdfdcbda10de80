// The random helpers. Each draw is its own statement: argument order would leave the order of
// draws to the compiler.
#include "game/foundation/t_math_extension.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/random.h"

namespace game {

using engine::Random::Range;
using engine::Vector2;
using engine::Vector3;

Vector3 TMathExtension::RandomVector3(Vector3 range) {
  const float x = Range(-range.x, range.x);
  const float y = Range(-range.y, range.y);
  const float z = Range(-range.z, range.z);
  return {x, y, z};
}

Vector3 TMathExtension::RandomVector2(Vector2 range) {
  const float x = Range(-range.x, range.x);
  const float y = Range(-range.y, range.y);
  return {x, y, 0};
}

engine::Quaternion TMathExtension::RandomQuaternion() {
  const float a = Range(-1.0f, 1.0f);
  const float b = Range(-1.0f, 1.0f);
  const float c = Range(-1.0f, 1.0f);
  return engine::Quaternion::Euler(a * 180, b * 180, c * 180);
}

// Gives a value anywhere between v.x and v.y, not a pick of one of the two.
float TMathExtension::RandomFrom2Values(Vector2 v) { return Range(v.x, v.y); }

Ray TMathExtension::RandomRay(Vector3 origin, Vector3 direction, Vector2 angleRange, float length) {
  const float a1 = Range(angleRange.x, angleRange.y);
  const float a2 = Range(angleRange.x, angleRange.y);
  // u is perpendicular to direction, and w to both. Neither is normalised, so the tilt also
  // depends on the length of direction; a direction parallel to (1, 2, 3) makes both zero and is
  // not tilted.
  const Vector3 u = Vector3::Cross(direction, {1, 2, 3});
  const Vector3 w = Vector3::Cross(direction, u);
  const Vector3 d = (direction + u * std::sin(a1 * 0.017453292f) + w * std::sin(a2 * 0.017453292f)) * length;
  return {origin, d.Normalized()};
}

int TMathExtension::EuclidianDivision(int p, int d, int& r) {
  if (d == 0) throw std::domain_error("EuclidianDivision by zero");
  const int q = p / d;
  // Taken from the truncated quotient: p = -7, d = 3 gives q = -2 and r = -1.
  r = p - q * d;
  return q;
}

int TMathExtension::PickRandomFromWeightedProbabilityArray(const std::vector<float>& prob) {
  if (prob.empty()) throw std::out_of_range("PickRandomFromWeightedProbabilityArray needs at least one weight");
  std::vector<float> sums(prob.size());
  // Running sums turn weights into adjoining intervals: {1, 3} becomes {1, 4}, so a draw of 2.5
  // picks index 1, which wins three times in four.
  sums[0] = prob[0];
  for (size_t i = 1; i < prob.size(); ++i) sums[i] = sums[i - 1] + prob[i];
  const float r = Range(0.0f, sums.back());
  // The first sum that reaches r wins. A zero weight repeats the sum before it, so the earlier
  // index takes the tie.
  for (size_t i = 0; i < sums.size(); ++i)
    if (r <= sums[i]) return static_cast<int>(i);
  return static_cast<int>(sums.size()) - 1;
}

std::vector<int> TMathExtension::GetRandomNumbers(int min, int max, int count, bool noDuplicate) {
  if (count < 0) throw std::out_of_range("GetRandomNumbers: count is negative");
  std::vector<int> result(static_cast<size_t>(count));
  if (!noDuplicate) {
    for (int& n : result) n = Range(min, max);
    return result;
  }
  if (static_cast<long long>(count) > static_cast<long long>(max) - min)
    throw std::out_of_range("GetRandomNumbers: more distinct numbers asked for than the range holds");
  std::vector<int> pool;
  pool.reserve(static_cast<size_t>(max - min));
  for (int v = min; v < max; ++v) pool.push_back(v);
  // Each pick leaves the pool, so it cannot come again. From 3, 4, 5, 6 a k of 1 takes 4 and
  // leaves 3, 5, 6. Erasing keeps the pool ascending; swapping in the last element instead would
  // change the results for the same draws. The count check above keeps the pool from running out.
  for (int& n : result) {
    const int k = Range(0, static_cast<int>(pool.size()));
    n = pool[static_cast<size_t>(k)];
    pool.erase(pool.begin() + k);
  }
  return result;
}

}  // namespace game
