// A point that follows the colony's centre of mass, for whatever needs to aim at the colony.
#pragma once

#include <string_view>

#include "engine/physics2d/rigid_body.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

/// Every physics step: sits at `rBodyTarget`'s centre of mass while that body lives; otherwise looks
/// for the scene's first colony and takes the body of its first child (the main group's container),
/// moving from the next step on. Without a colony it stays put and keeps looking.
class MushroomFocus : public engine::Component {
 public:
  engine::Handle<engine::RigidBody> rBodyTarget;

  [[nodiscard]] std::string_view TypeName() const override { return "MushroomFocus"; }
  static void Describe(engine::TypeBuilder<MushroomFocus>& type);

 protected:
  void OnPhysicsStep() override;
};

}  // namespace game
