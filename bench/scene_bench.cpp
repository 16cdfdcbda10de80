// Frame cost per component with frame and physics steps, and cost per resumed routine.
#include <cstdio>
#include <vector>

#include "bench/support/bench_support.h"
#include "engine/core/time.h"
#include "engine/scene/world.h"

namespace {

using namespace engine;

class Stepper : public Component {
 public:
  void OnFrame() override { frames += 1; }
  void OnPhysicsStep() override { steps += 1; }
  Routine Wait() {
    for (;;) {
      co_await NextFrame();
      resumed += 1;
    }
  }
  int frames = 0, steps = 0, resumed = 0;
};

}  // namespace

int main() {
  constexpr int kComponents = 10000;
  constexpr int kFrames = 300;
  Clock clock;
  World world(clock);
  std::vector<Stepper*> steppers;
  for (int i = 0; i < kComponents; ++i) steppers.push_back(world.CreateObject("s")->AddComponent<Stepper>());

  // A 1/50 s frame runs exactly one physics step, so each component gets one frame and one physics call.
  const float dt = 0.02f;
  world.RunFrame(dt);
  const double framesSeconds = bench::SecondsFor([&] { for (int f = 0; f < kFrames; ++f) world.RunFrame(dt); });
  const double perComponentNs = framesSeconds / kFrames / kComponents * 1e9;

  const double idleSeconds = bench::SecondsFor([&] { for (int f = 0; f < kFrames; ++f) world.RunFrame(dt); });
  for (Stepper* s : steppers) s->StartRoutine(s->Wait());
  world.RunFrame(dt);
  const double routineSeconds = bench::SecondsFor([&] { for (int f = 0; f < kFrames; ++f) world.RunFrame(dt); });
  const double perRoutineNs = (routineSeconds - idleSeconds) / kFrames / kComponents * 1e9;

  std::printf("components: %d\n", kComponents);
  std::printf("frame_ns_per_component: %.1f\n", perComponentNs);
  std::printf("routines: %d\n", kComponents);
  std::printf("resume_ns_per_routine: %.1f\n", perRoutineNs);
  return steppers.front()->resumed > 0 ? 0 : 1;
}
