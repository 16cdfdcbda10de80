// The colony's physics step (a split check every step, growth attempts that find no room, the
// simulation) against a bare Box2D step of the same fixtures; the split check against as many bare
// overlap queries; heap allocations per step once the colony has its size.
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/bench_support.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/physics_reflection.h"
#include "engine/scene/world.h"
#include "game/colony/colony_types.h"
#include "game/colony/dead_cell.h"
#include "game/colony/grid_generation.h"
#include "game/colony/mushroom.h"
#include "game/colony/mushroom_cell.h"
#include "game/foundation/foundation_types.h"

namespace {

constexpr float kDt = 0.02f;
constexpr float kSpacing = 0.25f;  // one grid square
// Half of kSpacing, so solid circles of side neighbours just touch: 0.125 + 0.125 = 0.25. The
// triggers, at 0.15, reach 0.05 into each other.
constexpr float kSolidRadius = 0.125f;
constexpr float kTriggerRadius = 0.15f;
constexpr float kDetection = 2;  // the colony template's search radius, in cell radii
constexpr int kCellLayer = 8;
constexpr int kTriggerLayer = 9;

// Fills rows from the origin, each as wide as the rounded-up root of n. For n = 200 that is 15
// columns: thirteen full rows and a last one of 5. Cell 17 lands in column 2, row 1, at (0.5,
// 0.25); the integer division gives the row.
std::vector<b2Vec2> SquareBlock(int n) {
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  std::vector<b2Vec2> cells;
  for (int i = 0; i < n; ++i)
    cells.push_back({kSpacing * static_cast<float>(i % columns), kSpacing * static_cast<float>(i / columns)});
  return cells;
}

// --- The bare loop ------------------------------------------------------------------------------------

struct RawColony {
  // The world owns the body and its fixtures, so `body` is valid only as long as this object
  // lives.
  b2World world{b2Vec2(0, 0)};
  b2Body* body = nullptr;
  std::vector<b2Vec2> cells;

  explicit RawColony(const std::vector<b2Vec2>& at) : cells(at) {
    world.SetContinuousPhysics(false);
    // A sleeping body would make later steps almost free. ColonyWorld switches sleeping off too,
    // so both sides do their work in every step.
    world.SetAllowSleeping(false);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.linearDamping = 1;
    def.angularDamping = 0.05f;
    body = world.CreateBody(&def);
    for (const b2Vec2& p : at) {
      b2CircleShape trigger;
      trigger.m_p = p;
      trigger.m_radius = kTriggerRadius;
      b2FixtureDef t;
      t.shape = &trigger;
      t.isSensor = true;
      t.filter.categoryBits = static_cast<uint16_t>(1u << kTriggerLayer);
      body->CreateFixture(&t);
      b2CircleShape solid;
      solid.m_p = p;
      solid.m_radius = kSolidRadius;
      b2FixtureDef s;
      s.shape = &solid;
      s.friction = 0.4f;
      s.filter.categoryBits = static_cast<uint16_t>(1u << kCellLayer);
      body->CreateFixture(&s);
    }
    // The fixtures keep Box2D's default density of 0 and add no mass, so it is set by hand as the
    // cell count times a solid circle's area: 200 cells give 200 × π × 0.125², about 9.82.
    // ColonyWorld uses the same formula, and the two must stay equal for the same push to move
    // both alike.
    b2MassData md{static_cast<float>(at.size()) * engine::kPi * kSolidRadius * kSolidRadius, {0, 0}, 1};
    body->SetMassData(&md);
  }

  void Step() {
    // The same push as in ColonyWorld::Step, so that neither body rests. The iteration counts
    // below are 8 for velocity and 3 for position.
    body->ApplyForceToCenter({1, 0}, true);
    world.Step(kDt, 8, 3);
  }

  // What a neighbour search asks of the library: the cells' layer in a circle, at most eight.
  struct Overlaps final : b2QueryCallback {
    b2CircleShape probe;
    b2Transform at;
    int found = 0;
    // Box2D goes on with the query while this returns true, so a rejected fixture returns true and
    // the eighth hit returns false to end the search early. The layer test comes first because it
    // is far cheaper than the shape test and drops every trigger.
    bool ReportFixture(b2Fixture* f) override {
      if ((f->GetFilterData().categoryBits & (1u << kCellLayer)) == 0) return true;
      if (!b2TestOverlap(&probe, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform())) return true;
      return ++found < 8;
    }
  };

  // The probe radius is 0.125 × 2 = 0.25, so a cell counts when its centre is nearer than 0.25 +
  // 0.125 = 0.375. That takes in side neighbours at 0.25 and diagonal ones at about 0.354, but not
  // those at 0.5. The cell finds itself as well, so an inner cell would reach 9 and stops at 8,
  // while a corner cell of a full block gets 4.
  int QueryAll() {
    int total = 0;
    Overlaps q;
    q.probe.m_radius = kSolidRadius * kDetection;
    for (const b2Vec2& local : cells) {
      // Cells are stored in the body's own space and the body moves with each step, so each probe
      // centre is converted to world space first.
      const b2Vec2 p = body->GetWorldPoint(local);
      q.at.Set(p, 0);
      // One callback object serves all the cells; without this reset the cap of eight would hold
      // for the whole colony instead of each cell.
      q.found = 0;
      b2AABB box;
      box.lowerBound = p - b2Vec2(q.probe.m_radius, q.probe.m_radius);
      box.upperBound = p + b2Vec2(q.probe.m_radius, q.probe.m_radius);
      world.QueryAABB(&q, box);
      total += q.found;
    }
    return total;
  }
};

// --- The colony -----------------------------------------------------------------------------------------

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "colony_bench: %s\n", why);
  std::exit(1);
}

// The clock is declared before the world that is built on it, so it is also destroyed after it.
// The raw pointers refer to components that live in this world.
struct ColonyWorld {
  engine::Clock clock;
  engine::World world{clock};
  game::Mushroom* colony = nullptr;
  engine::RigidBody* body = nullptr;

  explicit ColonyWorld(const std::vector<b2Vec2>& at) {
    engine::PhysicsWorld::For(world).SetAllowSleeping(false);
    const int n = static_cast<int>(at.size());
    // An open grid that holds the colony; every square is then blocked, so growth attempts run their
    // whole refresh and find no room (the steady state: no cell added).
    auto* grid = world.CreateObject("Grid")->AddComponent<game::GridGeneration>();
    grid->cellRadius = kSpacing / 2;
    // For 200 cells the side is 2 × 0.25 × 15 + 4 = 11.5 units, against a block 15 × 0.25 = 3.75
    // wide.
    grid->gridWorldSize = {2 * kSpacing * std::ceil(std::sqrt(static_cast<float>(n))) + 4, 2 * kSpacing * std::ceil(std::sqrt(static_cast<float>(n))) + 4};
    grid->Init();

    engine::World::Hold hold(world);
    engine::SceneObject* root = world.CreateObject("Colony");
    colony = root->AddComponent<game::Mushroom>();
    // One above the n cells placed below, so the colony stays under its maximum and the limit is
    // not what stops growth.
    colony->maxCellCount = n + 1;
    colony->permanentGrow = true;
    colony->canSplit = true;
    colony->splitDelay = 0;  // a check in every step
    colony->cellGroupDetectionRadiusMultiplier = kDetection;
    colony->bodyDrag.ConstantValue = 1;
    engine::SceneObject* container = world.CreateObject("Body0", root);
    body = container->AddComponent<engine::RigidBody>();
    body->SetMass(static_cast<float>(n) * engine::kPi * kSolidRadius * kSolidRadius);
    colony->_subGroupContainers.emplace_back(container);
    colony->_deadCellContainer = world.CreateObject("DeadCells", root);

    engine::SceneObject* cell = world.CreateObject("CellTemplate", root);
    // A layer belongs to an object, not to a collider, so the trigger sits on the cell and the
    // solid circle on a child with its own layer. RawColony gives its two fixtures the matching
    // category bits.
    cell->SetLayer(kTriggerLayer);
    auto* mc = cell->AddComponent<game::MushroomCell>();
    auto* trigger = cell->AddComponent<engine::CircleCollider>();
    trigger->SetTrigger(true);
    trigger->SetRadius(kTriggerRadius);
    engine::SceneObject* solidObject = world.CreateObject("Body", cell);
    solidObject->SetLayer(kCellLayer);
    auto* solid = solidObject->AddComponent<engine::CircleCollider>();
    solid->SetRadius(kSolidRadius);
    mc->mainCollider = solid;
    cell->SetActive(false);
    colony->_baseCell = mc;
    engine::SceneObject* dead = world.CreateObject("DeadCellTemplate", root);
    colony->_deadCell = dead->AddComponent<game::DeadCell>();
    dead->SetActive(false);
    // Released only once the colony's fields are set and both templates are inactive; Init and
    // BeginSimulation follow, as they need the finished setup.
    hold.Release();

    colony->Init();
    colony->BeginSimulation();
    // The simulation has to start with one active cell, which takes the first position. The loop
    // below therefore begins at 1 and adds the other n - 1.
    if (colony->activeCells().empty()) Fail("the cell pool is empty (the log says why the cells could not be copied)");
    colony->activeCells()[0]->transform().SetPosition({at[0].x, at[0].y, 0});
    for (int i = 1; i < n; ++i) {
      game::MushroomCell* added = colony->AddCell();
      if (!added) Fail("the cell pool ran dry");
      added->transform().SetPosition({at[static_cast<size_t>(i)].x, at[static_cast<size_t>(i)].y, 0});
    }
    for (int x = 0; x < grid->Width(); ++x)
      for (int y = 0; y < grid->Height(); ++y) grid->SetCellValue({x, y}, game::GridGeneration::kBlocked, true);
  }

  bool flagSplit = true;  // as a hazard would, every step

  // Split is written anew before each frame, so the choice between checking and not checking takes
  // effect on the very next step. Measure flips flagSplit to time both cases.
  void Step() {
    colony->Split = flagSplit;
    body->AddForce({1, 0});
    world.RunFrame(kDt);
  }
};

// Returns the total for all `times` calls, not the mean, so whoever prints a figure has to divide
// by the same count.
template <class Fn>
double Seconds(Fn&& fn, int times) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < times; ++i) fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Measure(int n) {
  const std::vector<b2Vec2> at = SquareBlock(n);
  RawColony raw(at);
  ColonyWorld ours(at);
  // Both sides take the same 50 steps, so contacts and buffers have settled before anything is
  // timed or counted.
  for (int i = 0; i < 50; ++i) {
    raw.Step();
    ours.Step();
  }
  // A colony that split or changed its cell count would no longer match the n fixtures of the bare
  // body, and the ratios would compare different work.
  if (ours.colony->_subGroups().size() != 1 || static_cast<int>(ours.colony->activeCells().size()) != n)
    Fail("the colony did not stay whole while warming up");

  // Alternating rounds, so both see the same machine; the best round of each is its figure.
  const int rounds = 7;
  // Larger colonies get fewer steps to keep the run short: 200 steps for 200 cells, 50 for 1000
  // and 20 for 5000.
  const int steps = n >= 5000 ? 20 : (n >= 1000 ? 50 : 200);
  double bestRaw = 1e9, bestOurs = 1e9, bestUncut = 1e9, bestCheck = 1e9, bestQueries = 1e9;
  uint64_t stepAllocations = 0;
  int neighbours = 0;
  for (int r = 0; r < rounds; ++r) {
    bestRaw = std::min(bestRaw, Seconds([&] { raw.Step(); }, steps));
    // Only the steps with a split check are counted. Unlike the times, allocations are summed over
    // all rounds and later divided by rounds × steps, which is 7 × 200 = 1400 for 200 cells.
    const uint64_t before = bench::Allocations();
    bestOurs = std::min(bestOurs, Seconds([&] { ours.Step(); }, steps));
    stepAllocations += bench::Allocations() - before;
    ours.flagSplit = false;
    bestUncut = std::min(bestUncut, Seconds([&] { ours.Step(); }, steps));
    // Put back before the next round, whose first colony timing must include the check.
    ours.flagSplit = true;
    bestCheck = std::min(bestCheck, Seconds([&] { ours.colony->ForceCheckSplit(); }, 5));
    bestQueries = std::min(bestQueries, Seconds([&] { neighbours = raw.QueryAll(); }, 5));
  }
  std::printf("colony_step_ms_%d: %.4f\n", n, 1000 * bestOurs / steps);
  std::printf("raw_step_ms_%d: %.4f\n", n, 1000 * bestRaw / steps);
  // Both totals cover the same number of steps, so they divide directly. The split check and the
  // bare queries likewise both ran 5 times.
  std::printf("colony_step_ratio_%d: %.2f\n", n, bestOurs / bestRaw);
  // The same step without a cut to check: growth and the simulation only.
  std::printf("colony_step_without_check_ms_%d: %.4f\n", n, 1000 * bestUncut / steps);
  std::printf("colony_step_without_check_ratio_%d: %.2f\n", n, bestUncut / bestRaw);
  std::printf("split_check_ms_%d: %.4f\n", n, 1000 * bestCheck / 5);
  std::printf("raw_overlap_queries_ms_%d: %.4f\n", n, 1000 * bestQueries / 5);
  std::printf("split_check_ratio_%d: %.2f\n", n, bestCheck / bestQueries);
  std::printf("raw_neighbours_found_%d: %d\n", n, neighbours);
  if (bench::CountsAllocations())
    std::printf("allocs_per_step_%d: %.2f\n", n, static_cast<double>(stepAllocations) / (rounds * steps));
}

}  // namespace

int main() {
  engine::Log::SetEcho(false);  // the forced checks announce themselves; keep the figures readable
  engine::RegisterPhysicsTypes();
  game::RegisterFoundationTypes();
  game::RegisterColonyTypes();
  // Each size builds its own pair of worlds, so no state carries over from one size to the next.
  for (int n : {200, 1000, 5000}) Measure(n);
  return 0;
}
