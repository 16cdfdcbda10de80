// Rigid bodies: the moving things of the plane physics, with the colliders below them as one shape.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/physics2d/physics_types.h"
#include "engine/scene/component.h"

class b2Body;
class b2Joint;

namespace engine {

class PhysicsWorld;
template <class T> class TypeBuilder;

enum class BodyKind : uint8_t {
  Dynamic,    ///< moved by forces and contacts
  Kinematic,  ///< moved only by its velocity and MovePosition; pushes dynamic bodies, feels nothing
};

/// Position and rotation locks, combined with |.
enum class BodyConstraints : uint8_t {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezeRotation = 4,
  FreezePosition = FreezePositionX | FreezePositionY,
  FreezeAll = FreezePosition | FreezeRotation,
};
[[nodiscard]] constexpr BodyConstraints operator|(BodyConstraints a, BodyConstraints b) {
  return static_cast<BodyConstraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
[[nodiscard]] constexpr bool HasConstraint(BodyConstraints set, BodyConstraints c) {
  return (static_cast<uint8_t>(set) & static_cast<uint8_t>(c)) == static_cast<uint8_t>(c);
}

/// A body in the XY plane at its object's world x, y and turn about z (the object's z is kept).
///  - The body exists while the component is enabled and its object active; setters work at any time
///    and apply when it exists. Code that sets the object's pose teleports the body; after each step
///    the body's pose is written back into the transform.
///  - The mass is the body's own (not its colliders' areas); the centre of mass is the area-weighted
///    centre of its solid colliders, recomputed once before the next step after colliders change.
///  - Drag slows the body by v / (1 + drag · dt) each step.
///  - Collision detection is discrete unless ContinuousDetection is set. While any body asks for it,
///    the simulation also sweeps every dynamic body against static colliders (a cost of the library).
class RigidBody final : public Component {
 public:
  ~RigidBody() override;

  [[nodiscard]] BodyKind Kind() const { return kind_; }
  void SetKind(BodyKind kind);
  [[nodiscard]] float Mass() const { return mass_; }
  /// Must be positive; anything else is refused with an error.
  void SetMass(float mass);
  [[nodiscard]] float LinearDrag() const { return linearDrag_; }
  void SetLinearDrag(float drag);
  [[nodiscard]] float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  [[nodiscard]] float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  [[nodiscard]] BodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(BodyConstraints constraints);
  [[nodiscard]] bool ContinuousDetection() const { return continuous_; }
  void SetContinuousDetection(bool continuous);

  /// World units per second.
  [[nodiscard]] Vector2 Velocity() const;
  void SetVelocity(Vector2 velocity);
  /// Degrees per second, counter-clockwise.
  [[nodiscard]] float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  /// A Force acts during the next physics step only.
  void AddForce(Vector2 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(float torque, ForceMode mode = ForceMode::Force);

  /// A physics move: a kinematic body travels there during the next step (pushing what is in the way)
  /// and then stops; a dynamic body is placed there before the next step, keeping its velocity.
  void MovePosition(Vector2 position);
  void MoveRotation(float degrees);

  /// The body's origin (its object's world x, y) and turn in degrees, as the simulation has them.
  [[nodiscard]] Vector2 Position() const;
  [[nodiscard]] float Rotation() const;
  /// The centre of mass in the object's local coordinates, and in the world (at the object's z).
  [[nodiscard]] Vector3 CenterOfMass() const;
  [[nodiscard]] Vector3 WorldCenterOfMass() const;

  [[nodiscard]] bool IsSleeping() const;
  void WakeUp();
  void Sleep();
  /// True while the body is in the simulation (enabled, active).
  [[nodiscard]] bool IsSimulated() const { return body_ != nullptr; }

  [[nodiscard]] std::string_view TypeName() const override { return "RigidBody"; }
  /// Designer fields; they take effect when the body is made (on enable).
  static void Describe(TypeBuilder<RigidBody>& t);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnTransformMoved(SceneObject& origin) override;
  void OnParentChanged() override;

 private:
  friend class PhysicsWorld;
  bool Require(const char* what) const;  // logs when there is no body yet

  PhysicsWorld* physics_ = nullptr;
  b2Body* body_ = nullptr;
  b2Joint* lock_ = nullptr;  // holds frozen axes against the world
  int bodyIndex_ = -1;       // slot in the physics world's body list
  bool massDirty_ = false;
  bool moveStops_ = false;   // a kinematic MovePosition: stop after the step
  int depth_ = 0;            // of its object in the hierarchy; poses are written parents first
  Quaternion tilt_{};        // the object's rotation without its turn about z

  BodyKind kind_ = BodyKind::Dynamic;
  float mass_ = 1;
  float linearDrag_ = 0;
  float angularDrag_ = 0.05f;
  float gravityScale_ = 1;
  BodyConstraints constraints_ = BodyConstraints::None;
  bool continuous_ = false;
};

}  // namespace engine
