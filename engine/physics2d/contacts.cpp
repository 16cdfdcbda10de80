// Contact bookkeeping: what the simulation reports, turned into enter, stay and exit callbacks in a
// stable order, delivered once the step is over.
#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/core/log.h"
#include "engine/physics2d/box2d_bridge.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

uint64_t PairKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

constexpr auto kByKeyThenSeq = [](const auto& x, const auto& y) {
  return x.key != y.key ? x.key < y.key : x.seq < y.seq;
};
constexpr auto kByKindThenKey = [](const auto& x, const auto& y) {
  return x.kind != y.kind ? x.kind < y.kind : x.key < y.key;
};

template <class Call>
void SendTo(SceneObject& o, const Call& call) {
  // Index loop: a callback may add components to the object.
  for (size_t i = 0; i < o.Components().size(); ++i) {
    Component& c = *o.Components()[i];
    if (!c.IsActiveAndEnabled()) continue;
    try {
      call(c);
    } catch (const std::exception& e) {
      Log::Exception(std::string(c.TypeName()) + " on '" + o.Path() + "': " + e.what());
    }
  }
}

// The collider's own object, then its body's object when that is another one.
template <class Call>
void SendToBoth(Collider& self, RigidBody* body, const Call& call) {
  const Handle<SceneObject> bodyObject(body ? &body->Owner() : nullptr);
  SceneObject& own = self.Owner();
  SendTo(own, call);
  if (SceneObject* b = bodyObject.Get(); b && b != &own) SendTo(*b, call);
}

}  // namespace

void PhysicsWorld::Record(b2Contact* contact, bool begin) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider* a = ColliderOf(fa);
  Collider* b = ColliderOf(fb);
  const bool swapped = a->contactId_ > b->contactId_;
  if (swapped) std::swap(a, b);

  ContactEvent e;
  e.key = PairKey(a->contactId_, b->contactId_);
  e.seq = static_cast<uint32_t>(records_.size());
  e.kind = begin ? ContactEvent::Enter : ContactEvent::Exit;
  e.trigger = fa->IsSensor() || fb->IsSensor();
  e.a = a;
  e.b = b;
  e.bodyA = a->body_;
  e.bodyB = b->body_;
  if (begin && !e.trigger) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const float sign = swapped ? -1.0f : 1.0f;  // the library's normal points from its A to its B
    e.normal = FromB2(wm.normal) * sign;
    e.pointCount = contact->GetManifold()->pointCount;
    for (int i = 0; i < e.pointCount; ++i) {
      e.points[i] = FromB2(wm.points[i]);
      e.separations[i] = wm.separations[i];
    }
    const b2Body* ba = (swapped ? fb : fa)->GetBody();
    const b2Body* bb = (swapped ? fa : fb)->GetBody();
    e.relativeVelocity = FromB2(bb->GetLinearVelocity() - ba->GetLinearVelocity());
  }
  records_.push_back(e);
}

// A pair's records since the last delivery net out: ended then begun again (a shape rebuilt on the
// same body) is no event at all; only a change between the state before and after is delivered.
void PhysicsWorld::CollectStepEvents() {
  assert(outbox_.empty() && "Everything from before the step has been delivered");
  std::sort(records_.begin(), records_.end(), kByKeyThenSeq);
  for (size_t i = 0; i < records_.size();) {
    size_t j = i + 1;
    while (j < records_.size() && records_[j].key == records_[i].key) ++j;
    const bool wasTouching = records_[i].kind == ContactEvent::Exit;
    const bool touching = records_[j - 1].kind == ContactEvent::Enter;
    if (wasTouching != touching) outbox_.push_back(records_[j - 1]);
    i = j;
  }
  records_.clear();
  const size_t changes = outbox_.size();  // sorted by key

  for (b2Contact* c = impl_->world.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) continue;
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    if (a->contactId_ > b->contactId_) std::swap(a, b);
    ContactEvent e;
    e.key = PairKey(a->contactId_, b->contactId_);
    const auto begun = std::lower_bound(outbox_.begin(), outbox_.begin() + static_cast<long>(changes), e,
                                        [](const ContactEvent& x, const ContactEvent& y) { return x.key < y.key; });
    if (begun != outbox_.begin() + static_cast<long>(changes) && begun->key == e.key) continue;
    e.kind = ContactEvent::Stay;
    e.trigger = true;
    e.a = a;
    e.b = b;
    e.bodyA = a->body_;
    e.bodyB = b->body_;
    outbox_.push_back(e);
  }
  std::sort(outbox_.begin(), outbox_.end(), kByKindThenKey);
}

// Contacts ended because a shape left the simulation (or its body). Those records can never be
// cancelled by a later begin, so they are delivered now, while both colliders still exist; so are
// older records of colliders that no longer have a shape.
void PhysicsWorld::FlushRemovalEvents(size_t firstRecord) {
  const size_t start = outbox_.size();
  size_t kept = 0;
  for (size_t i = 0; i < records_.size(); ++i) {
    const ContactEvent& e = records_[i];
    const Collider* a = e.a.Get();
    const Collider* b = e.b.Get();
    const bool final = i >= firstRecord || !a || !b || !a->fixture_ || !b->fixture_;
    if (final)
      outbox_.push_back(e);
    else
      records_[kept++] = e;
  }
  records_.resize(kept);
  std::sort(outbox_.begin() + static_cast<long>(start), outbox_.end(), kByKeyThenSeq);
  if (!stepping_) Deliver();
}

void PhysicsWorld::Deliver() {
  if (delivering_) return;  // the delivery under way picks the new events up
  delivering_ = true;
  while (outboxNext_ < outbox_.size()) {
    const ContactEvent e = outbox_[outboxNext_++];  // a copy: callbacks may add events
    Dispatch(e);
  }
  outbox_.clear();
  outboxNext_ = 0;
  delivering_ = false;
}

void PhysicsWorld::Dispatch(const ContactEvent& e) {
  Collider* a = e.a.Get();
  Collider* b = e.b.Get();
  if (!a || !b) return;
  RigidBody* bodyA = e.bodyA.Get();
  RigidBody* bodyB = e.bodyB.Get();
  if (e.trigger) {
    auto send = [&](Collider& self, RigidBody* body, Collider& other) {
      const Handle<Collider> alive(&other);
      SendToBoth(self, body, [&](Component& c) {
        if (!alive) return;
        switch (e.kind) {
          case ContactEvent::Enter: c.OnTriggerEntered(other); break;
          case ContactEvent::Stay: c.OnTriggerStayed(other); break;
          case ContactEvent::Exit: c.OnTriggerExited(other); break;
        }
      });
    };
    send(*a, bodyA, *b);
    if (Handle<Collider>(b) && Handle<Collider>(a)) send(*b, bodyB, *a);
    return;
  }
  Collision seenByA;
  seenByA.collider = b;
  seenByA.ownCollider = a;
  seenByA.body = bodyB;
  seenByA.relativeVelocity = e.relativeVelocity;
  seenByA.contactCount = e.kind == ContactEvent::Enter ? e.pointCount : 0;
  for (int i = 0; i < seenByA.contactCount; ++i) seenByA.contacts[i] = {e.points[i], e.normal, e.separations[i]};
  Collision seenByB = seenByA;
  seenByB.collider = a;
  seenByB.ownCollider = b;
  seenByB.body = bodyA;
  seenByB.relativeVelocity = -e.relativeVelocity;
  for (int i = 0; i < seenByB.contactCount; ++i) seenByB.contacts[i].normal = -e.normal;

  const Handle<Collider> aliveA(a), aliveB(b);
  auto send = [&](Collider& self, RigidBody* body, const Collision& seen) {
    SendToBoth(self, body, [&](Component& c) {
      if (!aliveA || !aliveB) return;
      if (e.kind == ContactEvent::Enter)
        c.OnCollisionBegan(seen);
      else
        c.OnCollisionEnded(seen);
    });
  };
  send(*a, bodyA, seenByA);
  if (aliveA && aliveB) send(*b, bodyB, seenByB);
}

}  // namespace engine
