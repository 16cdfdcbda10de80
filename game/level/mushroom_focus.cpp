// Following the colony's main body.
#include "game/level/mushroom_focus.h"

#include "engine/data/reflection.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/colony/mushroom.h"

namespace game {

// Moves its own object onto the centre of mass of a followed body, once per physics step. A step
// that finds the handle empty is spent on looking for a new body instead.
void MushroomFocus::Describe(engine::TypeBuilder<MushroomFocus>& type) {
  type.Field("rBodyTarget", &MushroomFocus::rBodyTarget);
}

void MushroomFocus::OnPhysicsStep() {
  if (engine::RigidBody* body = rBodyTarget.Get()) {
    transform().SetPosition(body->transform().TransformPoint(body->CenterOfMass()));
    return;
  }
  const Mushroom* colony = GetWorld().FindObjectOfType<Mushroom>();
  if (!colony || colony->Owner().ChildCount() == 0) return;
  // If the first child has no body, the handle stays empty and the next step searches again.
  rBodyTarget = colony->Owner().Child(0)->GetComponent<engine::RigidBody>();
}

}  // namespace game
