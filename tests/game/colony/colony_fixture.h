// A World with the plane physics, an open occupancy grid and a colony built in code the way the
// colony template lays it out; cells can be grown or placed by hand, and the log is recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/reflection.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/physics_reflection.h"
#include "engine/render/renderer_types.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "game/colony/colony_types.h"
#include "game/colony/dead_cell.h"
#include "game/colony/grid_generation.h"
#include "game/colony/mushroom.h"
#include "game/colony/mushroom_cell.h"
#include "game/colony/mushroom_sub_group.h"
#include "game/foundation/foundation_types.h"
#include "tests/game/colony/cell_template.h"

namespace game::testing {

inline constexpr int kObstacleLayer = 10;
/// Grid squares 0.4 wide: grown cells do not touch, and a search of three radii (reach 0.5) finds only
/// the four straight neighbours, so the eight-result buffer never cuts a link in these tests.
inline constexpr float kGridCellRadius = 0.2f;
inline constexpr float kSpacing = 2 * kGridCellRadius;

inline const engine::Color kMain{0.2f, 0.8f, 0.3f, 1};
inline const engine::Color kOther{0.5f, 0.5f, 0.5f, 1};
inline const engine::Color kPowerUp{1, 0.9f, 0.1f, 1};

class ColonyTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  ColonyTest() {
    engine::RegisterRenderTypes();
    engine::RegisterPhysicsTypes();
    RegisterFoundationTypes();
    RegisterColonyTypes();
    engine::Random::Seed(1234);
    logId_ = engine::Log::AddCallback([this](engine::LogLevel level, std::string_view message, std::string_view) {
      (level >= engine::LogLevel::Error ? errors : infos).emplace_back(message);
    });
  }
  ~ColonyTest() override { engine::Log::RemoveCallback(logId_); }

  // The pools copy cells with the data layer, which needs every component of a cell described.
  void SetUp() override {
    for (const char* type : {"RigidBody", "CircleCollider", "SpriteRenderer", "ParticleSystem"})
      if (!engine::FindType(type)) GTEST_SKIP() << type << " has no data form yet, so cells cannot be copied into pools";
  }

  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
  }
  void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds * 60 + 0.5f)); }
  /// Frames of exactly one physics step each.
  void RunSteps(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(clock.fixedDeltaTime());
  }

  GridGeneration& MakeGrid(engine::Vector2 size = {40, 40}) {
    engine::SceneObject* o = world.CreateObject("Grid");
    grid = o->AddComponent<GridGeneration>();
    grid->cellRadius = kGridCellRadius;
    grid->gridWorldSize = size;
    grid->mask = static_cast<int>(engine::LayerBit(kObstacleLayer));
    grid->Init();
    return *grid;
  }

  /// The colony with `containers` containers and a pool of `maxCells`; not initialised yet.
  Mushroom& MakeColony(int containers, int maxCells) {
    engine::World::Hold hold(world);
    root = world.CreateObject("Colony");
    colony = root->AddComponent<Mushroom>();
    colony->maxCellCount = maxCells;
    colony->minViableGroupCount = 50;
    colony->canSplit = true;
    for (int i = 0; i < containers; ++i) {
      engine::SceneObject* body = world.CreateObject("Body" + std::to_string(i), root);
      auto* rb = body->AddComponent<engine::RigidBody>();
      rb->SetGravityScale(0);
      auto* sub = body->AddComponent<MushroomSubGroup>();
      sub->index = i;
      sub->rBody = rb;
      colony->_subGroupContainers.emplace_back(body);
    }
    engine::SceneObject* deadCells = world.CreateObject("DeadCells", root);
    colony->_deadCellContainer = deadCells;
    colony->_baseCell = MakeCellTemplate();
    colony->_deadCell = MakeDeadCellTemplate();
    return *colony;
  }

  /// Grid, colony and Init, with the simulation running.
  Mushroom& StartColony(int containers, int maxCells) {
    if (!grid) MakeGrid();
    MakeColony(containers, maxCells);
    colony->Init();
    colony->BeginSimulation();
    return *colony;
  }

  /// Places the first cell (made by Init) and new ones from the pool at `positions`, in order.
  std::vector<MushroomCell*> PlaceCells(const std::vector<engine::Vector2>& positions) {
    std::vector<MushroomCell*> cells;
    for (size_t i = 0; i < positions.size(); ++i) {
      MushroomCell* cell = i == 0 && colony->activeCells().size() == 1 ? colony->activeCells()[0] : colony->AddCell();
      EXPECT_NE(cell, nullptr) << "the pool ran dry at cell " << i;
      if (!cell) break;
      cell->transform().SetPosition({positions[i].x, positions[i].y, 0});
      cells.push_back(cell);
    }
    return cells;
  }

  /// A block of `count` positions in rows of `row`, kSpacing apart, from `corner`.
  static std::vector<engine::Vector2> Block(engine::Vector2 corner, int count, int row = 10) {
    std::vector<engine::Vector2> p;
    for (int n = 0; n < count; ++n)
      p.push_back({corner.x + static_cast<float>(n % row) * kSpacing, corner.y + static_cast<float>(n / row) * kSpacing});
    return p;
  }
  static std::vector<engine::Vector2> Join(std::vector<std::vector<engine::Vector2>> parts) {
    std::vector<engine::Vector2> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  }

  engine::SceneObject* Container(int i) const { return colony->_subGroupContainers[static_cast<size_t>(i)].Get(); }
  int ActiveDeadCells() const {
    int n = 0;
    for (engine::SceneObject* d : colony->_deadCellContainer->Children())
      if (d->ActiveSelf()) ++n;
    return n;
  }

  /// Sets a designer field that code outside the data layer cannot reach, the way a file does.
  template <class T, class F, class V>
  static void SetField(T& object, const char* name, V value) {
    const engine::FieldInfo* field = engine::TypeOf<T>().FindField(name);
    ASSERT_NE(field, nullptr) << name;
    *static_cast<F*>(field->address(&object)) = value;
  }

  // Declared before the World so they outlive the callbacks its teardown runs.
  engine::Clock clock;
  std::vector<std::string> errors;
  std::vector<std::string> infos;
  engine::World world{clock};
  GridGeneration* grid = nullptr;
  engine::SceneObject* root = nullptr;
  Mushroom* colony = nullptr;

 private:
  MushroomCell* MakeCellTemplate() {
    MushroomCell* cell = BuildCellTemplate(world, *root);
    engine::SceneObject& cellObject = cell->Owner();
    auto* sprite = cell->rndContainer->AddComponent<engine::SpriteRenderer>();
    cell->main = kMain;
    cell->other = kOther;
    cell->PowerUpColor = kPowerUp;
    cell->powerupCurve = engine::Curve::Linear(0, 0, 1, 1);
    SetField<MushroomCell, engine::Handle<engine::SpriteRenderer>>(*cell, "spriteRnd", engine::Handle<engine::SpriteRenderer>(sprite));
    cellObject.SetActive(false);
    return cell;
  }

  DeadCell* MakeDeadCellTemplate() {
    engine::SceneObject* o = world.CreateObject("DeadCellTemplate", root);
    auto* dead = o->AddComponent<DeadCell>();
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    auto* splash = o->AddComponent<engine::ParticleSystem>();
    splash->playOnEnable = false;
    splash->looping = false;
    splash->rateOverTime = 0;
    splash->bursts = {{0, 6}};
    dead->rnd = sprite;
    dead->splash = splash;
    o->SetActive(false);
    return dead;
  }

  uint32_t logId_ = 0;
};

}  // namespace game::testing
