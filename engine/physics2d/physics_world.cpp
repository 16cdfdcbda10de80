// The simulation's life: pending shape and body changes, the step, and poses written back.
#include "engine/physics2d/physics_world.h"

#include <algorithm>
#include <cassert>
#include <cfloat>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics2d/box2d_bridge.h"
#include "engine/physics2d/spring_joint.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

RigidBody* SimulatedBodyOn(const SceneObject& o) {
  for (const auto& c : o.Components())
    if (auto* b = dynamic_cast<RigidBody*>(c.get()); b && b->IsSimulated()) return b;
  return nullptr;
}

int DepthOf(const SceneObject& o) {
  int depth = 0;
  for (const SceneObject* p = o.Parent(); p; p = p->Parent()) ++depth;
  return depth;
}

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  world.SetContactListener(this);
  world.SetDestructionListener(this);
  // Box2D sweeps every dynamic body against static shapes when this is on: 78 ms a step for a
  // 2 000-cell colony touching a wall. Bodies that ask for continuous detection turn it back on.
  world.SetContinuousPhysics(false);
  b2BodyDef def;
  ground = world.CreateBody(&def);
}

void PhysicsWorld::Impl::SayGoodbye(b2Joint* joint) {
  auto* j = reinterpret_cast<SpringJoint*>(joint->GetUserData().pointer);
  if (!j) return;  // an axis lock; its body clears it
  j->joint_ = nullptr;
  if (j->physics_) owner.jointsToStart_.push_back(j);  // starts again when both bodies are back
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {
  layerMasks_.fill(kEveryLayer);
  records_.reserve(256);
  outbox_.reserve(256);
  overlapScratch_.reserve(64);
  hitScratch_.reserve(64);
  hook_ = world_.AddHook(FrameHook::PhysicsStep, [this] { Step(world_.GetClock().fixedDeltaTime()); });
}

PhysicsWorld::~PhysicsWorld() {
  world_.RemoveHook(hook_);
  // The World tears its objects down first, so this only matters for a system dropped early.
  for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      Collider* c = ColliderOf(f);
      c->fixture_ = nullptr;
      c->body_ = nullptr;
      c->physics_ = nullptr;
    }
  for (Collider* c : dirty_) c->physics_ = nullptr;
  for (RigidBody* b : bodies_) {
    b->body_ = nullptr;
    b->lock_ = nullptr;
    b->physics_ = nullptr;
  }
  for (SpringJoint* j : joints_) {
    j->joint_ = nullptr;
    j->physics_ = nullptr;
  }
  impl_->world.SetDestructionListener(nullptr);
  impl_->world.SetContactListener(nullptr);
}

Vector2 PhysicsWorld::Gravity() const { return FromB2(impl_->world.GetGravity()); }
void PhysicsWorld::SetGravity(Vector2 gravity) { impl_->world.SetGravity(ToB2(gravity)); }
void PhysicsWorld::SetAllowSleeping(bool allow) { impl_->world.SetAllowSleeping(allow); }

int PhysicsWorld::ShapeCount() const {
  int count = 0;
  for (const b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++count;
  return count;
}

// --- Layers -----------------------------------------------------------------------------------------

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (layerMasks_[static_cast<size_t>(a)] & LayerBit(b)) != 0;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("SetLayersCollide: layers run from 0 to 31, not " + std::to_string(a) + " and " + std::to_string(b));
    return;
  }
  auto set = [&](int row, int column) {
    LayerMask& m = layerMasks_[static_cast<size_t>(row)];
    m = collide ? (m | LayerBit(column)) : (m & ~LayerBit(column));
  };
  set(a, b);
  set(b, a);
  RefilterAll();
}

void PhysicsWorld::SetLayerCollisionMatrix(const std::array<LayerMask, 32>& rows) {
  for (int i = 0; i < 32; ++i) {
    LayerMask m = 0;
    for (int j = 0; j < 32; ++j)
      if ((rows[static_cast<size_t>(i)] & LayerBit(j)) && (rows[static_cast<size_t>(j)] & LayerBit(i))) m |= LayerBit(j);
    layerMasks_[static_cast<size_t>(i)] = m;
  }
  RefilterAll();
}

LayerMask PhysicsWorld::CollisionMaskOf(int layer) const {
  return layer >= 0 && layer < 32 ? layerMasks_[static_cast<size_t>(layer)] : 0;
}

// Also picks up layers changed on live objects; the library re-tests the pairs in the next step.
void PhysicsWorld::RefilterAll() {
  for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      const int layer = ColliderOf(f)->Layer();
      b2Filter filter = f->GetFilterData();
      filter.categoryBits = LayerBit(layer);
      filter.maskBits = layerMasks_[static_cast<size_t>(layer)];
      f->SetFilterData(filter);
    }
}

// --- Colliders --------------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
  c.physics_ = this;
  if (c.serial_ == 0) c.serial_ = nextSerial_++;
  c.Owner().ObserveMoves(true);
  MarkDirty(c);
}

void PhysicsWorld::MarkDirty(Collider& c) {
  if (c.dirtyIndex_ >= 0 || c.physics_ != this) return;
  c.dirtyIndex_ = static_cast<int>(dirty_.size());
  dirty_.push_back(&c);
}

void PhysicsWorld::MarkSubtreeDirty(SceneObject& root) {
  for (const auto& comp : root.Components())
    if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->physics_ == this) MarkDirty(*c);
  for (SceneObject* child : root.Children())
    if (child->ActiveInHierarchy() && !SimulatedBodyOn(*child)) MarkSubtreeDirty(*child);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (c.dirtyIndex_ >= 0) {
    Collider* last = dirty_.back();
    dirty_[static_cast<size_t>(c.dirtyIndex_)] = last;
    last->dirtyIndex_ = c.dirtyIndex_;
    dirty_.pop_back();
    c.dirtyIndex_ = -1;
  }
  if (c.fixture_) {
    const size_t mark = records_.size();
    DestroyShape(c);
    FlushRemovalEvents(mark);
  }
  c.physics_ = nullptr;
}

void PhysicsWorld::DestroyShape(Collider& c) {
  assert(!impl_->world.IsLocked() && "Shapes change outside the simulation step only");
  RigidBody* body = c.body_;
  b2Body* holder = body ? body->body_ : impl_->ground;
  // Destroying a fixture makes the library reset the mass to 1; keep ours until it is recomputed
  // once before the step (impulses in between see the right mass).
  b2MassData kept;
  holder->GetMassData(&kept);
  holder->DestroyFixture(c.fixture_);  // reports its ended contacts
  holder->SetMassData(&kept);
  c.fixture_ = nullptr;
  c.body_ = nullptr;
  if (body) MarkMassDirty(*body);
}

void PhysicsWorld::BuildShape(Collider& c) {
  RigidBody* body = nullptr;
  for (SceneObject* o = &c.Owner(); o && !body; o = o->Parent()) body = SimulatedBodyOn(*o);

  bool sameBody = false;
  if (c.fixture_) {
    sameBody = c.body_ == body;
    DestroyShape(c);
  }
  // A shape rebuilt on the same body keeps its contact id, so its pairs carry on without an exit.
  if (!sameBody || c.contactId_ == 0) c.contactId_ = nextContactId_++;

  ShapeFrame frame;
  frame.toWorld = c.transform().LocalToWorld();
  const Vector3 s = c.transform().LossyScale();
  frame.scale = std::max(std::fabs(s.x), std::fabs(s.y));
  b2Body* target = body ? body->body_ : impl_->ground;
  frame.body = target->GetTransform();

  ShapeGeometry g;
  const char* error = "";
  if (!c.DescribeShape(frame, g, error)) {
    Log::Error(std::string(c.TypeName()) + " on '" + c.Owner().Path() + "' has no shape: " + error);
    return;
  }
  b2CircleShape circle;
  b2PolygonShape polygon;
  b2FixtureDef def;
  if (g.circle) {
    circle.m_p = ToB2(g.centre);
    circle.m_radius = g.radius;
    def.shape = &circle;
  } else {
    b2Vec2 points[b2_maxPolygonVertices];
    for (int i = 0; i < g.count; ++i) points[i] = ToB2(g.points[i]);
    polygon.Set(points, g.count);
    def.shape = &polygon;
  }
  // Density 0: the library would recompute the body's mass over all its fixtures for each one added
  // (n² for a colony); UpdateMass sets it once before the step instead.
  def.density = 0;
  def.friction = c.friction_;
  def.restitution = c.bounciness_;
  def.isSensor = c.isTrigger_;
  const int layer = c.Layer();
  def.filter.categoryBits = LayerBit(layer);
  def.filter.maskBits = layerMasks_[static_cast<size_t>(layer)];
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  c.fixture_ = target->CreateFixture(&def);
  c.body_ = body;

  if (body) {
    MarkMassDirty(*body);
    body->body_->SetAwake(true);
  } else {
    // A static shape that moved onto sleeping bodies must wake them, or their contacts stay unseen.
    struct Waker final : b2QueryCallback {
      bool ReportFixture(b2Fixture* f) override {
        f->GetBody()->SetAwake(true);
        return true;
      }
    } waker;
    impl_->world.QueryAABB(&waker, c.fixture_->GetAABB(0));
  }
}

// --- Bodies -----------------------------------------------------------------------------------------

void PhysicsWorld::AddBody(RigidBody& b) {
  b.physics_ = this;
  b.Owner().ObserveMoves(true);
  const Transform& t = b.transform();
  const Vector3 p = t.Position();
  const Quaternion r = t.Rotation();
  const float turn = TurnOf(r);
  b.tilt_ = Quaternion::AngleAxis(-turn * kRad2Deg, Vector3::Forward()) * r;

  b2BodyDef def;
  def.type = b.kind_ == BodyKind::Dynamic ? b2_dynamicBody : b2_kinematicBody;
  def.position.Set(p.x, p.y);
  def.angle = turn;
  def.linearDamping = b.linearDrag_;
  def.angularDamping = b.angularDrag_;
  def.gravityScale = b.gravityScale_;
  def.bullet = b.continuous_;
  def.fixedRotation = HasConstraint(b.constraints_, BodyConstraints::FreezeRotation);
  def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
  b.body_ = impl_->world.CreateBody(&def);

  b.bodyIndex_ = static_cast<int>(bodies_.size());
  b.depth_ = DepthOf(b.Owner());
  bodies_.push_back(&b);
  bodyOrderDirty_ = true;
  if (b.continuous_) ++continuousBodies_;
  UpdateContinuous();
  UpdateMass(b);  // a new body has no mass yet, and impulses may come before the first step
  MarkSubtreeDirty(b.Owner());  // colliders below it now belong to it
}

void PhysicsWorld::RemoveBody(RigidBody& b) {
  if (!b.body_) return;
  // Its colliders move to the next body up (or become static) before the next step.
  std::vector<Collider*>& moved = movedScratch_;
  moved.clear();
  for (b2Fixture* f = b.body_->GetFixtureList(); f; f = f->GetNext()) moved.push_back(ColliderOf(f));
  if (b.lock_) {
    impl_->world.DestroyJoint(b.lock_);
    b.lock_ = nullptr;
  }
  const size_t mark = records_.size();
  impl_->world.DestroyBody(b.body_);  // reports the ended contacts, says goodbye to its joints
  b.body_ = nullptr;
  for (Collider* c : moved) {
    c->fixture_ = nullptr;
    c->body_ = nullptr;
    MarkDirty(*c);
  }
  moved.clear();
  if (b.massDirty_) {
    std::erase(massDirty_, &b);
    b.massDirty_ = false;
  }
  RigidBody* last = bodies_.back();
  bodies_[static_cast<size_t>(b.bodyIndex_)] = last;
  last->bodyIndex_ = b.bodyIndex_;
  bodies_.pop_back();
  b.bodyIndex_ = -1;
  bodyOrderDirty_ = true;
  if (b.continuous_) --continuousBodies_;
  UpdateContinuous();
  b.physics_ = nullptr;
  FlushRemovalEvents(mark);
}

void PhysicsWorld::TeleportBody(RigidBody& b) {
  if (!b.body_) return;
  const Transform& t = b.transform();
  const Vector3 p = t.Position();
  const Quaternion r = t.Rotation();
  const float turn = TurnOf(r);
  b.tilt_ = Quaternion::AngleAxis(-turn * kRad2Deg, Vector3::Forward()) * r;
  b.body_->SetTransform(b2Vec2(p.x, p.y), turn);
  b.body_->SetAwake(true);
  if (b.lock_) UpdateLock(b);
}

void PhysicsWorld::MarkMassDirty(RigidBody& b) {
  if (b.massDirty_ || !b.body_) return;
  b.massDirty_ = true;
  massDirty_.push_back(&b);
}

void PhysicsWorld::RefreshBodySettings(RigidBody& b) {
  if (!b.body_) return;
  const b2BodyType type = b.kind_ == BodyKind::Dynamic ? b2_dynamicBody : b2_kinematicBody;
  if (b.body_->GetType() != type) {
    b.body_->SetType(type);
    UpdateMass(b);  // the library reset it
  }
  b.body_->SetLinearDamping(b.linearDrag_);
  b.body_->SetAngularDamping(b.angularDrag_);
  b.body_->SetGravityScale(b.gravityScale_);
  if (b.body_->IsBullet() != b.continuous_) {
    b.body_->SetBullet(b.continuous_);
    continuousBodies_ += b.continuous_ ? 1 : -1;
    UpdateContinuous();
  }
}

void PhysicsWorld::UpdateContinuous() { impl_->world.SetContinuousPhysics(continuousBodies_ > 0); }

// The mass is the body's own; the solid shapes give the centre and the spread of it.
void PhysicsWorld::UpdateMass(RigidBody& b) {
  b2Body* body = b.body_;
  b.massDirty_ = false;
  if (!body) return;
  // Before the mass: turning the lock on or off makes the library reset the mass data.
  body->SetFixedRotation(HasConstraint(b.constraints_, BodyConstraints::FreezeRotation));
  if (body->GetType() == b2_dynamicBody) {
    float area = 0;
    float inertia = 0;  // about the body origin, at density 1
    b2Vec2 centre(0, 0);
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      if (f->IsSensor()) continue;
      b2MassData md;
      f->GetShape()->ComputeMass(&md, 1.0f);
      area += md.mass;
      centre += md.mass * md.center;
      inertia += md.I;
    }
    b2MassData data;
    data.mass = b.mass_;
    data.center = area > 0 ? (1.0f / area) * centre : b2Vec2(0, 0);
    data.I = area > 0 ? inertia * (b.mass_ / area) : 0;
    body->SetMassData(&data);
  }
  UpdateLock(b);
}

// Frozen axes are held by a joint to the ground, so contacts still push the free axes correctly.
void PhysicsWorld::UpdateLock(RigidBody& b) {
  if (b.lock_) {
    impl_->world.DestroyJoint(b.lock_);
    b.lock_ = nullptr;
  }
  if (!b.body_) return;
  const bool freezeRotation = HasConstraint(b.constraints_, BodyConstraints::FreezeRotation);
  const bool freezeX = HasConstraint(b.constraints_, BodyConstraints::FreezePositionX);
  const bool freezeY = HasConstraint(b.constraints_, BodyConstraints::FreezePositionY);
  if ((!freezeX && !freezeY) || b.body_->GetType() != b2_dynamicBody) return;

  b2Body* ground = impl_->ground;
  const b2Vec2 anchor = b.body_->GetWorldCenter();
  if (freezeX && freezeY) {
    b2RevoluteJointDef def;
    def.Initialize(ground, b.body_, anchor);
    b.lock_ = impl_->world.CreateJoint(&def);
    return;
  }
  const b2Vec2 axis = freezeX ? b2Vec2(0, 1) : b2Vec2(1, 0);  // the axis left free
  if (freezeRotation) {
    b2PrismaticJointDef def;
    def.Initialize(ground, b.body_, anchor, axis);
    b.lock_ = impl_->world.CreateJoint(&def);
  } else {
    b2WheelJointDef def;  // a line constraint that leaves the turn free (no spring: stiffness 0)
    def.Initialize(ground, b.body_, anchor, axis);
    b.lock_ = impl_->world.CreateJoint(&def);
  }
}

// --- Joints -----------------------------------------------------------------------------------------

void PhysicsWorld::AddJoint(SpringJoint& j) {
  j.physics_ = this;
  j.jointIndex_ = static_cast<int>(joints_.size());
  joints_.push_back(&j);
  jointsToStart_.push_back(&j);
}

void PhysicsWorld::RemoveJoint(SpringJoint& j) {
  std::erase(jointsToStart_, &j);
  if (j.joint_) {
    impl_->world.DestroyJoint(j.joint_);
    j.joint_ = nullptr;
  }
  if (j.jointIndex_ >= 0) {
    SpringJoint* last = joints_.back();
    joints_[static_cast<size_t>(j.jointIndex_)] = last;
    last->jointIndex_ = j.jointIndex_;
    joints_.pop_back();
    j.jointIndex_ = -1;
  }
  j.physics_ = nullptr;
}

// False while a body it needs is not simulated yet; it is tried again before each step.
bool PhysicsWorld::CreateJoint(SpringJoint& j) {
  RigidBody* own = j.Owner().GetComponent<RigidBody>();
  if (!own) {
    Log::Error("SpringJoint on '" + j.Owner().Path() + "' needs a RigidBody on its object");
    return true;  // nothing to wait for
  }
  RigidBody* other = j.connectedBody.Get();
  if (!j.connectedBody.Id().IsNull() && !other) {
    Log::Error("SpringJoint on '" + j.Owner().Path() + "': its connected body is gone");
    return true;
  }
  if (!own->body_ || (other && !other->body_)) return false;
  if (other == own) {
    Log::Error("SpringJoint on '" + j.Owner().Path() + "' is connected to its own body");
    return true;
  }
  const Vector3 a = j.transform().TransformPoint({j.anchor.x, j.anchor.y, 0});
  const Vector3 b = other ? other->transform().TransformPoint({j.connectedAnchor.x, j.connectedAnchor.y, 0})
                          : Vector3{j.connectedAnchor.x, j.connectedAnchor.y, 0};
  b2DistanceJointDef def;
  def.Initialize(own->body_, other ? other->body_ : impl_->ground, b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
  def.minLength = std::max(j.minDistance, 0.0f);
  def.maxLength = j.maxDistance > 0 ? std::max(j.maxDistance, def.minLength) : FLT_MAX;
  def.length = std::clamp(def.length, def.minLength, def.maxLength);
  // The library makes a stiffness of 0 a rigid rod; a spring of 0 should pull with no force at all.
  def.stiffness = j.spring > 0 ? j.spring : 1e-6f;
  def.damping = std::max(j.damper, 0.0f);
  def.collideConnected = j.enableCollision;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
  j.joint_ = impl_->world.CreateJoint(&def);
  return true;
}

void PhysicsWorld::BreakJoints(float dt) {
  for (SpringJoint* j : joints_) {
    if (!j->joint_ || !(j->breakForce < FLT_MAX)) continue;
    const float force = j->joint_->GetReactionForce(1.0f / dt).Length();
    if (force <= j->breakForce) continue;
    impl_->world.DestroyJoint(j->joint_);
    j->joint_ = nullptr;
    j->broken_ = true;
    broken_.push_back({j, force});
  }
}

// --- The step ---------------------------------------------------------------------------------------

void PhysicsWorld::ApplyPending() {
  if (stepping_) return;
  for (size_t i = 0; i < dirty_.size(); ++i) {
    Collider* c = dirty_[i];
    c->dirtyIndex_ = -1;
    BuildShape(*c);
  }
  dirty_.clear();
  for (size_t i = 0; i < massDirty_.size(); ++i) UpdateMass(*massDirty_[i]);
  massDirty_.clear();
  if (!jointsToStart_.empty())
    std::erase_if(jointsToStart_, [&](SpringJoint* j) { return !j->joint_ && CreateJoint(*j); });
}

void PhysicsWorld::Step(float dt) {
  if (dt <= 0 || stepping_) return;
  ApplyPending();
  stepping_ = true;
  impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
  for (RigidBody* b : bodies_)
    if (b->moveStops_) {
      b->moveStops_ = false;
      b->body_->SetLinearVelocity(b2Vec2(0, 0));
      b->body_->SetAngularVelocity(0);
    }
  BreakJoints(dt);
  WritePoses();
  stepping_ = false;
  CollectStepEvents();
  Deliver();
  for (size_t i = 0; i < broken_.size(); ++i) {
    SpringJoint* j = broken_[i].joint;
    const Handle<SpringJoint> alive(j);
    for (size_t h = 0; alive && h < j->breakHandlers_.size(); ++h) {
      auto fn = j->breakHandlers_[h].fn;  // a handler may remove itself
      try {
        fn(*j, broken_[i].force);
      } catch (const std::exception& e) {
        Log::Exception(std::string("SpringJoint break handler on '") + j->Owner().Path() + "': " + e.what());
      }
    }
    if (alive) world_.Destroy(j);
  }
  broken_.clear();
}

// Inside MoveQuietly, so the components do not take the write for a teleport by code.
void PhysicsWorld::WritePoses() {
  if (bodyOrderDirty_) {
    std::sort(bodies_.begin(), bodies_.end(), [](const RigidBody* x, const RigidBody* y) {
      return x->depth_ != y->depth_ ? x->depth_ < y->depth_ : x->bodyIndex_ < y->bodyIndex_;
    });
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->bodyIndex_ = static_cast<int>(i);
    bodyOrderDirty_ = false;
  }
  Transform::MoveQuietly quiet;
  for (RigidBody* b : bodies_) {
    const b2Body* body = b->body_;
    if (!body->IsAwake()) continue;
    const b2Vec2 p = body->GetPosition();
    Transform& t = b->transform();
    const float z = t.Position().z;
    t.SetPositionAndRotation({p.x, p.y, z},
                             Quaternion::AngleAxis(body->GetAngle() * kRad2Deg, Vector3::Forward()) * b->tilt_);
  }
}

}  // namespace engine
