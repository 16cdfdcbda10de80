// Stands in for the level start in demo and test scenes: measures the grid, then initialises the
// colony and starts its simulation.
#pragma once

#include "engine/data/reflection.h"
#include "engine/scene/component.h"

namespace game {

class GridGeneration;
class Mushroom;

class ColonyDemoStart : public engine::Component {
 public:
  engine::Handle<GridGeneration> grid;
  engine::Handle<Mushroom> colony;

  [[nodiscard]] std::string_view TypeName() const override { return "ColonyDemoStart"; }
  static void Describe(engine::TypeBuilder<ColonyDemoStart>& t);

 protected:
  void OnFirstRun() override;
};

}  // namespace game
