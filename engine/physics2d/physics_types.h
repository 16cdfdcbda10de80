// Small value types of the plane physics: layer masks, query options, force modes, hits and contacts.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class Collider;
class RigidBody;

/// One bit per layer, layer 0 in bit 0.
using LayerMask = uint32_t;
inline constexpr LayerMask kEveryLayer = 0xFFFFFFFFu;
[[nodiscard]] constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

/// Whether a query reports trigger colliders.
enum class QueryTriggers : uint8_t { Include, Ignore };

/// How AddForce reads its value: a force over this one physics step, an impulse (mass times velocity),
/// or a change of velocity whatever the mass.
enum class ForceMode : uint8_t { Force, Impulse, VelocityChange };

struct RaycastHit {
  Collider* collider = nullptr;
  RigidBody* body = nullptr;  ///< null for a static collider
  Vector3 point{};            ///< z is the plane of the collider hit
  Vector2 normal{};
  float distance = 0;         ///< along the ray, in world units
};

struct ContactPoint {
  Vector2 point{};
  Vector2 normal{};  ///< from the collider hearing the callback towards the other one
  float separation = 0;
};

/// What OnCollisionBegan/Ended hear; seen from the component's own collider.
struct Collision {
  Collider* collider = nullptr;     ///< the other collider
  Collider* ownCollider = nullptr;  ///< the collider on (or under) the object hearing it
  RigidBody* body = nullptr;        ///< the other collider's body; null when it is static
  Vector2 relativeVelocity{};       ///< the other's velocity minus our own, when the contact began
  int contactCount = 0;             ///< 0 for an ended collision
  ContactPoint contacts[2]{};
};

}  // namespace engine
