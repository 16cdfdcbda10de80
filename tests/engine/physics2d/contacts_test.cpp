// Contact callbacks: triggers entered, stayed in and left; shapes moving between bodies; removals;
// the layer matrix; callbacks that change the scene while they are delivered.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/physics2d/physics_fixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

int Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST_F(PhysicsTest, ACellMovingThroughATriggerEntersStaysAndExitsOnce) {
  SceneObject* zone = Object("zone", {0, 0});
  Box(zone, {2, 2}, true);
  Listen(zone);
  SceneObject* cell = Object("cell", {-3, 0});
  Body(cell)->SetVelocity({10, 0});  // before the first step: the body exists once it is enabled
  Circle(cell, 0.25f);
  Listen(cell);

  std::vector<std::string> seen;
  for (int i = 0; i < 60; ++i) {
    Steps();
    for (const auto& line : Take()) seen.push_back(line);
  }
  // 10 units/s for 1.2 s: it crosses the 2.5-unit overlap span in about 12 steps.
  EXPECT_EQ(Count(seen, "zone enter cell"), 1);
  EXPECT_EQ(Count(seen, "zone exit cell"), 1);
  EXPECT_EQ(Count(seen, "cell enter zone"), 1);
  EXPECT_EQ(Count(seen, "cell exit zone"), 1);
  const int stays = Count(seen, "zone stay cell");
  EXPECT_GE(stays, 10);
  EXPECT_LE(stays, 14);
  EXPECT_EQ(Count(seen, "cell stay zone"), stays);
  const auto first = [&](const std::string& s) { return std::find(seen.begin(), seen.end(), s) - seen.begin(); };
  EXPECT_LT(first("zone enter cell"), first("zone stay cell"));
  EXPECT_LT(first("zone stay cell"), first("zone exit cell"));
  EXPECT_EQ(Count(seen, "cell began zone"), 0) << "a trigger never collides";
}

// The colony's shape: containers with bodies, cells with a trigger, and a solid circle on a child.
class ColonyTest : public PhysicsTest {
 protected:
  SceneObject* Container(const std::string& name) {
    SceneObject* c = Object(name, {0, 0}, root);
    RigidBody* b = Body(c);
    b->SetLinearDrag(50);  // keeps the pieces where they are while contacts come and go
    Listen(c);
    return c;
  }
  SceneObject* Cell(const std::string& name, SceneObject* container, Vector2 at) {
    SceneObject* cell = Object(name, at, container);
    Circle(cell, 0.6f, true);
    Circle(Object(name + "-solid", at, cell), 0.4f);
    Listen(cell);
    return cell;
  }
  SceneObject* root = Object("colony", {0, 0});
};

TEST_F(ColonyTest, CellsMoveBetweenBodiesOnSplitAndMerge) {
  SceneObject* main = Container("main");
  SceneObject* piece = Container("piece");
  Cell("a", main, {0, 0});
  SceneObject* b = Cell("b", main, {0.9f, 0});  // triggers overlap each other's and the solids
  SceneObject* hazard = Object("hazard", {0.9f, 1.0f});  // reaches b's trigger only
  Circle(hazard, 0.5f, true);
  Steps();
  auto* bTrigger = b->GetComponent<CircleCollider>();
  EXPECT_EQ(bTrigger->AttachedBody(), main->GetComponent<RigidBody>());
  // Cells of one body never touch each other; b's trigger does reach the hazard.
  auto lines = Take();
  EXPECT_EQ(Count(lines, "a enter b"), 0);
  EXPECT_EQ(Count(lines, "main enter hazard"), 1);

  b->SetParent(piece);  // the split
  Steps();
  EXPECT_EQ(bTrigger->AttachedBody(), piece->GetComponent<RigidBody>());
  lines = Take();
  EXPECT_EQ(Count(lines, "main exit hazard"), 1) << "the hazard contact left the main body";
  EXPECT_EQ(Count(lines, "piece enter hazard"), 1);
  EXPECT_EQ(Count(lines, "b exit hazard"), 1) << "a move to another body ends the cell's contacts";
  EXPECT_EQ(Count(lines, "b enter hazard"), 1);
  EXPECT_EQ(Count(lines, "a enter b"), 1) << "the two pieces' cells now touch";
  EXPECT_EQ(Count(lines, "a enter b-solid"), 1);
  EXPECT_EQ(Count(lines, "b enter a"), 1);
  EXPECT_EQ(Count(lines, "b enter a-solid"), 1);
  // A body's object hears the contacts of all its colliders: b with a's trigger and solid.
  EXPECT_EQ(Count(lines, "main enter b"), 2);
  EXPECT_EQ(Count(lines, "piece enter a"), 2);

  Steps();
  lines = Take();
  EXPECT_EQ(Count(lines, "a stay b"), 1);
  EXPECT_EQ(Count(lines, "a enter b"), 0);

  b->SetParent(main);  // the merge
  Steps();
  lines = Take();
  EXPECT_EQ(Count(lines, "a exit b"), 1);
  EXPECT_EQ(Count(lines, "a exit b-solid"), 1);
  EXPECT_EQ(Count(lines, "b exit a"), 1);
  EXPECT_EQ(Count(lines, "piece exit hazard"), 1);
  EXPECT_EQ(Count(lines, "main enter hazard"), 1);
  EXPECT_EQ(bTrigger->AttachedBody(), main->GetComponent<RigidBody>());
  Steps();
  EXPECT_THAT(Take("a "), IsEmpty());
}

TEST_F(ColonyTest, ACellMovedWithinItsBodyKeepsItsContacts) {
  SceneObject* main = Container("main");
  SceneObject* a = Cell("a", main, {0, 0});
  SceneObject* zone = Object("zone", {0, 0});
  Box(zone, {4, 4}, true);
  Steps();
  EXPECT_EQ(Count(Take(), "a enter zone"), 1);
  a->transform().SetLocalPosition({0.5f, 0, 0});  // reshapes the fixture on the same body
  Steps();
  EXPECT_THAT(Take("a "), ElementsAre("a stay zone"));
  zone->transform().SetPosition({0.2f, 0, 0});  // a static shape rebuilt
  Steps();
  EXPECT_THAT(Take("a "), ElementsAre("a stay zone"));
}

TEST_F(PhysicsTest, RemovingAColliderEndsItsContactsAtOnce) {
  SceneObject* zone = Object("zone", {0, 0});
  Box(zone, {4, 4}, true);
  Listen(zone);
  struct Case {
    const char* name;
    void (*remove)(World&, SceneObject*);
    void (*restore)(SceneObject*);
  };
  const Case cases[] = {
      {"deactivated", [](World&, SceneObject* o) { o->SetActive(false); }, [](SceneObject* o) { o->SetActive(true); }},
      {"collider disabled", [](World&, SceneObject* o) { o->GetComponent<Collider>()->SetEnabled(false); },
       [](SceneObject* o) { o->GetComponent<Collider>()->SetEnabled(true); }},
      {"body disabled", [](World&, SceneObject* o) { o->GetComponent<RigidBody>()->SetEnabled(false); },
       [](SceneObject* o) { o->GetComponent<RigidBody>()->SetEnabled(true); }},
  };
  SceneObject* cell = Object("cell", {0, 0});
  Body(cell);
  Circle(cell, 0.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Steps();
    Take();
    c.remove(world, cell);
    EXPECT_THAT(Take("zone"), ElementsAre("zone exit cell")) << "delivered inside the removing call";
    Steps();
    // A collider whose body went away is static now: a static shape inside a static trigger is no pair.
    EXPECT_THAT(Take("zone"), IsEmpty());
    c.restore(cell);
    Steps();
    EXPECT_THAT(Take("zone"), ElementsAre("zone enter cell"));
  }
  EXPECT_EQ(Physics().ShapeCount(), 2);
  cell->SetActive(false);
  EXPECT_EQ(Physics().ShapeCount(), 1) << "an inactive object has no shapes";
  cell->SetActive(true);
  Steps();
  Take();
  world.Destroy(cell);  // during play: at the end of the frame, while the collider still exists
  EXPECT_THAT(Take("zone"), IsEmpty());
  Steps();
  EXPECT_THAT(Take("zone"), ElementsAre("zone stay cell", "zone exit cell"));
  EXPECT_EQ(Physics().ShapeCount(), 1);
}

// A hazard that takes every cell it touches out of play, inside its enter callback.
class Remover final : public Component {
 public:
  explicit Remover(std::vector<std::string>& log) : log_(log) {}
  void OnTriggerEntered(Collider& other) override {
    log_.push_back("enter " + other.Owner().Name());
    other.Owner().SetActive(false);
  }
  void OnTriggerExited(Collider& other) override { log_.push_back("exit " + other.Owner().Name()); }

 private:
  std::vector<std::string>& log_;
};

TEST_F(PhysicsTest, CallbacksMayDeactivateWhatTheyTouchInAStableOrder) {
  auto run = [](std::vector<std::string>& out) {
    Clock c;
    World w{c};
    SceneObject* hazard = w.CreateObject("hazard");
    hazard->AddComponent<BoxCollider>()->SetTrigger(true);
    hazard->AddComponent<Remover>(out);
    for (int i = 0; i < 4; ++i) {
      SceneObject* cell = w.CreateObject("cell" + std::to_string(i));
      cell->transform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
      cell->AddComponent<RigidBody>();
      cell->AddComponent<CircleCollider>()->SetRadius(0.2f);
    }
    for (int i = 0; i < 3; ++i) w.RunFrame(c.fixedDeltaTime());
  };
  std::vector<std::string> first, second;
  run(first);
  run(second);
  // Exits caused by a callback queue behind the events of the step already under way.
  EXPECT_THAT(first, ElementsAre("enter cell0", "enter cell1", "enter cell2", "enter cell3", "exit cell0", "exit cell1",
                                 "exit cell2", "exit cell3"));
  EXPECT_EQ(first, second);
}

TEST_F(PhysicsTest, TheLayerMatrixDecidesWhichLayersTouch) {
  SceneObject* zone = Object("zone", {0, 0});
  zone->SetLayer(3);
  Box(zone, {2, 2}, true);
  Listen(zone);
  SceneObject* wall = Object("wall", {0, 3});
  wall->SetLayer(5);
  Box(wall, {4, 1});
  SceneObject* ball = Object("ball", {0, 0});
  ball->SetLayer(4);
  Body(ball);
  Circle(ball, 0.3f);
  Listen(ball);

  Physics().SetLayersCollide(3, 4, false);
  Physics().SetLayersCollide(4, 5, false);
  EXPECT_FALSE(Physics().LayersCollide(4, 3));
  Steps(2);
  EXPECT_THAT(Take(), IsEmpty());

  Physics().SetLayersCollide(3, 4, true);
  Steps(2);  // the library finds the pairs a filter change allows at the end of a step
  EXPECT_THAT(Take("zone"), ElementsAre("zone enter ball"));
  // Through the wall's layer while it is off; stopped by the wall once it is on.
  ball->GetComponent<RigidBody>()->SetVelocity({0, 20});
  Steps(20);
  EXPECT_GT(ball->transform().Position().y, 4.0f);
  EXPECT_EQ(Count(Take(), "ball began wall"), 0);
  ball->transform().SetPosition({0, 0, 0});
  Physics().SetLayersCollide(4, 5, true);
  ball->GetComponent<RigidBody>()->SetVelocity({0, 20});
  Steps(20);
  EXPECT_LT(ball->transform().Position().y, 2.5f);
  EXPECT_EQ(Count(Take(), "ball began wall"), 1);

  std::array<LayerMask, 32> rows;
  rows.fill(kEveryLayer);
  rows[4] = ~LayerBit(5);  // one side saying no is enough
  Physics().SetLayerCollisionMatrix(rows);
  EXPECT_FALSE(Physics().LayersCollide(5, 4));
  EXPECT_TRUE(Physics().LayersCollide(3, 4));
}

TEST_F(PhysicsTest, CollisionsReachBothSidesWithNormalsFacingTheOther) {
  struct Normals final : Component {
    void OnCollisionBegan(const Collision& c) override {
      normal = c.contacts[0].normal;
      count = c.contactCount;
      other = c.collider;
    }
    Vector2 normal{};
    int count = -1;
    Collider* other = nullptr;
  };
  SceneObject* wall = Object("wall", {2, 0});
  Collider* wallShape = Box(wall, {1, 4});
  auto* wallSide = wall->AddComponent<Normals>();
  SceneObject* ball = Object("ball", {0, 0});
  Body(ball)->SetVelocity({10, 0});
  Circle(ball, 0.5f);
  auto* ballSide = ball->AddComponent<Normals>();
  Steps(10);
  EXPECT_EQ(ballSide->other, wallShape);
  EXPECT_GE(ballSide->count, 1);
  EXPECT_NEAR(ballSide->normal.x, 1, 1e-4);
  EXPECT_NEAR(wallSide->normal.x, -1, 1e-4);
}

TEST_F(PhysicsTest, TwoTriggersReportEachOther) {
  SceneObject* a = Object("a", {0, 0});
  Body(a, BodyKind::Dynamic);
  Circle(a, 1, true);
  Listen(a);
  SceneObject* b = Object("b", {0.5f, 0});
  Circle(b, 1, true);
  Steps();
  EXPECT_THAT(Take(), ElementsAre("a enter b"));
}

}  // namespace
}  // namespace engine::testing
