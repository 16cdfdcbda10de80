// Random helpers: their order of draws on the global source, bounds, and the edge cases callers rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/random.h"
#include "game/foundation/t_math_extension.h"

namespace game {
namespace {

using engine::Random::Range;
using engine::Vector2;
using engine::Vector3;

// Ties the random helpers to the global random source: a case seeds it, calls a helper, reseeds,
// and repeats the draws by hand. Equal results confirm the formula as well as the number and order
// of draws, so an extra draw in a helper breaks the comparison. Reseed must come right before the
// handmade draws, with no other draw in between. The remaining cases check bounds, errors and
// frequencies that don't need the exact sequence.
class RandomHelpers : public ::testing::Test {
 protected:
  void SetUp() override { engine::Random::Seed(1234); }
  void Reseed() { engine::Random::Seed(1234); }
};

TEST_F(RandomHelpers, VectorsDrawXThenYThenZ) {
  const Vector3 v = TMathExtension::RandomVector3({1, 2, 3});
  Reseed();
  // Declarators are evaluated from left to right, so x, y and z take the first three draws in that
  // order. Written as arguments of one constructor call in parentheses, their order would be
  // unspecified.
  const float x = Range(-1.0f, 1.0f), y = Range(-2.0f, 2.0f), z = Range(-3.0f, 3.0f);
  EXPECT_EQ(v, Vector3(x, y, z));

  Reseed();
  const Vector3 flat = TMathExtension::RandomVector2({4, 5});
  Reseed();
  const float fx = Range(-4.0f, 4.0f), fy = Range(-5.0f, 5.0f);
  EXPECT_EQ(flat, Vector3(fx, fy, 0));
}

TEST_F(RandomHelpers, QuaternionAndRayFollowTheirDraws) {
  const engine::Quaternion q = TMathExtension::RandomQuaternion();
  Reseed();
  // Three draws from -1 to 1 are scaled to angles from -180 to 180 degrees.
  const float a = Range(-1.0f, 1.0f), b = Range(-1.0f, 1.0f), c = Range(-1.0f, 1.0f);
  EXPECT_EQ(q, engine::Quaternion::Euler(a * 180, b * 180, c * 180));

  Reseed();
  const Ray ray = TMathExtension::RandomRay({1, 1, 1}, {0, 0, 1}, {-10, 10}, -2);
  Reseed();
  const float a1 = Range(-10.0f, 10.0f), a2 = Range(-10.0f, 10.0f);
  // With these inputs u is (-2, 1, 0) and w is (-1, -2, 0): two axes across the ray, both of
  // length √5 and not 1. An angle of 10 degrees thus shifts the direction by about 0.39 and not
  // 0.17.
  const Vector3 u = Vector3::Cross({0, 0, 1}, {1, 2, 3});
  const Vector3 w = Vector3::Cross({0, 0, 1}, u);
  // The small factor turns degrees into radians. Normalising removes the size of the length, so of
  // -2 just the sign is left in the result.
  const Vector3 d = (Vector3(0, 0, 1) + u * std::sin(a1 * 0.017453292f) + w * std::sin(a2 * 0.017453292f)) * -2.0f;
  EXPECT_EQ(ray.origin, Vector3(1, 1, 1));
  EXPECT_NEAR((ray.direction - d.Normalized()).Length(), 0, 1e-6);
  EXPECT_NEAR(ray.direction.Length(), 1, 1e-6);
  EXPECT_LT(ray.direction.z, 0);  // a negative length turns the ray around
}

TEST_F(RandomHelpers, EuclidianDivisionTruncatesTowardsZero) {
  int r = 0;
  // The remainder takes the sign of the dividend: -7 = -2 * 3 - 1. A division that keeps
  // remainders positive would give -3 and 2 instead.
  EXPECT_EQ(TMathExtension::EuclidianDivision(-7, 3, r), -2);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(TMathExtension::EuclidianDivision(125, 60, r), 2);
  EXPECT_EQ(r, 5);
  EXPECT_THROW(TMathExtension::EuclidianDivision(1, 0, r), std::domain_error);
}

TEST_F(RandomHelpers, WeightedPicksHonourTheirEdgeCases) {
  for (int i = 0; i < 200; ++i) {
    // With no weight to go by, the pick falls back to index 0; an empty list has no index to
    // return and throws below.
    EXPECT_EQ(TMathExtension::PickRandomFromWeightedProbabilityArray({0, 0, 0}), 0);
    EXPECT_EQ(TMathExtension::PickRandomFromWeightedProbabilityArray({1}), 0);
    EXPECT_NE(TMathExtension::PickRandomFromWeightedProbabilityArray({1, 0, 2}), 1);
  }
  EXPECT_THROW(TMathExtension::PickRandomFromWeightedProbabilityArray({}), std::out_of_range);

  std::vector<WeightedValue<std::string>> names = {{"never", 0}, {"rare", 1}, {"often", 9}};
  EXPECT_EQ(WeightedValue<std::string>::GetWeights(names), (std::vector<float>{0, 1, 9}));
  int often = 0;
  for (int i = 0; i < 1000; ++i) {
    const std::string pick = TMathExtension::PickRandomFromWeightedProbabilityArray(names);
    ASSERT_NE(pick, "never");
    often += pick == "often";
  }
  // The expected count is 1000 * 9 / 10 = 900 with a standard deviation of about 9.5, so the
  // limits lie more than five deviations away.
  EXPECT_GT(often, 850);
  EXPECT_LT(often, 950);
}

TEST_F(RandomHelpers, RandomNumbersWithoutDuplicatesAreAPermutationOfTheRange) {
  // The upper bound is excluded, so 0 to 5 offers five numbers, and asking for all five must give
  // each of them once.
  std::vector<int> all = TMathExtension::GetRandomNumbers(0, 5, 5, true);
  std::vector<int> sorted = all;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));

  // The pool walk: each entry draws an index into what is left of the ascending pool.
  Reseed();
  const std::vector<int> three = TMathExtension::GetRandomNumbers(10, 14, 3, true);
  Reseed();
  std::vector<int> pool = {10, 11, 12, 13}, expected;
  for (int i = 0; i < 3; ++i) {
    const int k = Range(0, static_cast<int>(pool.size()));
    expected.push_back(pool[static_cast<size_t>(k)]);
    // Erasing keeps the rest in ascending order. Filling the gap with the last entry would be
    // quicker but would change which numbers the later draws pick.
    pool.erase(pool.begin() + k);
  }
  EXPECT_EQ(three, expected);

  const std::vector<int> repeats = TMathExtension::GetRandomNumbers(0, 5, 3, false);
  ASSERT_EQ(repeats.size(), 3u);
  for (int n : repeats) EXPECT_TRUE(n >= 0 && n < 5);
  EXPECT_THROW(TMathExtension::GetRandomNumbers(0, 5, 6, true), std::out_of_range);
}

}  // namespace
}  // namespace game
