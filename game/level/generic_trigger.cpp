// Destroying what enters, when asked to.
#include "game/level/generic_trigger.h"

#include "engine/data/reflection.h"
#include "engine/physics2d/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace game {

// Destroys the scene object that owns an entering collider, not just the collider, when
// DestroyOnEnter is set. Describe builds on the fields of ActionTrigger and adds that switch.
void GenericTrigger::Describe(engine::TypeBuilder<GenericTrigger>& type) {
  type.Base<ActionTrigger>().Field("DestroyOnEnter", &GenericTrigger::DestroyOnEnter);
}

void GenericTrigger::ActionOnEnter(engine::Collider& other) {
  if (DestroyOnEnter) GetWorld().Destroy(&other.Owner());
}

}  // namespace game
