// The level objects' way to reach the colony: the stored one while it lives, else the scene's first.
#pragma once

#include "engine/scene/handle.h"

namespace engine {
class World;
}  // namespace engine

namespace game {

class Mushroom;

/// `stored` while it is alive; otherwise the first active Mushroom of `world`, which is stored.
/// Null when the scene has none.
Mushroom* FindMushroom(engine::World& world, engine::Handle<Mushroom>& stored);

}  // namespace game
