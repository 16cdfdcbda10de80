// A World stepped one physics step per frame, helpers to build bodies and colliders, and a component
// that writes down every contact callback it hears.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics2d/physics2d.h"
#include "engine/scene/world.h"

namespace engine::testing {

class ContactLog final : public Component {
 public:
  explicit ContactLog(std::vector<std::string>& log) : log_(log) {}
  void OnTriggerEntered(Collider& other) override { Write("enter", other); }
  void OnTriggerStayed(Collider& other) override { Write("stay", other); }
  void OnTriggerExited(Collider& other) override { Write("exit", other); }
  void OnCollisionBegan(const Collision& c) override { Write("began", *c.collider); }
  void OnCollisionEnded(const Collision& c) override { Write("ended", *c.collider); }

 private:
  void Write(const char* what, Collider& other) { log_.push_back(Owner().Name() + " " + what + " " + other.Owner().Name()); }
  std::vector<std::string>& log_;
};

class PhysicsTest : public ::testing::Test {
 protected:
  /// Frames of exactly one physics step each.
  void Steps(int n = 1) {
    for (int i = 0; i < n; ++i) world.RunFrame(clock.fixedDeltaTime());
  }
  SceneObject* Object(const std::string& name, Vector2 at, SceneObject* parent = nullptr) {
    SceneObject* o = world.CreateObject(name, parent);
    o->transform().SetPosition({at.x, at.y, 0});
    return o;
  }
  CircleCollider* Circle(SceneObject* o, float radius, bool trigger = false) {
    auto* c = o->AddComponent<CircleCollider>();
    c->SetRadius(radius);
    c->SetTrigger(trigger);
    return c;
  }
  BoxCollider* Box(SceneObject* o, Vector2 size, bool trigger = false) {
    auto* c = o->AddComponent<BoxCollider>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    return c;
  }
  RigidBody* Body(SceneObject* o, BodyKind kind = BodyKind::Dynamic) {
    auto* b = o->AddComponent<RigidBody>();
    b->SetKind(kind);
    return b;
  }
  ContactLog* Listen(SceneObject* o) { return o->AddComponent<ContactLog>(log); }
  PhysicsWorld& Physics() { return PhysicsWorld::For(world); }
  /// The log's lines that start with `prefix`, and forgets them all.
  std::vector<std::string> Take(const std::string& prefix = "") {
    std::vector<std::string> out;
    for (const auto& line : log)
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    log.clear();
    return out;
  }

  // Declared before the World, so they outlive the callbacks its teardown runs.
  Clock clock;
  std::vector<std::string> log;
  World world{clock};
};

}  // namespace engine::testing
