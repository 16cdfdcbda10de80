// One list of the subsystems whose classes scenes, templates and shared assets can name.
#include "app/game_types.h"

#include "engine/physics2d/physics_reflection.h"
#include "engine/render/renderer_types.h"
#include "engine/ui/ui_types.h"
#include "game/audio/audio_types.h"
#include "game/colony/colony_types.h"
#include "game/foundation/foundation_types.h"
#include "game/input/register_input_types.h"
#include "game/level/level_types.h"
#include "game/ui/ui_types.h"
#include "game/visuals/visuals_types.h"

namespace app {

void RegisterGameTypes() {
  engine::RegisterRenderTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterUiTypes();
  game::RegisterFoundationTypes();
  game::RegisterInputTypes();
  game::RegisterAudioTypes();
  game::RegisterColonyTypes();
  game::RegisterLevelTypes();
  game::RegisterUiTypes();
  game::RegisterVisualsTypes();
}

}  // namespace app
