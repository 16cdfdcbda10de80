// A spring between the body on this object and another body (or a point of the world).
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

class b2Joint;

namespace engine {

template <class T> class TypeBuilder;

class PhysicsWorld;
class RigidBody;

/// Needs a RigidBody on its own object. The spring's rest length is the anchors' distance when the
/// joint starts (kept within the limits); it pulls with `spring` newtons per unit of stretch, damped
/// by `damper`. The distance never leaves [minDistance, maxDistance] (a maximum of 0 sets no limit).
/// When the force holding it passes breakForce, the joint breaks: the break handlers run, in the order
/// added, after the step's contact callbacks, and the component is destroyed.
/// Settings are read when the joint starts (re-enable it to apply changes), except breakForce, which is
/// checked after every step.
class SpringJoint final : public Component {
 public:
  ~SpringJoint() override;

  /// Null anchors the spring to the world at connectedAnchor.
  Handle<RigidBody> connectedBody;
  Vector2 anchor{};           ///< in this object's local coordinates
  Vector2 connectedAnchor{};  ///< in the connected object's local coordinates, or the world's
  float spring = 10;
  float damper = 0.2f;
  float minDistance = 0;
  float maxDistance = 0;
  float breakForce = std::numeric_limits<float>::infinity();
  bool enableCollision = false;  ///< whether the two connected bodies collide with each other

  using BreakHandler = std::function<void(SpringJoint& joint, float force)>;
  uint32_t AddBreakHandler(BreakHandler handler);
  void RemoveBreakHandler(uint32_t id);

  /// True while the joint acts in the simulation.
  [[nodiscard]] bool IsConnected() const { return joint_ != nullptr; }
  /// The force the joint applied in the last step.
  [[nodiscard]] float CurrentForce() const;

  [[nodiscard]] std::string_view TypeName() const override { return "SpringJoint"; }
  static void Describe(TypeBuilder<SpringJoint>& t);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class PhysicsWorld;

  PhysicsWorld* physics_ = nullptr;
  b2Joint* joint_ = nullptr;
  int jointIndex_ = -1;  // slot in the physics world's joint list
  bool broken_ = false;
  struct Handler {
    uint32_t id;
    BreakHandler fn;
  };
  std::vector<Handler> breakHandlers_;
  uint32_t nextHandlerId_ = 1;
};

}  // namespace engine
