// Private to the physics module: the library's world behind PhysicsWorld, and the shape hand-over.
#pragma once

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/math.h"
#include "engine/physics2d/collider.h"
#include "engine/physics2d/physics_world.h"
#include "engine/physics2d/rigid_body.h"
#include "engine/scene/handle.h"

namespace engine {

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
inline Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

/// The turn about z of a rotation, in radians: the angle of its rotated x axis in the XY plane.
inline float TurnOf(const Quaternion& q) {
  const Vector3 right = q * Vector3::Right();
  return std::atan2(right.y, right.x);
}

/// Maps points of a collider's object (local coordinates) into the frame of the body that holds it.
struct ShapeFrame {
  Matrix4x4 toWorld;
  b2Transform body;  // the body's pose; identity for static shapes
  float scale = 1;   // larger of |x| and |y| of the object's lossy scale

  [[nodiscard]] Vector2 Map(Vector2 local) const {
    const Vector3 w = toWorld.MultiplyPoint3x4({local.x, local.y, 0});
    return FromB2(b2MulT(body, b2Vec2(w.x, w.y)));
  }
};

/// A circle or a convex polygon in body coordinates.
struct ShapeGeometry {
  bool circle = false;
  Vector2 centre{};
  float radius = 0;
  Vector2 points[b2_maxPolygonVertices]{};
  int count = 0;
};

/// A contact reported by the simulation or waiting for delivery. `a` is the collider with the lower
/// contact id, so a pair has one key whichever way the library names it.
struct PhysicsWorld::ContactEvent {
  enum Kind : uint8_t { Exit, Enter, Stay };  // also the order of delivery within a step
  uint64_t key = 0;
  uint32_t seq = 0;
  Kind kind = Enter;
  bool trigger = false;
  Handle<Collider> a, b;
  Handle<RigidBody> bodyA, bodyB;
  // A begun collision, seen from a.
  Vector2 relativeVelocity{};
  Vector2 normal{};
  int pointCount = 0;
  Vector2 points[2]{};
  float separations[2]{};
};

struct PhysicsWorld::Impl final : b2ContactListener, b2DestructionListener {
  explicit Impl(PhysicsWorld& owner);

  void BeginContact(b2Contact* contact) override { owner.Record(contact, true); }
  void EndContact(b2Contact* contact) override { owner.Record(contact, false); }
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture*) override {}

  PhysicsWorld& owner;
  b2World world{b2Vec2(0, 0)};
  b2Body* ground = nullptr;  // holds the static shapes (in world coordinates) and the axis locks
};

}  // namespace engine
