// The colony's classes by the names data files use.
#include "game/colony/colony_types.h"

#include "engine/data/reflection.h"
#include "game/colony/colony_demo_start.h"
#include "game/colony/dead_cell.h"
#include "game/colony/grid_generation.h"
#include "game/colony/mushroom.h"
#include "game/colony/mushroom_cell.h"
#include "game/colony/mushroom_skin.h"
#include "game/colony/mushroom_sub_group.h"
#include "game/colony/object_pool.h"
#include "game/colony/scripted_cut.h"

namespace game {

void RegisterColonyTypes() {
  engine::RegisterType<GridGeneration>("GridGeneration");
  engine::RegisterType<PooledObject>("PooledObject");
  engine::RegisterType<Mushroom>("Mushroom");
  engine::RegisterType<MushroomCell>("MushroomCell");
  engine::RegisterType<MushroomSubGroup>("MushroomSubGroup");
  engine::RegisterType<DeadCell>("DeadCell");
  engine::RegisterType<MushroomSkin>("MushroomSkin");
  engine::RegisterType<MushroomSkinLibrary>("MushroomSkinLibrary");
  engine::RegisterType<ScriptedCut>("ScriptedCut");
  engine::RegisterType<ColonyDemoStart>("ColonyDemoStart");
}

}  // namespace game
