// The designer fields of bodies, colliders and springs. Each is read when its body, shape or joint is
// built, which for a loaded or copied object is when its lifecycle starts, after the fields are in place.
#include "engine/physics2d/physics_reflection.h"

#include "engine/data/reflection.h"
#include "engine/physics2d/collider.h"
#include "engine/physics2d/rigid_body.h"
#include "engine/physics2d/spring_joint.h"

namespace engine {

// Binds the private members directly, so a write through these fields bypasses SetTrigger and the
// other setters. RefreshShape is exposed so that data can request a rebuild, in which BuildShape
// reads the new values.
void Collider::Describe(TypeBuilder<Collider>& t) {
  t.Field("isTrigger", &Collider::isTrigger_)
      .Field("offset", &Collider::offset_)
      .Field("friction", &Collider::friction_)
      .Field("bounciness", &Collider::bounciness_)
      .Operation("RefreshShape", &Collider::RefreshShape);
}

// BuildShape passes on the larger of |x| and |y| as the scale: a lossy scale of (2, -3) gives 3.
void CircleCollider::Describe(TypeBuilder<CircleCollider>& t) {
  t.Base<Collider>().Field("radius", &CircleCollider::radius_);
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) { t.Base<Collider>().Field("size", &BoxCollider::size_); }

// When the points give no valid shape, BuildShape logs the reason and the collider stays without a
// fixture until it is marked dirty again.
void PolygonCollider::Describe(TypeBuilder<PolygonCollider>& t) {
  t.Base<Collider>().Field("points", &PolygonCollider::points_);
}

// One body with continuousDetection switches continuous physics on for the whole world. UpdateMass
// spreads mass by area: mass 6 over solid shapes of area 3 doubles their density-1 inertia.
void RigidBody::Describe(TypeBuilder<RigidBody>& t) {
  t.Field("kind", &RigidBody::kind_)
      .Field("mass", &RigidBody::mass_)
      .Field("linearDrag", &RigidBody::linearDrag_)
      .Field("angularDrag", &RigidBody::angularDrag_)
      .Field("gravityScale", &RigidBody::gravityScale_)
      .Field("constraints", &RigidBody::constraints_)
      .Field("continuousDetection", &RigidBody::continuous_)
      .Operation("SetLinearDrag", &RigidBody::SetLinearDrag);
}

// With no connectedBody, connectedAnchor is a world point on the ground body. A maxDistance of 0
// or less means no limit, and one below minDistance is raised to it. Unlike the rest, breakForce
// is read after each step.
void SpringJoint::Describe(TypeBuilder<SpringJoint>& t) {
  t.Field("connectedBody", &SpringJoint::connectedBody)
      .Field("anchor", &SpringJoint::anchor)
      .Field("connectedAnchor", &SpringJoint::connectedAnchor)
      .Field("spring", &SpringJoint::spring)
      .Field("damper", &SpringJoint::damper)
      .Field("minDistance", &SpringJoint::minDistance)
      .Field("maxDistance", &SpringJoint::maxDistance)
      .Field("breakForce", &SpringJoint::breakForce)
      .Field("enableCollision", &SpringJoint::enableCollision);
}

void RegisterPhysicsTypes() {
  RegisterEnum<BodyKind>("BodyKind", {{"Dynamic", BodyKind::Dynamic}, {"Kinematic", BodyKind::Kinematic}});
  // Position locks act on dynamic bodies only.
  RegisterEnum<BodyConstraints>("BodyConstraints",
                                {{"None", BodyConstraints::None},
                                 {"FreezePositionX", BodyConstraints::FreezePositionX},
                                 {"FreezePositionY", BodyConstraints::FreezePositionY},
                                 {"FreezeRotation", BodyConstraints::FreezeRotation},
                                 {"FreezePosition", BodyConstraints::FreezePosition},
                                 {"FreezeAll", BodyConstraints::FreezeAll}});
  // Collider is abstract, so this entry describes the shared fields and cannot be instantiated
  // itself.
  RegisterType<Collider>("Collider");
  RegisterType<CircleCollider>("CircleCollider");
  RegisterType<BoxCollider>("BoxCollider");
  RegisterType<PolygonCollider>("PolygonCollider");
  RegisterType<RigidBody>("RigidBody");
  RegisterType<SpringJoint>("SpringJoint");
}

}  // namespace engine
