// The test both pushers make: does the ray from the camera through a screen point first meet the
// input plane, the collider on the pusher component's own object?
#pragma once

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/scene/handle.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

/// How far the touch ray reaches, in world units.
inline constexpr float kInputRayLength = 500;

/// `hitpos` is (0, 0, 0) unless the first collider on `mask` that the ray from `cam` through
/// `screenPoint` (pixels) meets belongs to `plane`; then it is that point and the answer is true.
/// An empty `cam` is looked up again as the main camera; with none the answer is false.
bool HitsInputPlane(engine::Handle<engine::Camera>& cam, const engine::SceneObject& plane, int mask,
                    engine::Vector2 screenPoint, engine::Vector3& hitpos);

}  // namespace game
