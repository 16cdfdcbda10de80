// Rigid bodies: forces, drag, physics moves, teleports and the pose sync, compound mass, locks,
// continuous detection and spring joints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/engine/physics2d/physics_fixture.h"

namespace engine::testing {
namespace {

// Builds small scenes with the physics fixture, advances them with Steps, and compares positions
// and velocities with values worked out by hand. Code acts on a RigidBody or a Transform, a step
// moves the bodies, and the resulting poses are written back to the scene objects. Expected values
// use kDt as the length of one step, so it must equal the step that the fixture runs. Gravity is
// zero, so a body moves just by what a test does to it.
constexpr float kDt = 0.02f;

TEST_F(PhysicsTest, AForceLastsOneStepAndImpulsesChangeVelocityAtOnce) {
  SceneObject* o = Object("ball", {0, 0});
  RigidBody* body = Body(o);
  Circle(o, 0.5f);
  body->SetMass(2);
  body->AddForce({10, 0});
  Steps();
  // Force over mass times the step: 10 / 2 · 0.02 = 0.1.
  EXPECT_NEAR(body->Velocity().x, 10 / 2.0f * kDt, 1e-5);
  Steps(3);
  EXPECT_NEAR(body->Velocity().x, 0.1f, 1e-5) << "the force is gone after its step";
  body->AddForce({0, 4}, ForceMode::Impulse);
  // An impulse is divided by the mass, 4 / 2 = 2, and needs no step to show.
  EXPECT_NEAR(body->Velocity().y, 2, 1e-5);
  body->AddForce({0, 1}, ForceMode::VelocityChange);
  // VelocityChange ignores the mass, so the full 1 is added to the 2 from before.
  EXPECT_NEAR(body->Velocity().y, 3, 1e-5);
  EXPECT_EQ(Physics().Gravity(), Vector2(0, 0));
}

// The steering's drag switch: 1 while no finger is down, 10 while one is.
TEST_F(PhysicsTest, LinearDragDecidesHowFarAPushedBodySlides) {
  auto slide = [&](float drag) {
    // The height depends on the drag, 100 and 10 here, so the two balls cannot touch each other.
    SceneObject* o = Object("ball", {0, 10 * drag});
    RigidBody* body = Body(o);
    Circle(o, 0.5f);
    body->SetLinearDrag(drag);
    body->AddForce({5, 0}, ForceMode::Impulse);
    return body;
  };
  RigidBody* slow = slide(10);
  RigidBody* fast = slide(1);
  const int steps = 150;
  Steps(steps);
  auto expected = [&](float drag) {  // v shrinks by 1 / (1 + drag dt) each step, then moves the body
    double d = 0, v = 5;
    // With drag 1 the first step gives v = 5 / 1.02 ≈ 4.90 and moves the ball by about 0.098.
    // After 150 steps that adds up to about 4.74, against about 0.5 with drag 10.
    for (int i = 0; i < steps; ++i) d += (v /= 1 + drag * kDt) * kDt;
    return static_cast<float>(d);
  };
  EXPECT_NEAR(fast->Position().x, expected(1), 1e-3);
  EXPECT_NEAR(slow->Position().x, expected(10), 1e-3);
  EXPECT_GT(fast->Position().x, 5 * slow->Position().x);

  const float before = fast->Velocity().x;
  fast->SetLinearDrag(10);
  Steps();
  // A changed drag counts from the next step on: the speed is divided by 1.2.
  EXPECT_NEAR(fast->Velocity().x, before / (1 + 10 * kDt), 1e-5);
}

TEST_F(PhysicsTest, AKinematicMoveArrivesInOneStepPushesAndStops) {
  SceneObject* pusher = Object("pusher", {0, 0});
  RigidBody* body = Body(pusher, BodyKind::Kinematic);
  Circle(pusher, 0.5f);
  SceneObject* cell = Object("cell", {1.2f, 0});
  Body(cell);
  Circle(cell, 0.5f);
  body->MovePosition({1, 0});
  Steps();
  EXPECT_NEAR(pusher->transform().Position().x, 1, 1e-4);
  // The move must leave no velocity behind, or the following steps would carry the pusher past its
  // target.
  EXPECT_EQ(body->Velocity(), Vector2(0, 0));
  Steps(5);
  EXPECT_NEAR(pusher->transform().Position().x, 1, 1e-4);
  // The cell starts clear of the pusher, 1.2 apart with radii adding up to 1. After the move the
  // centres are just 0.2 apart, and the solver needs the extra steps to push the cell out.
  EXPECT_GT(cell->transform().Position().x, 1.45f) << "what was in the way is pushed out";
}

// Counts move notifications, which tells moves made by code from poses written back by the
// physics.
class MoveCounter final : public Component {
 public:
  void OnTransformMoved(SceneObject&) override { ++moves; }
  int moves = 0;
};

TEST_F(PhysicsTest, PosesAreWrittenBackQuietlyAndCodeMovesTeleport) {
  SceneObject* o = Object("ball", {0, 0});
  o->transform().SetPosition({0, 0, 3});
  RigidBody* body = Body(o);
  Circle(o, 0.5f);
  auto* counter = o->AddComponent<MoveCounter>();
  // Without angular drag, 50 steps of 0.02 s at 90 degrees per second make exactly a quarter turn.
  body->SetAngularDrag(0);
  body->SetVelocity({1, 0});
  body->SetAngularVelocity(90);
  Steps(50);
  const Vector3 p = o->transform().Position();
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_EQ(p.z, 3) << "the depth is kept";
  EXPECT_NEAR(o->transform().EulerAngles().z, 90, 1e-2);
  EXPECT_EQ(counter->moves, 0) << "the sync is not a move by code";

  o->transform().SetPosition({5, 5, 3});
  // The body follows the transform at once, with no step in between.
  EXPECT_EQ(body->Position(), Vector2(5, 5));
  EXPECT_NEAR(body->Velocity().x, 1, 1e-5) << "a teleport keeps the velocity";
  Steps();
  EXPECT_NEAR(o->transform().Position().x, 5 + kDt, 1e-4);

  SceneObject* parent = Object("parent", {0, 0});
  o->SetParent(parent);
  parent->transform().SetPosition({-10, 0, 0});  // moving an ancestor carries the body along
  // The body stood at 5.02 after the last step, and the parent's move takes it to -4.98.
  EXPECT_NEAR(body->Position().x, -10 + 5 + kDt, 1e-4);
}

TEST_F(PhysicsTest, ACompoundBodyTakesItsCentreFromItsSolidScaledShapes) {
  SceneObject* root = Object("group", {10, 0});
  RigidBody* body = Body(root);
  Circle(Object("left", {9, 0}, root), 1);
  SceneObject* right = Object("right", {13, 0}, root);
  right->transform().SetLocalScale({2, 2, 2});
  Circle(right, 1);
  Circle(Object("sense", {0, 0}, root), 5, true);  // triggers weigh nothing
  // Areas 1 and 4 (the right circle is scaled twice): (-1·1 + 3·4) / 5 = 2.2 from the origin.
  EXPECT_NEAR(body->WorldCenterOfMass().x, 12.2f, 1e-4);
  EXPECT_NEAR(body->CenterOfMass().x, 2.2f, 1e-4);
  // The trigger adds no mass but is still counted as a shape.
  EXPECT_EQ(Physics().ShapeCount(), 3);

  right->transform().SetLocalPosition({-1, 0, 0});  // a child moved relative to its body
  // Both circles now sit at -1 from the root, so their areas no longer matter and the centre is 10
  // - 1 = 9.
  EXPECT_NEAR(body->WorldCenterOfMass().x, 9, 1e-4);
  body->AddForce({3, 0}, ForceMode::Impulse);
  EXPECT_NEAR(body->Velocity().x, 3, 1e-4) << "the body's mass (1) is its own, not its shapes' area";
}

TEST_F(PhysicsTest, FrozenAxesAndRotationStayPut) {
  SceneObject* o = Object("slider", {2, 1});
  RigidBody* body = Body(o);
  Circle(o, 0.5f);
  body->SetConstraints(BodyConstraints::FreezePositionX | BodyConstraints::FreezeRotation);
  Steps();
  body->AddForce({3, 4}, ForceMode::Impulse);
  body->AddTorque(10, ForceMode::Impulse);
  Steps(20);
  EXPECT_NEAR(body->Position().x, 2, 1e-3);
  // With mass 1 the free axis moves 4 · 0.4 s = 1.6, from 1 to about 2.6. Unfrozen, x would have
  // reached about 3.2.
  EXPECT_GT(body->Position().y, 2);
  EXPECT_NEAR(body->Rotation(), 0, 1e-3);

  body->SetConstraints(BodyConstraints::None);
  body->AddForce({3, 0}, ForceMode::Impulse);
  Steps(5);
  // Lifting the constraints frees the body again: 3 · 0.1 s takes it to about 2.3.
  EXPECT_GT(body->Position().x, 2.1f);
}

TEST_F(PhysicsTest, OnlyContinuousBodiesStopAtThinWallsAtHighSpeed) {
  SceneObject* wall = Object("wall", {5, 0});
  Box(wall, {0.1f, 10});
  // At 600 units per second a 0.02 s step asks for 12 units, far more than the wall's thickness of
  // 0.1. Checking for overlap just at the end of a step can therefore miss the wall. The two shots
  // use different heights to stay out of each other's way.
  auto shoot = [&](bool continuous, float y) {
    SceneObject* o = Object("bullet", {0, y});
    RigidBody* body = Body(o);
    Circle(o, 0.1f);
    body->SetContinuousDetection(continuous);
    body->SetVelocity({600, 0});
    return o;
  };
  SceneObject* discrete = shoot(false, -2);
  Steps(4);
  EXPECT_GT(discrete->transform().Position().x, 6) << "a discrete body passes through";
  SceneObject* swept = shoot(true, 2);
  Steps(4);
  EXPECT_LT(swept->transform().Position().x, 5);
}

TEST_F(PhysicsTest, ASpringPullsBackKeepsItsLimitsAndBreaks) {
  SceneObject* a = Object("a", {0, 0});
  Body(a);
  Circle(a, 0.2f);
  SceneObject* b = Object("b", {3, 0});
  RigidBody* bBody = Body(b);
  Circle(b, 0.2f);
  // The bodies start 3 apart, and that distance is the spring's rest length, so the spring begins
  // relaxed with 0.5 to go before its maximum.
  auto* spring = a->AddComponent<SpringJoint>();
  spring->connectedBody = bBody;
  spring->spring = 40;
  spring->damper = 2;
  spring->maxDistance = 3.5f;
  Steps();
  EXPECT_TRUE(spring->IsConnected());

  bBody->SetVelocity({20, 0});
  float longest = 0;
  for (int i = 0; i < 100; ++i) {
    Steps();
    // The peak is taken after every step, since a look at the end alone would miss a brief
    // overshoot.
    longest = std::max(longest, std::fabs(b->transform().Position().x - a->transform().Position().x));
  }
  EXPECT_LT(longest, 3.5f + 0.05f) << "the maximum distance holds";
  // Gives the damper time to calm the swing before the rest length is checked.
  Steps(200);
  EXPECT_NEAR(b->transform().Position().x - a->transform().Position().x, 3, 0.05f) << "back to its rest length";

  int breaks = 0;
  float breakingForce = 0;
  spring->breakForce = 50;
  spring->AddBreakHandler([&](SpringJoint&, float force) {
    ++breaks;
    breakingForce = force;
  });
  // Twice the earlier speed, now with a break force set, so the pull at the maximum distance
  // exceeds 50.
  bBody->SetVelocity({40, 0});
  Steps(30);
  EXPECT_EQ(breaks, 1);
  EXPECT_GT(breakingForce, 50);
  // Looks the joint up again instead of using spring, which points to a destroyed component by
  // now.
  EXPECT_EQ(a->GetComponent<SpringJoint>(), nullptr) << "a broken joint is destroyed";
}

}  // namespace
}  // namespace engine::testing
