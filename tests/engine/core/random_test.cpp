// Random bounds, repeatability and the shapes.
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>

namespace engine {
namespace {

TEST(Random, IntRangeExcludesTheUpperBound) {
  RandomStream r(1);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(r.Range(4, 4), 4);
  EXPECT_EQ(r.Range(4, 1), 4);
  EXPECT_EQ(r.Range(7, 8), 7);
  for (int i = 0; i < 100; ++i) {  // the full int span does not overflow
    const int v = r.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(v, INT32_MAX);
  }
}

TEST(Random, FloatRangeIncludesBothBounds) {
  RandomStream r(2);
  bool sawZero = false, sawOne = false;
  // 2^24 + 1 values are equally likely: a few tens of millions of draws see both ends.
  for (int i = 0; i < 60'000'000 && !(sawZero && sawOne); ++i) {
    const float v = r.Value();
    sawZero |= v == 0.0f;
    sawOne |= v == 1.0f;
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawOne);
  for (int i = 0; i < 10000; ++i) {
    const float v = r.Range(-3.0f, 5.0f);
    ASSERT_GE(v, -3.0f);
    ASSERT_LE(v, 5.0f);
    const float w = r.Range(5.0f, -3.0f);
    ASSERT_GE(w, -3.0f);
    ASSERT_LE(w, 5.0f);
  }
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, SameSeedSameSequence) {
  Random::Seed(1234);
  std::vector<float> first;
  for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0.0f, 100.0f) + float(Random::Range(0, 10)));
  Random::Seed(1234);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(first[i], Random::Range(0.0f, 100.0f) + float(Random::Range(0, 10)));
  RandomStream a(RandomStream::kDefaultSeed), b, c(99);
  EXPECT_EQ(a.NextUInt(), b.NextUInt());
  EXPECT_NE(RandomStream(1).NextUInt(), c.NextUInt());
  Random::Seed(RandomStream::kDefaultSeed);
}

TEST(Random, ShapesStayOnOrInside) {
  RandomStream r(3);
  for (int i = 0; i < 2000; ++i) {
    EXPECT_LE(r.InsideUnitCircle().SqrLength(), 1.0f);
    EXPECT_LE(r.InsideUnitSphere().SqrLength(), 1.0f);
    EXPECT_NEAR(r.OnUnitSphere().Length(), 1.0f, 1e-5f);
  }
  // Uniform over the area: about a quarter of the points fall inside radius 0.5.
  int inner = 0;
  for (int i = 0; i < 20000; ++i) inner += r.InsideUnitCircle().Length() < 0.5f;
  EXPECT_NEAR(inner / 20000.0, 0.25, 0.02);
}

}  // namespace
}  // namespace engine
