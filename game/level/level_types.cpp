// Registration of the level flow's classes under the names designers write.
#include "game/level/level_types.h"

#include "engine/data/reflection.h"
#include "game/level/camera_controller.h"
#include "game/level/camera_settings.h"

namespace game {

void RegisterLevelTypes() {
  using UpdateMode = CameraSettings::CameraUpdateMode;
  engine::RegisterEnum<UpdateMode>("CameraUpdateMode", {{"EveryFrame", UpdateMode::EveryFrame},
                                                        {"EveryPhysicsStep", UpdateMode::EveryPhysicsStep},
                                                        {"AfterFrameUpdates", UpdateMode::AfterFrameUpdates}});
  engine::RegisterType<CameraSettings>("CameraSettings");
  engine::RegisterType<CameraController>("CameraController");
}

}  // namespace game
