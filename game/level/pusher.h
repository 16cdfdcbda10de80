// The mouse steering variant: button 0 on the input plane drives the pusher body towards the pointer
// by its velocity, every physics step.
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/physics2d/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

/// - Sits on the input plane object. Reads the mouse straight from the engine's input: the input
///   switch does not hold it back, and it leaves the colony's drag alone.
/// - A press that starts on the plane shows the pusher and moves it there (a physics move); while
///   the button is held the pointer's point on the plane is the target; any release hides it.
/// - Without `bodyPusher` the first run fails with the reason in the log and the mouse does nothing.
class Pusher : public engine::Component {
 public:
  engine::Handle<engine::RigidBody> bodyPusher;
  int mask = 0;  ///< layer bits the pointer ray tests
  float velocityMutliplier = 1;  ///< from position error (units) to velocity (units per second)

  engine::Handle<engine::Camera> cam;
  bool inputDownOnSphere = false;
  engine::Vector3 touchDownPosition{};
  engine::Vector3 desiredPosition{};

  bool OnInputPlane(engine::Vector2 touchPos, engine::Vector3& hitpos);

  [[nodiscard]] std::string_view TypeName() const override { return "Pusher"; }
  static void Describe(engine::TypeBuilder<Pusher>& type);

 protected:
  void OnFirstRun() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

 private:
  bool ready_ = false;
};

}  // namespace game
