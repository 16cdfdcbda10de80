// Grid first, then the colony, as a level does.
#include "game/colony/colony_demo_start.h"

#include "engine/core/log.h"
#include "game/colony/grid_generation.h"
#include "game/colony/mushroom.h"

namespace game {

void ColonyDemoStart::OnFirstRun() {
  if (!grid || !colony) {
    engine::Log::Error("ColonyDemoStart: grid and colony must both be set");
    return;
  }
  grid->Init();
  colony->Init();
  colony->BeginSimulation();
}

void ColonyDemoStart::Describe(engine::TypeBuilder<ColonyDemoStart>& t) {
  t.Field("grid", &ColonyDemoStart::grid);
  t.Field("colony", &ColonyDemoStart::colony);
}

}  // namespace game
