// The level's begin for a level already in the scene.
#include "game/level/scene_level_start.h"

#include "engine/core/log.h"
#include "engine/data/reflection.h"
#include "engine/scene/scene_object.h"
#include "game/colony/grid_generation.h"
#include "game/colony/mushroom.h"
#include "game/input/user_input.h"
#include "game/level/camera_controller.h"
#include "game/ui/faders.h"

namespace game {
namespace {

// Starts a level from one routine, which OnFirstRun launches only when both required handles
// resolve. The routine goes from setup, through a frame's wait, to the uncovering fade, and input
// stays off until that fade has ended. Handles are resolved again after a wait, because an object
// can be destroyed while the routine is suspended.
void SetInput(bool on) {
  if (UserInput* input = UserInput::INSTANCE.Get()) input->SetActive(on);
}

}  // namespace

void SceneLevelStart::Describe(engine::TypeBuilder<SceneLevelStart>& type) {
  type.Field("grid", &SceneLevelStart::grid)
      .Field("colony", &SceneLevelStart::colony)
      .Field("cameraController", &SceneLevelStart::cameraController)
      .Field("levelFader", &SceneLevelStart::levelFader)
      .Field("fadeDuration", &SceneLevelStart::fadeDuration);
}

void SceneLevelStart::OnFirstRun() {
  if (!grid || !colony) {
    engine::Log::Error("SceneLevelStart on '" + Owner().Path() + "': grid and colony must both be set");
    return;
  }
  StartRoutine(Begin());
}

engine::Routine SceneLevelStart::Begin() {
  if (ImageFader* fader = levelFader.Get()) fader->Initialise();
  SetInput(false);
  // Everything in the scene has run once before the grid looks at the level's colliders.
  co_await engine::NextFrame();
  // Tested again because either object can have gone during the wait, and both are dereferenced
  // below.
  if (!grid || !colony) co_return;
  grid->Init();
  if (CameraController* camera = cameraController.Get()) camera->ForceToDesiredPosition(colony->transform().Position());
  colony->Init();
  // Waiting on the fade itself, and not calling FadeOut, holds back input and the simulation until
  // the screen is clear.
  if (ImageFader* fader = levelFader.Get()) co_await fader->A_FadeOut(fadeDuration);
  SetInput(true);
  if (colony) colony->BeginSimulation();
}

}  // namespace game
