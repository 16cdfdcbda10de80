// Cost of stepping tweens: nanoseconds per active tween per frame for 2 000 of them, and allocations
// per frame once they run (moves, scales, accessor colours and plain floats, a quarter each).
#include <cstdio>
#include <vector>

#include "bench/support/bench_support.h"
#include "engine/core/time.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"

namespace {

struct Tinted {
  engine::Color color = engine::Color::White();
  float alpha = 1;
};

}  // namespace

int main() {
  using namespace engine;
  constexpr int kTweens = 2000;
  constexpr int kFrames = 600;
  constexpr float kDt = 1.0f / 60.0f;

  Clock clock;
  World world(clock);
  std::vector<SceneObject*> objects;
  for (int i = 0; i < kTweens; ++i) objects.push_back(world.CreateObject("cell"));
  std::vector<Tinted> tints(kTweens);
  world.GetSystem<TweenSystem>();
  world.RunFrame(kDt);

  // The same frames without tweens, to take the World's own cost out.
  const double idle = bench::SecondsFor([&] { for (int f = 0; f < kFrames; ++f) world.RunFrame(kDt); });

  float sink = 0;
  for (int i = 0; i < kTweens; ++i) {
    SceneObject& o = *objects[static_cast<size_t>(i)];
    Tinted& t = tints[static_cast<size_t>(i)];
    const float far = 100.0f + static_cast<float>(i);  // long enough to outlast the measured frames
    switch (i % 4) {
      case 0: Tween::Move(o, {3, 4, 0}, far).SetEase(Ease::OutCubic); break;
      case 1: Tween::Scale(o, {0, 0, 0}, far).SetEase(Ease::InOutBack); break;
      case 2:
        Tween::Color(&o, [&t] { return t.color; }, [&t](Color c) { t.color = c; }, Color::Clear(), far);
        break;
      default: Tween::Float(0, 1, far, [&sink](float v) { sink += v; }, &o).SetEase(Ease::InSine); break;
    }
  }
  world.RunFrame(kDt);  // first steps take the start values

  const long before = static_cast<long>(bench::Allocations());
  const double busy = bench::SecondsFor([&] { for (int f = 0; f < kFrames; ++f) world.RunFrame(kDt); });
  const long allocs = static_cast<long>(bench::Allocations()) - before;

  const int active = world.GetSystem<TweenSystem>().ActiveCount();
  std::printf("tweens: %d\n", active);
  std::printf("tween_ns_per_active_per_frame: %.1f\n", (busy - idle) / kFrames / active * 1e9);
  std::printf("allocs_per_frame: %g\n", static_cast<double>(allocs) / kFrames);
  return active == kTweens && sink > 0 ? 0 : 1;
}
