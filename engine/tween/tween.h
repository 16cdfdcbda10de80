// Making tweens in one line: Tween::Move(cell, place, 0.8f).SetEase(Ease::OutCubic).OnComplete(...).
#pragma once

#include <functional>

#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_system.h"

namespace engine::Tween {

/// Transform tweens run in the target's World and die with the target.
TweenHandle Move(SceneObject& target, Vector3 to, float duration);
TweenHandle MoveLocal(SceneObject& target, Vector3 to, float duration);
TweenHandle Scale(SceneObject& target, Vector3 to, float duration);

/// Accessor tweens die with `owner` and run in its World (a component's or scene object's); an owner
/// that lives outside the scene (a shared material), or none, uses World::Current(). Without any
/// World they log an error and return an inactive handle.
TweenHandle MoveScreen(Object* owner, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to,
                       float duration);
TweenHandle Color(Object* owner, std::function<engine::Color()> get, std::function<void(engine::Color)> set,
                  engine::Color to, float duration);
TweenHandle Float(Object* owner, std::function<float()> get, std::function<void(float)> set, float to,
                  float duration);
TweenHandle Float(float from, float to, float duration, std::function<void(float)> onUpdate,
                  Object* owner = nullptr);

}  // namespace engine::Tween
