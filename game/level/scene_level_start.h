// Starts a level that is laid out in the scene itself (a sandbox or a test level, no level list): the
// same steps and order as a level's begin, without building a design or touching the menus.
#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

namespace engine {
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class CameraController;
class GridGeneration;
class ImageFader;
class Mushroom;

/// When it first runs: input off and the fader covering, one frame for the scene to settle, the grid
/// measured, the camera snapped to the colony, the colony initialised; then the fader clears over
/// `fadeDuration`, input comes on and the colony starts to live. `grid` and `colony` are required
/// (without them the start logs why and does nothing); the camera, the fader and the scene's
/// UserInput are each skipped when absent.
class SceneLevelStart : public engine::Component {
 public:
  engine::Handle<GridGeneration> grid;
  engine::Handle<Mushroom> colony;
  engine::Handle<CameraController> cameraController;
  engine::Handle<ImageFader> levelFader;
  float fadeDuration = 0.5f;

  [[nodiscard]] std::string_view TypeName() const override { return "SceneLevelStart"; }
  static void Describe(engine::TypeBuilder<SceneLevelStart>& type);

 protected:
  void OnFirstRun() override;

 private:
  engine::Routine Begin();
};

}  // namespace game
