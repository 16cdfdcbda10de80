// Registration of the level flow's classes under the names designers write.
#include "game/level/level_types.h"

#include "engine/data/reflection.h"
#include "game/level/camera_controller.h"
#include "game/level/camera_settings.h"
#include "game/level/destroy_movement.h"
#include "game/level/generic_trigger.h"
#include "game/level/layer_matrix_setup.h"
#include "game/level/mushroom_destroyer.h"
#include "game/level/mushroom_focus.h"
#include "game/level/player_first_level_input.h"
#include "game/level/pusher.h"
#include "game/level/scene_level_start.h"

namespace game {

// Enters the level's enum, settings asset, components and row struct into reflection, each under a
// string equal to its C++ name. The enum comes before CameraSettings, which has a field of that
// type, and likewise ActionTrigger before GenericTrigger and LayerRow before LayerMatrixSetup. A
// new level class needs its own line here before data can name it.
void RegisterLevelTypes() {
  using UpdateMode = CameraSettings::CameraUpdateMode;
  // Each enumerator is paired with its name by hand, so one added to the enum needs a pair here
  // too.
  engine::RegisterEnum<UpdateMode>("CameraUpdateMode", {{"EveryFrame", UpdateMode::EveryFrame},
                                                        {"EveryPhysicsStep", UpdateMode::EveryPhysicsStep},
                                                        {"AfterFrameUpdates", UpdateMode::AfterFrameUpdates}});
  engine::RegisterType<CameraSettings>("CameraSettings");
  engine::RegisterType<CameraController>("CameraController");
  engine::RegisterType<DestroyMovement>("DestroyMovement");
  engine::RegisterType<Pusher>("Pusher");
  engine::RegisterType<MushroomFocus>("MushroomFocus");
  engine::RegisterType<PlayerFirstLevelInput>("PlayerFirstLevelInput");
  engine::RegisterType<MushroomDestroyer>("MushroomDestroyer");
  // Declared through generic_trigger.h, which includes the header of its base class.
  engine::RegisterType<ActionTrigger>("ActionTrigger");
  engine::RegisterType<GenericTrigger>("GenericTrigger");
  // A plain struct, not a component: it is the element type of LayerMatrixSetup::rows.
  engine::RegisterType<LayerRow>("LayerRow");
  engine::RegisterType<LayerMatrixSetup>("LayerMatrixSetup");
  engine::RegisterType<SceneLevelStart>("SceneLevelStart");
}

}  // namespace game
