// The plane physics' step against a bare Box2D loop with the same fixtures: a colony of N cells (a
// solid circle and a trigger each) as one and as three compound bodies, pushed by a ball along the
// static floor of an arena. Prints engine/raw time ratios and heap allocations per step.
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/bench_support.h"
#include "engine/core/time.h"
#include "engine/physics2d/physics2d.h"
#include "engine/scene/world.h"

namespace {

using namespace engine;

// Builds one scene twice, in plain Box2D and through the engine, and times both over the same
// steps. Each comparison computes a single layout and hands it to both worlds, so cell positions,
// grouping into bodies, walls and the ball's start come from shared code. Both world types offer
// the step and ball position calls that the timing template and the report use. The worlds must
// take equal numbers of steps, or their travel figures no longer compare. A change to mass, drag,
// force or shapes on one side has to be mirrored on the other.
constexpr float kDt = 0.02f;
constexpr float kSolidRadius = 0.25f;
// Solids of neighbouring cells just touch, with centres 0.5 apart, while their triggers overlap by
// 0.1 (2 * 0.3 - 0.5). Box2D makes no contacts between fixtures of one body, so this overlap costs
// contacts only where cells of different bodies meet.
constexpr float kTriggerRadius = 0.3f;
constexpr float kCellDensity = 1.0f;
constexpr float kBallRadius = 1.0f;
constexpr float kBallForce = 400.0f;

// Leaves room for the ball between the left wall's face at x = 0 and the colony: it starts
// spanning x = 2.95 to 4.95.
constexpr float kColonyLeft = 5;

struct Layout {
  std::vector<b2Vec2> cells;
  std::vector<int> group;  // which body holds each cell
  float colonyRight = 0;
  float colonyTop = 0;
};

// A hexagonal blob resting on the floor (y = 0), split into vertical bands, one per body.
Layout MakeLayout(int n, int bodies) {
  Layout l;
  // Keeps the blob roughly square: 200 cells give 15 columns and 14 rows, the last row holding 5
  // cells.
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  for (int i = 0; i < n; ++i) {
    const int row = i / columns, column = i % columns;
    const float x = kColonyLeft + kSolidRadius + 2 * kSolidRadius * static_cast<float>(column) +
                    (row % 2 ? kSolidRadius : 0);
    // Rows are sqrt(3) radii apart and odd rows shift by one radius, so diagonal neighbours are
    // also one diameter apart: sqrt(0.25² + 0.433²) = 0.5.
    const float y = kSolidRadius + 1.732f * kSolidRadius * static_cast<float>(row);
    l.cells.push_back({x, y});
    // Integer division cuts the columns into bands: with 15 columns and 3 bodies, columns 0-4 go
    // to body 0, 5-9 to body 1 and 10-14 to body 2.
    l.group.push_back(std::min(bodies - 1, column * bodies / columns));
    l.colonyRight = std::max(l.colonyRight, x + kSolidRadius);
    l.colonyTop = std::max(l.colonyTop, y + kSolidRadius);
  }
  return l;
}

// The arena's walls as boxes (centre, half size): floor, ceiling, left, right.
struct Wall {
  b2Vec2 centre, half;
};
std::vector<Wall> Walls(const Layout& l) {
  // The 40 units to the right are the runway for the push. For 200 cells the colony ends at 12.75,
  // so the right wall's face is at 52.75.
  const float top = l.colonyTop + 10, right = l.colonyRight + 40;
  // The floor's centre at -1 with half height 1 puts its surface at y = 0. The extra 2 in the long
  // half sizes makes the boxes overlap at the corners, leaving no gap there.
  return {{{right / 2, -1}, {right / 2 + 2, 1}},
          {{right / 2, top + 1}, {right / 2 + 2, 1}},
          {{-1, top / 2}, {1, top / 2 + 2}},
          {{right + 1, top / 2}, {1, top / 2 + 2}}};
}

// Left of the colony, pushing it to the right along the floor.
b2Vec2 BallStart() { return {kColonyLeft - kBallRadius - 0.05f, kBallRadius + 0.05f}; }

// --- The raw loop -----------------------------------------------------------------------------------

struct RawWorld {
  // Without gravity, the force on the ball is what drives the scene.
  b2World world{b2Vec2(0, 0)};
  b2Body* ball = nullptr;

  RawWorld(const Layout& l, int bodies, bool continuous) {
    world.SetContinuousPhysics(continuous);
    world.SetAllowSleeping(false);  // a colony being steered never rests
    b2BodyDef staticDef;
    b2Body* ground = world.CreateBody(&staticDef);
    for (const Wall& w : Walls(l)) {
      b2PolygonShape box;
      box.SetAsBox(w.half.x, w.half.y, w.centre, 0);
      b2FixtureDef def;
      def.shape = &box;
      def.friction = 0.4f;  // the engine's default
      ground->CreateFixture(&def);
    }
    std::vector<b2Body*> groups;
    for (int i = 0; i < bodies; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.linearDamping = 1;
      def.angularDamping = 0.05f;
      groups.push_back(world.CreateBody(&def));
    }
    for (size_t i = 0; i < l.cells.size(); ++i) {
      b2Body* body = groups[static_cast<size_t>(l.group[i])];
      b2CircleShape trigger;
      // The group bodies are created at the origin with no rotation, so layout coordinates serve
      // directly as offsets within the body.
      trigger.m_p = l.cells[i];
      trigger.m_radius = kTriggerRadius;
      b2FixtureDef t;
      t.shape = &trigger;
      t.isSensor = true;
      // The trigger adds no mass; the engine scene likewise counts just the solids when it sets a
      // body's mass.
      t.density = 0;
      body->CreateFixture(&t);
      b2CircleShape solid;
      solid.m_p = l.cells[i];
      solid.m_radius = kSolidRadius;
      b2FixtureDef s;
      s.shape = &solid;
      s.density = kCellDensity;  // the n² mass build is outside the timed steps
      s.friction = 0.4f;
      body->CreateFixture(&s);
    }
    b2BodyDef ballDef;
    ballDef.type = b2_dynamicBody;
    ballDef.position = BallStart();
    ballDef.angularDamping = 0.05f;
    ball = world.CreateBody(&ballDef);
    b2CircleShape ballShape;
    ballShape.m_radius = kBallRadius;
    b2FixtureDef b;
    b.shape = &ballShape;
    // Zero density keeps the fixture from contributing mass, so the values set explicitly below
    // are the ball's mass data.
    b.density = 0;
    b.friction = 0.4f;
    ball->CreateFixture(&b);
    b2MassData md;
    ballShape.ComputeMass(&md, 1);
    md.mass = 5;
    // ComputeMass at density 1 gives mass pi and inertia pi / 2 for radius 1. Scaling by 5 / pi
    // turns that into 2.5, the inertia of a solid disc of mass 5.
    md.I *= 5 / (kPi * kBallRadius * kBallRadius);
    ball->SetMassData(&md);
  }

  void Step() {
    // Box2D clears forces after a step by default, so the push is applied again before each one.
    ball->ApplyForceToCenter(b2Vec2(kBallForce, 0), true);
    world.Step(kDt, 8, 3);
  }
  float BallX() const { return ball->GetPosition().x; }
};

// --- The same scene in the engine -------------------------------------------------------------------

struct EngineWorld {
  Clock clock;
  World world{clock};
  // Members initialise in declaration order: the world needs the clock, and the physics reference
  // needs the world. Keep these three in this order.
  PhysicsWorld& physics = PhysicsWorld::For(world);
  RigidBody* ball = nullptr;

  EngineWorld(const Layout& l, int bodies) {
    physics.SetAllowSleeping(false);
    for (const Wall& w : Walls(l)) {
      SceneObject* o = world.CreateObject("wall");
      o->transform().SetPosition({w.centre.x, w.centre.y, 0});
      // The collider takes the full size where Box2D's SetAsBox takes half sizes, hence the
      // doubling.
      o->AddComponent<BoxCollider>()->SetSize({2 * w.half.x, 2 * w.half.y});
    }
    SceneObject* colony = world.CreateObject("colony");
    std::vector<SceneObject*> containers;
    std::vector<float> solidArea(static_cast<size_t>(bodies), 0);
    for (int i = 0; i < bodies; ++i) {
      std::string name = "container";
      name += std::to_string(i);
      SceneObject* c = world.CreateObject(std::move(name), colony);
      RigidBody* body = c->AddComponent<RigidBody>();
      body->SetLinearDrag(1);
      containers.push_back(c);
    }
    for (size_t i = 0; i < l.cells.size(); ++i) {
      const int g = l.group[i];
      SceneObject* cell = world.CreateObject("cell", containers[static_cast<size_t>(g)]);
      cell->transform().SetPosition({l.cells[i].x, l.cells[i].y, 0});
      auto* trigger = cell->AddComponent<CircleCollider>();
      trigger->SetRadius(kTriggerRadius);
      trigger->SetTrigger(true);
      SceneObject* solid = world.CreateObject("main", cell);
      solid->AddComponent<CircleCollider>()->SetRadius(kSolidRadius);
      // Sums the solid area per body, pi * 0.0625 or about 0.196 per cell. The mass is set after
      // this loop, once the sums are complete: about 39.3 for 200 cells in one body.
      solidArea[static_cast<size_t>(g)] += kPi * kSolidRadius * kSolidRadius;
    }
    for (int i = 0; i < bodies; ++i)
      containers[static_cast<size_t>(i)]->GetComponent<RigidBody>()->SetMass(kCellDensity * solidArea[static_cast<size_t>(i)]);
    SceneObject* pusher = world.CreateObject("ball");
    const b2Vec2 start = BallStart();
    pusher->transform().SetPosition({start.x, start.y, 0});
    ball = pusher->AddComponent<RigidBody>();
    ball->SetMass(5);
    pusher->AddComponent<CircleCollider>()->SetRadius(kBallRadius);
  }

  void Step() {
    ball->AddForce({kBallForce, 0});
    physics.Step(kDt);
  }
  float BallX() const { return ball->Position().x; }
};

// Returns the total seconds for the whole run of steps; callers divide by the step count
// themselves. Works for either world type, since it needs nothing but Step().
template <class W>
double TimeSteps(W& w, int steps) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < steps; ++i) w.Step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the raw world with continuous collision off; that cost is measured separately in
// ContinuousCost.
void Compare(int n, int bodies, const char* name) {
  const Layout layout = MakeLayout(n, bodies);
  RawWorld raw(layout, bodies, false);
  EngineWorld ours(layout, bodies);
  const int warmup = 100;
  TimeSteps(raw, warmup);
  TimeSteps(ours, warmup);

  // Alternating rounds, so both see the same machine; the best round of each is its figure.
  const int rounds = 7;
  // The larger colony gets shorter rounds to bound the run time. Each world takes 100 + 7 * 200 =
  // 1500 steps in the small case and 100 + 7 * 40 = 380 in the large one.
  const int steps = n >= 1000 ? 40 : 200;
  double bestRaw = 1e9, bestOurs = 1e9;
  uint64_t ourAllocations = 0, rawAllocations = 0;
  for (int r = 0; r < rounds; ++r) {
    uint64_t before = bench::Allocations();
    bestRaw = std::min(bestRaw, TimeSteps(raw, steps));
    // Allocations add up over all rounds, unlike the times, where one round's minimum survives.
    // That is why they are later divided by rounds * steps and the times by steps alone.
    rawAllocations += bench::Allocations() - before;
    before = bench::Allocations();
    bestOurs = std::min(bestOurs, TimeSteps(ours, steps));
    ourAllocations += bench::Allocations() - before;
  }
  std::printf("step_ms_%d_%s: %.4f\n", n, name, 1000 * bestOurs / steps);
  std::printf("raw_step_ms_%d_%s: %.4f\n", n, name, 1000 * bestRaw / steps);
  std::printf("step_ratio_%d_%s: %.2f\n", n, name, bestOurs / bestRaw);
  // Equal travel shows both loops simulated the same thing.
  std::printf("ball_travel_%d_%s: %.2f\n", n, name, ours.BallX() - BallStart().x);
  std::printf("raw_ball_travel_%d_%s: %.2f\n", n, name, raw.BallX() - BallStart().x);
  if (bench::CountsAllocations()) {
    const double total = static_cast<double>(rounds * steps);
    std::printf("allocs_per_step_%d_%s: %.2f\n", n, name, static_cast<double>(ourAllocations) / total);
    std::printf("raw_allocs_per_step_%d_%s: %.2f\n", n, name, static_cast<double>(rawAllocations) / total);
  }
}

// What continuous collision (the library's default) costs the same colony sliding on the floor.
void ContinuousCost(int n) {
  const Layout layout = MakeLayout(n, 1);
  // Both worlds share one layout and differ only in the continuous flag, so the gap between the
  // two figures is the cost of that flag.
  RawWorld discrete(layout, 1, false), continuous(layout, 1, true);
  TimeSteps(discrete, 100);
  TimeSteps(continuous, 100);
  const int steps = 20;
  std::printf("raw_discrete_step_ms_%d_one_body: %.2f\n", n, 1000 * TimeSteps(discrete, steps) / steps);
  std::printf("raw_continuous_step_ms_%d_one_body: %.2f\n", n, 1000 * TimeSteps(continuous, steps) / steps);
}

}  // namespace

int main() {
  for (int n : {200, 2000}) {
    Compare(n, 1, "one_body");
    Compare(n, 3, "three_bodies");
  }
  ContinuousCost(2000);
  return 0;
}
