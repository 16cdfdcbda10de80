// Mouse steering: the press, the held target and the velocity drive.
#include "game/level/pusher.h"

#include <stdexcept>

#include "engine/data/reflection.h"
#include "engine/input/input_state.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/level/input_plane.h"

namespace game {

using engine::MouseButton;
using engine::Vector2;
using engine::Vector3;

// Steers a body with the left mouse button, split between two callbacks. OnFrame reads the button
// and pointer and keeps desiredPosition on the input plane; OnPhysicsStep turns the remaining
// distance into a velocity. They are joined by inputDownOnSphere, which a press that hits the
// plane sets and a release clears.
void Pusher::Describe(engine::TypeBuilder<Pusher>& type) {
  type.Field("bodyPusher", &Pusher::bodyPusher)
      .Field("mask", &Pusher::mask)
      .Field("velocityMutliplier", &Pusher::velocityMutliplier);
}

void Pusher::OnFirstRun() {
  cam = engine::Camera::Main(GetWorld());
  if (!bodyPusher) throw std::logic_error("bodyPusher is not set");
  desiredPosition = bodyPusher->transform().Position();
  ready_ = true;
}

bool Pusher::OnInputPlane(Vector2 touchPos, Vector3& hitpos) {
  return HitsInputPlane(cam, Owner(), mask, touchPos, hitpos);
}

void Pusher::OnFrame() {
  if (!ready_ || !bodyPusher) return;
  const engine::InputState& input = engine::GameInput();
  const Vector2 pointer = input.MousePosition();
  Vector3 hit;
  if (input.ButtonWentDown(MouseButton::Left) && OnInputPlane(pointer, hit)) {
    inputDownOnSphere = true;
    bodyPusher->Owner().SetActive(true);
    bodyPusher->MovePosition({hit.x, hit.y});
    touchDownPosition = hit;
    desiredPosition = hit;
  }
  // While the pointer is off the plane the last target stands, and the body keeps heading for it.
  if (input.ButtonHeld(MouseButton::Left) && inputDownOnSphere && OnInputPlane(pointer, hit)) {
    touchDownPosition = hit;
    desiredPosition = hit;
  }
  // Handled after the press, so a press and release seen in the same frame leave the pusher
  // hidden.
  if (input.ButtonWentUp(MouseButton::Left)) {
    inputDownOnSphere = false;
    bodyPusher->Owner().SetActive(false);
  }
}

void Pusher::OnPhysicsStep() {
  if (!inputDownOnSphere || !bodyPusher) return;
  const Vector2 at = bodyPusher->Position();
  // The speed shrinks with the distance and is zero at the target. From (1, 0) to (3, 0) with a
  // multiplier of 5 the velocity is (10, 0).
  bodyPusher->SetVelocity((Vector2{desiredPosition.x, desiredPosition.y} - at) * velocityMutliplier);
}

}  // namespace game
