// A cell built in code as the colony template lays it out, for the colony's and the level's tests.
#pragma once

#include "engine/physics2d/collider.h"
#include "engine/scene/world.h"
#include "game/colony/mushroom_cell.h"

namespace game::testing {

inline constexpr int kCellLayer = 8;
inline constexpr int kCellTriggerLayer = 9;
inline constexpr float kCellRadius = 0.125f;

/// The cell's object carries its trigger (on kCellTriggerLayer), a "Body" child the solid "Player"
/// collider, a "Visuals" child the renderers. Left active; the caller finishes it and deactivates it.
inline MushroomCell* BuildCellTemplate(engine::World& world, engine::SceneObject& parent) {
  engine::SceneObject* cellObject = world.CreateObject("CellTemplate", &parent);
  cellObject->SetLayer(kCellTriggerLayer);
  auto* cell = cellObject->AddComponent<MushroomCell>();
  auto* trigger = cellObject->AddComponent<engine::CircleCollider>();
  trigger->SetTrigger(true);
  trigger->SetRadius(kCellRadius * 1.2f);
  engine::SceneObject* body = world.CreateObject("Body", cellObject);
  body->SetLayer(kCellLayer);
  body->SetTag("Player");
  auto* solid = body->AddComponent<engine::CircleCollider>();
  solid->SetRadius(kCellRadius);
  cell->mainCollider = solid;
  cell->rndContainer = world.CreateObject("Visuals", cellObject);
  return cell;
}

}  // namespace game::testing
