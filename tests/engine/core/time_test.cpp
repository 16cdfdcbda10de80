// The game clock: scaling, freezing and the physics step view of time.
#include "engine/core/time.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Drives clocks by hand with made-up frame lengths, so no test waits for real time. BeginFrame
// adds each length to the unscaled total and its scaled form to game time. Between
// BeginPhysicsStep and EndPhysicsStep the same getters answer with the fixed step and fixed time
// instead.
TEST(Clock, ScalesFreezesAndCountsFrames) {
  Clock clock;
  EXPECT_FLOAT_EQ(clock.fixedDeltaTime(), 0.02f);
  clock.BeginFrame(0.1f);
  clock.SetTimeScale(0.5f);
  clock.BeginFrame(0.1f);
  EXPECT_FLOAT_EQ(clock.deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(clock.unscaledDeltaTime(), 0.1f);
  // The first frame ran at full scale and the second at half: 0.1 + 0.05.
  EXPECT_NEAR(clock.time(), 0.15, 1e-6);
  clock.SetTimeScale(0);
  clock.BeginFrame(0.1f);
  EXPECT_EQ(clock.deltaTime(), 0.0f);
  EXPECT_NEAR(clock.time(), 0.15, 1e-6);
  EXPECT_NEAR(clock.unscaledTime(), 0.3, 1e-6);
  EXPECT_EQ(clock.frameCount(), 3u);
  clock.SetTimeScale(-2);
  // A negative scale is held at 0, so game time cannot run backwards.
  EXPECT_EQ(clock.timeScale(), 0.0f);
  clock.BeginFrame(-1);  // a clock going backwards counts as no time
  EXPECT_NEAR(clock.unscaledTime(), 0.3, 1e-6);
  EXPECT_GE(clock.realtimeSinceStartup(), 0.0);
}

TEST(Clock, PhysicsStepReadsFixedTime) {
  Clock clock;
  clock.SetFixedDeltaTime(0.05f);
  clock.SetFixedDeltaTime(0);  // refused
  EXPECT_FLOAT_EQ(clock.fixedDeltaTime(), 0.05f);
  clock.BeginFrame(1.0f / 60);
  clock.BeginPhysicsStep();
  EXPECT_TRUE(clock.InPhysicsStep());
  EXPECT_FLOAT_EQ(clock.deltaTime(), 0.05f);
  EXPECT_NEAR(clock.time(), 0.05, 1e-7);
  clock.EndPhysicsStep();
  EXPECT_FALSE(clock.InPhysicsStep());
  // Ending the step brings back the frame's own delta; the step did not overwrite it.
  EXPECT_FLOAT_EQ(clock.deltaTime(), 1.0f / 60);
  EXPECT_NEAR(clock.fixedTime(), 0.05, 1e-7);
  clock.Reset();
  EXPECT_EQ(clock.frameCount(), 0u);
  EXPECT_EQ(clock.fixedTime(), 0.0);
  // Reset clears the counters and times but keeps the configured step.
  EXPECT_FLOAT_EQ(clock.fixedDeltaTime(), 0.05f);
}

}  // namespace
}  // namespace engine
