// One ray cast against the plane physics per touch event.
#include "game/level/input_plane.h"

#include "engine/physics2d/physics2d.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace game {

// Casts one ray from the camera through a screen point and accepts only a hit on the plane's own
// object. Another collider on a masked layer in front of the plane therefore makes the answer
// false.
bool HitsInputPlane(engine::Handle<engine::Camera>& cam, const engine::SceneObject& plane, int mask,
                    engine::Vector2 screenPoint, engine::Vector3& hitpos) {
  hitpos = {0, 0, 0};
  engine::World& world = plane.GetWorld();
  // `cam` is the caller's handle, so a camera found here is kept for later touches.
  if (!cam) cam = engine::Camera::Main(world);
  if (!cam) return false;
  engine::RaycastHit hit;
  const engine::Ray ray = cam->ScreenPointToRay(screenPoint);
  if (!engine::PhysicsWorld::For(world).Raycast(ray, kInputRayLength, static_cast<engine::LayerMask>(mask), hit))
    return false;
  if (!hit.collider || &hit.collider->Owner() != &plane) return false;
  hitpos = hit.point;
  return true;
}

}  // namespace game
