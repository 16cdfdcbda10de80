// A World with the plane physics and a small colony built in code the way the colony template lays
// it out (cells with their trigger and their solid "Player" body), for the level's gameplay objects.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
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
#include "game/level/level_types.h"
#include "tests/game/colony/cell_template.h"

namespace game::testing {

class LevelTest : public ::testing::Test {
 protected:
  LevelTest() {
    engine::RegisterPhysicsTypes();
    RegisterFoundationTypes();
    RegisterColonyTypes();
    RegisterLevelTypes();
    engine::Random::Seed(99);
    engine::GameClock().Reset();
    world.SetPlaying(true);
    logId_ = engine::Log::AddCallback([this](engine::LogLevel level, std::string_view message, std::string_view) {
      if (level >= engine::LogLevel::Error) errors.emplace_back(message);
    });
  }
  ~LevelTest() override { engine::Log::RemoveCallback(logId_); }

  /// Frames of exactly one physics step each.
  void RunSteps(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(engine::GameClock().fixedDeltaTime());
  }

  /// A colony of `containers` bodies, not initialised: enough for the drag and the focus.
  Mushroom& MakeColony(int containers = 1, int maxCells = 32) {
    engine::World::Hold hold(world);
    engine::SceneObject* root = world.CreateObject("Colony");
    colony = root->AddComponent<Mushroom>();
    colony->maxCellCount = maxCells;
    for (int i = 0; i < containers; ++i) {
      engine::SceneObject* body = world.CreateObject("Body" + std::to_string(i), root);
      body->AddComponent<engine::RigidBody>()->SetGravityScale(0);
      colony->_subGroupContainers.emplace_back(body);
    }
    colony->_deadCellContainer = world.CreateObject("DeadCells", root);
    colony->_baseCell = MakeCellTemplate(*root);
    colony->_deadCell = MakeDeadCellTemplate(*root);
    return *colony;
  }

  /// A running colony whose cells sit at `positions` (its first cell at the first one), growth off.
  std::vector<MushroomCell*> StartColonyWithCells(const std::vector<engine::Vector2>& positions) {
    auto* grid = world.CreateObject("Grid")->AddComponent<GridGeneration>();
    grid->cellRadius = 0.2f;
    grid->gridWorldSize = {40, 40};
    grid->Init();
    MakeColony(1, static_cast<int>(positions.size()) + 4);
    colony->Init();
    colony->BeginSimulation();
    std::vector<MushroomCell*> cells;
    for (size_t i = 0; i < positions.size(); ++i) {
      MushroomCell* cell = i == 0 ? colony->activeCells().front() : colony->AddCell();
      cell->transform().SetPosition({positions[i].x, positions[i].y, 0});
      cells.push_back(cell);
    }
    return cells;
  }

  /// `count` cells in a row along y = 0 from x = 0, 0.4 apart (they do not touch).
  static std::vector<engine::Vector2> Row(int count) {
    std::vector<engine::Vector2> p;
    for (int i = 0; i < count; ++i) p.push_back({0.4f * static_cast<float>(i), 0});
    return p;
  }

  std::vector<std::string> errors;
  engine::World world{engine::GameClock()};
  Mushroom* colony = nullptr;

 private:
  MushroomCell* MakeCellTemplate(engine::SceneObject& root) {
    MushroomCell* cell = BuildCellTemplate(world, root);
    cell->Owner().SetActive(false);
    return cell;
  }

  DeadCell* MakeDeadCellTemplate(engine::SceneObject& root) {
    engine::SceneObject* o = world.CreateObject("DeadCellTemplate", &root);
    auto* dead = o->AddComponent<DeadCell>();
    o->SetActive(false);
    return dead;
  }

  uint32_t logId_ = 0;
};

}  // namespace game::testing
