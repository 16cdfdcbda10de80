// The plane physics of one World: the simulation, its layer matrix, contact callbacks and queries.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics2d/physics_types.h"
#include "engine/physics2d/ray.h"
#include "engine/scene/world.h"

class b2Contact;

namespace engine {

class Collider;
class RigidBody;
class SpringJoint;

/// Made on first use by PhysicsWorld::For(world) (the first enabled body, collider or joint does it),
/// destroyed with the World after its objects. It steps in the World's PhysicsStep hook, once per
/// physics step:
///   1. pending changes: shapes to build or move to another body, centres of mass, joints;
///   2. the simulation step (discrete collision detection unless a body asks otherwise);
///   3. body poses written into their transforms (without counting as a move by code);
///   4. contact callbacks, in a stable order: ended contacts, then begun ones, then trigger stays,
///      each sorted by the pair's ids; then broken joints.
/// Contacts ended by a removal (a collider disabled, deactivated or destroyed, a body going away) are
/// delivered at once, while both colliders still exist. Callbacks may move, deactivate or destroy
/// objects; shape changes they cause apply before the next step or query.
/// Two shapes meet only when at least one of them is on a dynamic body: a kinematic or static
/// trigger reports dynamic colliders, never static or kinematic ones.
/// Main thread only. Gravity is (0, 0) unless set.
class PhysicsWorld final : public World::System {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  [[nodiscard]] static PhysicsWorld& For(World& world) { return world.GetSystem<PhysicsWorld>(); }

  [[nodiscard]] Vector2 Gravity() const;
  void SetGravity(Vector2 gravity);
  void SetAllowSleeping(bool allow);

  /// Which layers touch each other (every pair by default); the matrix is kept symmetric.
  [[nodiscard]] bool LayersCollide(int a, int b) const;
  void SetLayersCollide(int a, int b, bool collide);
  /// Row i: the layers that layer i touches. Asymmetric rows are made symmetric (a pair touches only
  /// when both rows allow it).
  void SetLayerCollisionMatrix(const std::array<LayerMask, 32>& rows);
  [[nodiscard]] LayerMask CollisionMaskOf(int layer) const;

  // --- Queries -------------------------------------------------------------------------------------
  /// Each query first builds pending shapes. Overlaps fill at most results.size() colliders in the
  /// order the colliders were made and return how many they wrote.
  int OverlapCircle(Vector2 centre, float radius, LayerMask mask, std::span<Collider*> results,
                    QueryTriggers triggers = QueryTriggers::Include);
  int OverlapPoint(Vector2 point, LayerMask mask, std::span<Collider*> results,
                   QueryTriggers triggers = QueryTriggers::Include);
  int OverlapBox(Vector2 centre, Vector2 size, float angleDegrees, LayerMask mask, std::span<Collider*> results,
                 QueryTriggers triggers = QueryTriggers::Include);
  /// The nearest collider along a ray in the plane. A ray starting inside a shape does not hit it.
  bool Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask, RaycastHit& hit,
               QueryTriggers triggers = QueryTriggers::Include);
  /// Every collider along the ray, nearest first, at most results.size().
  int RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask mask, std::span<RaycastHit> results,
                 QueryTriggers triggers = QueryTriggers::Include);
  /// A ray in space against each collider at the collider's own plane (z = its object's z): the
  /// nearest collider containing the point where the ray crosses its plane, within `distance`.
  bool Raycast(const Ray& ray, float distance, LayerMask mask, RaycastHit& hit,
               QueryTriggers triggers = QueryTriggers::Include);

  // --- Stepping ------------------------------------------------------------------------------------
  /// One physics step of `dt` seconds; the World's PhysicsStep hook calls it with its fixed step.
  void Step(float dt);
  [[nodiscard]] int BodyCount() const { return static_cast<int>(bodies_.size()); }
  [[nodiscard]] int ShapeCount() const;

 private:
  friend class Collider;
  friend class RigidBody;
  friend class SpringJoint;
  struct Impl;
  struct ContactEvent;

  // Called by the components.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void MarkDirty(Collider& c);
  void AddBody(RigidBody& b);
  void RemoveBody(RigidBody& b);
  void TeleportBody(RigidBody& b);
  void MarkMassDirty(RigidBody& b);
  void RefreshBodySettings(RigidBody& b);
  void AddJoint(SpringJoint& j);
  void RemoveJoint(SpringJoint& j);
  void MarkSubtreeDirty(SceneObject& root);

  void ApplyPending();
  void BuildShape(Collider& c);
  void DestroyShape(Collider& c);
  void UpdateMass(RigidBody& b);
  void UpdateLock(RigidBody& b);
  bool CreateJoint(SpringJoint& j);
  void WritePoses();
  void Record(b2Contact* contact, bool begin);
  void CollectStepEvents();
  void FlushRemovalEvents(size_t firstRecord);
  void Deliver();
  void Dispatch(const ContactEvent& e);
  void BreakJoints(float dt);
  void RefilterAll();
  void UpdateContinuous();
  template <class Hit>
  int SortedResults(std::vector<Hit>& found, std::span<Hit> results);

  World& world_;
  std::unique_ptr<Impl> impl_;
  World::HookId hook_ = 0;
  std::array<LayerMask, 32> layerMasks_;
  std::vector<RigidBody*> bodies_;
  std::vector<Collider*> dirty_;
  std::vector<RigidBody*> massDirty_;
  std::vector<SpringJoint*> joints_;
  std::vector<SpringJoint*> jointsToStart_;
  std::vector<ContactEvent> records_;  // what the simulation reported since the last delivery
  std::vector<ContactEvent> outbox_;   // callbacks waiting to be delivered, in order
  size_t outboxNext_ = 0;
  bool delivering_ = false;
  bool stepping_ = false;
  bool bodyOrderDirty_ = false;
  int continuousBodies_ = 0;
  uint32_t nextSerial_ = 1;
  uint32_t nextContactId_ = 1;
  struct Broken {
    SpringJoint* joint;
    float force;
  };
  std::vector<Broken> broken_;
  // Hits with their creation serial beside them, so ordering them reads no collider.
  struct OverlapHit {
    uint32_t serial;
    Collider* collider;
  };
  std::vector<OverlapHit> overlapScratch_;
  void AddOverlap(Collider* collider);
  int FinishOverlaps(std::span<Collider*> results);
  std::vector<Collider*> movedScratch_;
  std::vector<RaycastHit> hitScratch_;
};

}  // namespace engine
