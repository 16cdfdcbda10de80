// Touch steering: placing and hiding the pusher, and the drag switch.
#include "game/level/destroy_movement.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/data/reflection.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/colony/mushroom.h"
#include "game/level/input_plane.h"
#include "game/level/mushroom_lookup.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

// Turns touch events into the place and visibility of a pusher body and into a shared drag value.
// Enabling subscribes three handlers, which do nothing until the first run has set ready_. Touch
// down and held touches are cast onto the input plane, and a hit moves the pusher there; only the
// touch down also shows it and writes activeDrag. A release hides it and writes passiveDrag.
void DestroyMovement::Describe(engine::TypeBuilder<DestroyMovement>& type) {
  type.Field("bodyPusher", &DestroyMovement::bodyPusher)
      .Field("mask", &DestroyMovement::mask)
      .Field("passiveDrag", &DestroyMovement::passiveDrag)
      .Field("activeDrag", &DestroyMovement::activeDrag)
      .Field("drag", &DestroyMovement::drag);
}

void DestroyMovement::OnEnabled() {
  // These lambdas capture `this`, so they must not outlast the component; OnDisabled drops all
  // three at once.
  touches_.Add(&TouchManager::OnTouchDown, [this](Vector2 c, Vector2 p) { OnDown(c, p); });
  touches_.Add(&TouchManager::OnTouchHeld, [this](Vector2 c, Vector2 p) { OnHeld(c, p); });
  touches_.Add(&TouchManager::OnTouchUp, [this](Vector2 c, Vector2 p) { OnUp(c, p); });
}

void DestroyMovement::OnDisabled() { touches_.RemoveAll(); }

void DestroyMovement::OnFirstRun() {
  cam = engine::Camera::Main(GetWorld());
  // Only a warning, because OnInputPlane passes `cam` by reference to a test that looks for the
  // camera again.
  if (!cam) engine::Log::Warning("DestroyMovement on '" + Owner().Path() + "': no main camera yet; touches miss the plane until there is one");
  if (!bodyPusher) throw std::logic_error("bodyPusher is not set");
  desiredPosition = bodyPusher->transform().Position();
  SetDrag(passiveDrag);  // throws when `drag` leads nowhere
  // Set last, so a throw above leaves it false and the handlers keep returning early.
  ready_ = true;
}

bool DestroyMovement::OnInputPlane(Vector2 touchPos, Vector3& hitpos) {
  return HitsInputPlane(cam, Owner(), mask, touchPos, hitpos);
}

void DestroyMovement::OnDown(Vector2 curr, Vector2 /*prev*/) {
  Vector3 hit;
  if (!ready_ || !bodyPusher || !OnInputPlane(curr, hit)) return;
  // The body is placed while still hidden, so it does not appear where the previous touch left it.
  PlacePusher(hit);
  bodyPusher->Owner().SetActive(true);
  SetDrag(activeDrag);
}

void DestroyMovement::OnHeld(Vector2 curr, Vector2 /*prev*/) {
  Vector3 hit;
  // A miss leaves the pusher at its last hit. A touch that began off the plane and slides onto it
  // moves the pusher but does not show it.
  if (!ready_ || !bodyPusher || !OnInputPlane(curr, hit)) return;
  PlacePusher(hit);
}

void DestroyMovement::OnUp(Vector2 /*curr*/, Vector2 /*prev*/) {
  // There is no plane test here, so a finger lifted off the plane still ends the push.
  if (!ready_ || !bodyPusher) return;
  bodyPusher->Owner().SetActive(false);
  SetDrag(passiveDrag);
}

void DestroyMovement::PlacePusher(Vector3 at) {
  touchDownPosition = at;
  desiredPosition = at;
  bodyPusher->transform().SetPosition(at);
}

void DestroyMovement::SetDrag(float value) {
  // Written before the colony is told, since ApplyDrag takes no value and must find the new one in
  // place.
  drag.SetValue(value);
  if (Mushroom* colony = FindMushroom(GetWorld(), mushroom)) colony->ApplyDrag();
}

}  // namespace game
