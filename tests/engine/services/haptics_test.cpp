// Local haptics: every pulse is recorded with whether haptics were prepared; no device is needed.
#include <gtest/gtest.h>

#include "engine/services/haptics.h"

namespace engine {
namespace {

TEST(LocalHaptics, PulsesAreRecordedWithTheirPreparedState) {
  LocalHaptics haptics;
  haptics.LightImpact();
  haptics.Prepare();
  haptics.Prepare();  // twice is harmless
  EXPECT_TRUE(haptics.IsPrepared());
  haptics.LightImpact();
  haptics.Release();
  EXPECT_FALSE(haptics.IsPrepared());
  EXPECT_FALSE(haptics.HasDevice());

  const auto pulses = haptics.Pulses();
  ASSERT_EQ(pulses.size(), 2u);
  EXPECT_FALSE(pulses[0].prepared);
  EXPECT_TRUE(pulses[1].prepared);
  EXPECT_FALSE(pulses[0].rumbled);
  EXPECT_EQ(haptics.PulseCount(), 2u);
}

TEST(LocalHaptics, TheRecordIsBoundedButTheCountIsNot) {
  LocalHaptics haptics;
  for (size_t i = 0; i < LocalHaptics::kMemoryLimit + 10; ++i) haptics.LightImpact();
  EXPECT_EQ(haptics.Pulses().size(), LocalHaptics::kMemoryLimit);
  EXPECT_EQ(haptics.PulseCount(), LocalHaptics::kMemoryLimit + 10);
}

}  // namespace
}  // namespace engine
