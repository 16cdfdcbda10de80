/*
 * Registers the touch settings and the input switch with the engine's reflection under their type
 * names.
 */
#include "game/input/register_input_types.h"

#include "engine/data/reflection.h"
#include "game/input/touch_manager_settings.h"
#include "game/input/user_input.h"

namespace game {

void RegisterInputTypes() {
  engine::RegisterType<TouchManagerSettings>("TouchManagerSettings");
  engine::RegisterType<UserInput>("UserInput");
}

}  // namespace game
