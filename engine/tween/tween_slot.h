// One pooled tween as the system keeps it (private to engine/tween).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/curve.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween_system.h"

namespace engine {

enum class TweenTarget : uint8_t { Position, LocalPosition, LocalScale, Accessor };
enum class TweenValue : uint8_t { Float, Vector2, Vector3, Color };

struct TweenSystem::Slot {
  uint32_t generation = 1;
  bool live = false;
  bool started = false;  // the start value has been taken (or given with From)
  bool hasFrom = false;
  bool useCurve = false;
  int calling = 0;  // user code of this slot is running: keep it out of the pool until it returns
  TweenTarget target = TweenTarget::Accessor;
  TweenValue value = TweenValue::Float;
  TweenClock clock = TweenClock::Frame;
  Ease ease = Ease::Linear;
  bool hasOwner = false;
  ObjectId owner;
  Vector4 from, to;
  double startTime = 0;  // on the tween's own clock
  float delay = 0;
  float duration = 0;
  Curve curve;
  std::function<Vector4()> get;  // accessor targets; empty for a plain from-to value
  std::function<void(Vector4)> set;
  std::vector<std::function<void()>> onComplete;
};

}  // namespace engine
