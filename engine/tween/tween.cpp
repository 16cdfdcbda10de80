// The one-line tween makers: find the World of the target and hand over to its TweenSystem.
#include "engine/tween/tween.h"

#include "engine/core/log.h"

namespace engine::Tween {
namespace {

// Picks the World a tween should run in and forwards each maker to that World's TweenSystem.
// Transform makers take a reference and go straight to the target's World. Accessor makers come
// through SystemFor, where a null result means the error is already logged, so they just return an
// empty handle.
TweenSystem* SystemFor(Object* owner) {
  World* world = World::Current();
  // dynamic_cast turns a null owner into null, so no owner, like an owner that is neither scene
  // object nor component, keeps World::Current().
  if (auto* object = dynamic_cast<SceneObject*>(owner)) world = &object->GetWorld();
  else if (auto* component = dynamic_cast<Component*>(owner)) world = &component->GetWorld();
  if (!world) {
    Log::Error("Tween: there is no World to run the tween in; make a World before tweening");
    return nullptr;
  }
  return &world->GetSystem<TweenSystem>();
}

}  // namespace

TweenHandle Move(SceneObject& target, Vector3 to, float duration) {
  return target.GetWorld().GetSystem<TweenSystem>().Move(target, to, duration);
}

TweenHandle MoveLocal(SceneObject& target, Vector3 to, float duration) {
  return target.GetWorld().GetSystem<TweenSystem>().MoveLocal(target, to, duration);
}

TweenHandle Scale(SceneObject& target, Vector3 to, float duration) {
  return target.GetWorld().GetSystem<TweenSystem>().Scale(target, to, duration);
}

TweenHandle MoveScreen(Object* owner, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to,
                       float duration) {
  TweenSystem* system = SystemFor(owner);
  // The accessors are moved only when a system exists; the empty handle has system id 0, which
  // FromId never resolves.
  return system ? system->MoveScreen(owner, std::move(get), std::move(set), to, duration) : TweenHandle{};
}

TweenHandle Color(Object* owner, std::function<engine::Color()> get, std::function<void(engine::Color)> set,
                  engine::Color to, float duration) {
  TweenSystem* system = SystemFor(owner);
  return system ? system->Color(owner, std::move(get), std::move(set), to, duration) : TweenHandle{};
}

TweenHandle Float(Object* owner, std::function<float()> get, std::function<void(float)> set, float to,
                  float duration) {
  TweenSystem* system = SystemFor(owner);
  return system ? system->Float(owner, std::move(get), std::move(set), to, duration) : TweenHandle{};
}

TweenHandle Float(float from, float to, float duration, std::function<void(float)> onUpdate, Object* owner) {
  TweenSystem* system = SystemFor(owner);
  // This form passes its start value along, so it needs no getter, and the owner may be null.
  return system ? system->Float(from, to, duration, std::move(onUpdate), owner) : TweenHandle{};
}

}  // namespace engine::Tween
