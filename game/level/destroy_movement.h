// The touch steering: a finger on the input plane places the pusher body under it, and the colony's
// drag is raised while the finger is down.
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/physics2d/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/foundation/references.h"
#include "game/level/touch_subscription.h"

namespace engine {
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class Mushroom;

/// - Sits on the input plane object, whose collider must be on a layer in `mask`.
/// - Touch handlers are on the touch manager while enabled; the input switch only steps the manager
///   while input is on, so a release that happens while it is off is never heard (the pusher stays
///   shown and the drag active until the next release that is).
/// - First run: takes the main camera, remembers the pusher's place, writes the passive drag and has
///   the colony apply it. Without `bodyPusher`, or with a `drag` that leads nowhere, the first run
///   fails with the reason in the log and the touches do nothing.
/// - The pusher is placed exactly under the finger, never smoothed: it shoves cells only through its
///   collider.
class DestroyMovement : public engine::Component {
 public:
  engine::Handle<engine::RigidBody> bodyPusher;
  int mask = 0;  ///< layer bits the touch ray tests
  float passiveDrag = 1;
  float activeDrag = 10;
  FloatReference drag;  ///< the shared value the colony's bodyDrag reads

  engine::Handle<engine::Camera> cam;
  engine::Vector3 touchDownPosition{};
  engine::Vector3 desiredPosition{};
  engine::Handle<Mushroom> mushroom;

  void OnDown(engine::Vector2 curr, engine::Vector2 prev);
  void OnHeld(engine::Vector2 curr, engine::Vector2 prev);
  /// Every release, also one whose touch began off the plane.
  void OnUp(engine::Vector2 curr, engine::Vector2 prev);
  bool OnInputPlane(engine::Vector2 touchPos, engine::Vector3& hitpos);

  [[nodiscard]] std::string_view TypeName() const override { return "DestroyMovement"; }
  static void Describe(engine::TypeBuilder<DestroyMovement>& type);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstRun() override;

 private:
  void PlacePusher(engine::Vector3 at);
  /// Writes the shared drag and has the colony, if there is one, apply it.
  void SetDrag(float value);

  TouchSubscription touches_;
  bool ready_ = false;  // the first run found what it needs
};

}  // namespace game
