// Rigid bodies: settings kept on the component and handed to the simulation while it runs.
#include "engine/physics2d/rigid_body.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics2d/box2d_bridge.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

// The physics world lists its bodies by raw pointer, so one that is still registered has to be
// taken out before its memory goes.
RigidBody::~RigidBody() {
  if (physics_) physics_->RemoveBody(*this);
}

void RigidBody::OnEnabled() { PhysicsWorld::For(GetWorld()).AddBody(*this); }

void RigidBody::OnDisabled() {
  if (physics_) physics_->RemoveBody(*this);
}

void RigidBody::OnTransformMoved(SceneObject& /*origin*/) {
  if (physics_) physics_->TeleportBody(*this);
}

// A new parent may have moved the object (a local pose kept) and changes the order poses are written.
void RigidBody::OnParentChanged() {
  if (!physics_) return;
  // Counts the ancestors: a root object has depth 0, its grandchild 2.
  int depth = 0;
  for (const SceneObject* p = Owner().Parent(); p; p = p->Parent()) ++depth;
  depth_ = depth;
  // Only flags the order as stale; the body list is not sorted here.
  physics_->bodyOrderDirty_ = true;
  physics_->TeleportBody(*this);
}

// Guards the calls that need a live body. Their request is dropped with a warning, not stored for
// later, unlike the settings, which are kept in fields.
bool RigidBody::Require(const char* what) const {
  if (body_) return true;
  Log::Warning(std::string("RigidBody on '") + Owner().Path() + "' is not simulated (inactive or disabled); " +
               what + " ignored");
  return false;
}

void RigidBody::SetKind(BodyKind kind) {
  // Stored before the call, because the physics world is handed only the body and has to find the
  // new kind on it.
  kind_ = kind;
  if (physics_) physics_->RefreshBodySettings(*this);
}

void RigidBody::SetMass(float mass) {
  // The negated test also refuses NaN. The previous mass stays in force.
  if (!(mass > 0)) {
    Log::Error("RigidBody on '" + Owner().Path() + "': the mass must be positive, not " + std::to_string(mass));
    return;
  }
  mass_ = mass;
  if (physics_) physics_->MarkMassDirty(*this);
}

// The field keeps the value while there is no body; a live body gets it at once, without waiting
// for a step.
void RigidBody::SetLinearDrag(float drag) {
  linearDrag_ = drag;
  if (body_) body_->SetLinearDamping(drag);
}

void RigidBody::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  if (body_) body_->SetAngularDamping(drag);
}

void RigidBody::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_) body_->SetGravityScale(scale);
}

void RigidBody::SetConstraints(BodyConstraints constraints) {
  constraints_ = constraints;
  // Takes the same route as a mass change, so the new locks are not applied to the body directly
  // here.
  if (physics_) physics_->MarkMassDirty(*this);
}

void RigidBody::SetContinuousDetection(bool continuous) {
  continuous_ = continuous;
  if (physics_) physics_->RefreshBodySettings(*this);
}

Vector2 RigidBody::Velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : Vector2{}; }

void RigidBody::SetVelocity(Vector2 velocity) {
  if (!Require("SetVelocity")) return;
  body_->SetLinearVelocity(ToB2(velocity));
  // Box2D wakes a body by itself only for a nonzero velocity, so this covers setting it to zero.
  body_->SetAwake(true);
  // Cancels the stop owed to an earlier kinematic move, which would otherwise wipe out this
  // velocity after the step.
  moveStops_ = false;
}

float RigidBody::AngularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRad2Deg : 0; }

void RigidBody::SetAngularVelocity(float degreesPerSecond) {
  if (!Require("SetAngularVelocity")) return;
  body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
  body_->SetAwake(true);
  moveStops_ = false;
}

// Force gathers until the next step, while the other two modes change the velocity at once. Box2D
// ignores forces and impulses on bodies that are not dynamic, but the VelocityChange branch sets
// the velocity whatever the kind.
void RigidBody::AddForce(Vector2 force, ForceMode mode) {
  if (!Require("AddForce")) return;
  switch (mode) {
    case ForceMode::Force: body_->ApplyForceToCenter(ToB2(force), true); break;
    case ForceMode::Impulse: body_->ApplyLinearImpulseToCenter(ToB2(force), true); break;
    case ForceMode::VelocityChange:
      body_->SetLinearVelocity(body_->GetLinearVelocity() + ToB2(force));
      body_->SetAwake(true);
      break;
  }
}

void RigidBody::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode mode) {
  if (!Require("AddForceAtPosition")) return;
  switch (mode) {
    case ForceMode::Force: body_->ApplyForce(ToB2(force), ToB2(worldPoint), true); break;
    case ForceMode::Impulse: body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true); break;
    case ForceMode::VelocityChange:
      // Multiplying by the mass cancels Box2D's division by it: for mass 2 and a change of 3 the
      // impulse is 6, and the centre gains 3. Off centre, the body also gains spin.
      body_->ApplyLinearImpulse(body_->GetMass() * ToB2(force), ToB2(worldPoint), true);
      break;
  }
}

void RigidBody::AddTorque(float torque, ForceMode mode) {
  if (!Require("AddTorque")) return;
  switch (mode) {
    case ForceMode::Force: body_->ApplyTorque(torque, true); break;
    case ForceMode::Impulse: body_->ApplyAngularImpulse(torque, true); break;
    case ForceMode::VelocityChange:  // degrees per second, like AngularVelocity
      body_->SetAngularVelocity(body_->GetAngularVelocity() + torque * kDeg2Rad);
      body_->SetAwake(true);
      break;
  }
}

void RigidBody::MovePosition(Vector2 position) {
  if (!Require("MovePosition")) return;
  if (kind_ == BodyKind::Kinematic) {
    const float dt = GetWorld().GetClock().fixedDeltaTime();
    // The velocity that closes the gap in one fixed step: 0.1 units with a step of 0.02 s gives 5
    // units per second. It lands on the target only if the next step has that same length.
    body_->SetLinearVelocity((1.0f / dt) * (ToB2(position) - body_->GetPosition()));
    // Without this flag the body would keep the velocity and travel on past the target.
    moveStops_ = true;
  } else {
    body_->SetTransform(ToB2(position), body_->GetAngle());
  }
  body_->SetAwake(true);
}

void RigidBody::MoveRotation(float degrees) {
  if (!Require("MoveRotation")) return;
  if (kind_ == BodyKind::Kinematic) {
    const float dt = GetWorld().GetClock().fixedDeltaTime();
    // A plain difference, not wrapped to the shorter way: from 350 to 10 degrees the body turns
    // back 340, and 370 is the value that turns it forward 20.
    body_->SetAngularVelocity((degrees * kDeg2Rad - body_->GetAngle()) / dt);
    moveStops_ = true;
  } else {
    body_->SetTransform(body_->GetPosition(), degrees * kDeg2Rad);
  }
  body_->SetAwake(true);
}

Vector2 RigidBody::Position() const {
  if (body_) return FromB2(body_->GetPosition());
  const Vector3 p = transform().Position();
  return {p.x, p.y};
}

// Both sources give radians, so one conversion serves them.
float RigidBody::Rotation() const { return (body_ ? body_->GetAngle() : TurnOf(transform().Rotation())) * kRad2Deg; }

// Without a body this is the object's own position, which CenterOfMass then turns into the local
// origin.
Vector3 RigidBody::WorldCenterOfMass() const {
  const Vector3 origin = transform().Position();
  if (!body_) return origin;
  physics_->ApplyPending();  // colliders added since the last step count
  const b2Vec2 c = body_->GetWorldCenter();
  return {c.x, c.y, origin.z};
}

Vector3 RigidBody::CenterOfMass() const { return transform().InverseTransformPoint(WorldCenterOfMass()); }

// A body outside the simulation counts as not sleeping.
bool RigidBody::IsSleeping() const { return body_ && !body_->IsAwake(); }

void RigidBody::WakeUp() {
  if (body_) body_->SetAwake(true);
}

// Box2D clears the velocities and gathered forces of a body put to sleep, so a later WakeUp does
// not resume its motion.
void RigidBody::Sleep() {
  if (body_) body_->SetAwake(false);
}

}  // namespace engine
