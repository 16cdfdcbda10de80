// A small scene made in code that shows what the renderer does: a slime of soft cells through a
// screen effect, blinking eyes on a second camera, a lit cube, a trajectory line, particles and text.
#pragma once

#include <string>

namespace engine {

class Scene;
class World;

/// The layers the demo uses: the cells are drawn only by the slime effect, the eyes only by the
/// camera stacked on top.
inline constexpr int kDemoCellLayer = 8;
inline constexpr int kDemoEyeLayer = 9;

/// Builds the demo into `scene` (a SceneBuilder, so it can sit in a build list). Attach the World's
/// RenderSystem first: without graphics the objects are made but have no textures. False with
/// `error` when a shader or the font is missing.
bool BuildRenderDemo(World& world, Scene& scene, std::string& error);

}  // namespace engine
