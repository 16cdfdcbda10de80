// Spring joints join the physics world while enabled; the world starts them once both bodies exist.
#include "engine/physics2d/spring_joint.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/physics2d/box2d_bridge.h"
#include "engine/physics2d/physics_world.h"
#include "engine/scene/world.h"

namespace engine {

// Enabling a joint hands it to the world's PhysicsWorld, while disabling or destroying it takes it
// out again through physics_, with nothing to do when that pointer is null.
SpringJoint::~SpringJoint() {
  if (physics_) physics_->RemoveJoint(*this);
}

void SpringJoint::OnEnabled() {
  if (!broken_) PhysicsWorld::For(GetWorld()).AddJoint(*this);
}

void SpringJoint::OnDisabled() {
  if (physics_) physics_->RemoveJoint(*this);
}

uint32_t SpringJoint::AddBreakHandler(BreakHandler handler) {
  const uint32_t id = nextHandlerId_++;
  breakHandlers_.push_back({id, std::move(handler)});
  return id;
}

void SpringJoint::RemoveBreakHandler(uint32_t id) {
  std::erase_if(breakHandlers_, [&](const Handler& h) { return h.id == id; });
}

float SpringJoint::CurrentForce() const {
  if (!joint_) return 0;
  // Box2D takes the inverse time step here: a fixed step of 0.02 s gives 50.
  return joint_->GetReactionForce(1.0f / GetWorld().GetClock().fixedDeltaTime()).Length();
}

}  // namespace engine
