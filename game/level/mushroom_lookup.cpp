// Finding the colony for the level's objects.
#include "game/level/mushroom_lookup.h"

#include "engine/scene/world.h"
#include "game/colony/mushroom.h"

namespace game {

Mushroom* FindMushroom(engine::World& world, engine::Handle<Mushroom>& stored) {
  if (!stored) stored = world.FindObjectOfType<Mushroom>();
  return stored.Get();
}

}  // namespace game
