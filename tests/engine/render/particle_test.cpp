// Particle counts over time: rate, bursts, lifetimes, stopping, the cap, children; no drawing needed.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine::testing {
namespace {

// Runs particle systems through whole world frames of a fixed length and compares particle counts
// with sums worked out by hand. Each test takes a system with known defaults, changes the settings
// it cares about, runs some seconds and reads the count or whether the system is still emitting or
// alive. Emitting and alive are separate: a stopped system stays alive until its last particle
// dies.
constexpr float kFrame = 0.05f;

class ParticleTest : public ::testing::Test {
 protected:
  Clock clock;
  World world{clock};

  // The defaults settle at 10 particles, a rate of 10 a second times a lifetime of 1 s.
  ParticleSystem* Make(const char* name, SceneObject* parent = nullptr) {
    auto* system = world.CreateObject(name, parent)->AddComponent<ParticleSystem>();
    system->startLifetime = 1;
    system->rateOverTime = 10;
    system->duration = 2;
    return system;
  }
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest frame, so a quotient just under 10 doesn't lose a frame
    // when cut to an int.
    for (int i = 0, n = int(seconds / kFrame + 0.5f); i < n; ++i) world.RunFrame(kFrame);
  }
};

TEST_F(ParticleTest, RateFillsUpToWhatTheLifetimeAllows) {
  ParticleSystem* system = Make("Sparks");
  EXPECT_TRUE(system->IsEmitting());  // plays when enabled
  Run(0.5f);
  EXPECT_EQ(system->ParticleCount(), 5);
  Run(1.5f);
  EXPECT_EQ(system->ParticleCount(), 10);  // ten a second, each lives one second
  Run(3);
  EXPECT_EQ(system->ParticleCount(), 10);  // looping keeps going
}

TEST_F(ParticleTest, BurstsFireEachCycleAndStopLetsParticlesFinish) {
  ParticleSystem* system = Make("Puff");
  system->rateOverTime = 0;
  system->duration = 1;
  system->bursts = {{0, 7}, {0.5f, 3}};
  // Make already started the system, so it is restarted to play its cycle from the beginning with
  // these bursts.
  system->Stop();
  system->Play();
  Run(0.1f);
  EXPECT_EQ(system->ParticleCount(), 7);
  // At t = 0.6 the 3 from the burst at 0.5 join the 7 still living.
  Run(0.5f);
  EXPECT_EQ(system->ParticleCount(), 10);
  Run(0.5f);  // t = 1.1: the first burst's particles died as the next cycle's burst fired
  EXPECT_EQ(system->ParticleCount(), 10);

  system->Stop();
  EXPECT_TRUE(system->IsAlive());
  Run(1.05f);
  EXPECT_EQ(system->ParticleCount(), 0);
  EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleTest, OneShotSystemEndsAfterItsDuration) {
  ParticleSystem* system = Make("Splash");
  system->looping = false;
  system->duration = 0.475f;  // ends in the tenth frame
  system->rateOverTime = 20;
  Run(0.5f);
  EXPECT_FALSE(system->IsEmitting());
  // One particle per frame (20 * 0.05) for ten frames; the frame in which the duration runs out
  // still emits.
  EXPECT_EQ(system->ParticleCount(), 10);
  Run(1);
  EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleTest, MaxParticlesCapsTheCount) {
  ParticleSystem* system = Make("Cap");
  system->maxParticles = 4;
  system->Emit(10);
  EXPECT_EQ(system->ParticleCount(), 4);
}

TEST_F(ParticleTest, ChildrenPlayAndStopWithTheParent) {
  ParticleSystem* parent = Make("Parent");
  ParticleSystem* child = Make("Child", &parent->Owner());
  parent->Stop();
  EXPECT_FALSE(child->IsEmitting());
  Run(1.05f);
  EXPECT_FALSE(parent->IsAlive());

  // Passing false leaves relatives alone, so here the child plays while its parent stays stopped.
  child->Play(false);
  EXPECT_TRUE(parent->IsAlive());         // through its child
  EXPECT_FALSE(parent->IsAlive(false));
  child->Stop(false);
  parent->Play();
  EXPECT_TRUE(child->IsEmitting());
}

TEST_F(ParticleTest, GravityAndDeactivationClearTheParticles) {
  ParticleSystem* system = Make("Drops");
  system->rateOverTime = 0;
  system->startSpeed = 0;
  system->gravityModifier = 1;
  system->Emit(3);
  Run(0.5f);
  ASSERT_EQ(system->ParticleCount(), 3);
  for (const ParticleSystem::Particle& p : system->Particles()) {
    // Exact motion falls 1.23 and ten steps that update velocity first fall 1.35; both fit between
    // the bounds.
    EXPECT_LT(p.position.y, -1.2f);  // about g t² / 2 down
    EXPECT_GT(p.position.y, -1.5f);
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
  }
  // Unlike Stop, deactivating drops living particles at once, with no frame in between.
  system->Owner().SetActive(false);
  EXPECT_EQ(system->ParticleCount(), 0);
  EXPECT_FALSE(system->IsAlive());
}

}  // namespace
}  // namespace engine::testing
