// A showcase of the UI widgets, built in code: a panel with a button, a toggle, an input field, a
// filled bar and a scrolling list, on a canvas with its event system.
#pragma once

#include <string>

namespace engine {

class Scene;
class SceneObject;
class World;

/// Builds the demo into `scene` (the World's active scene when null) and returns its canvas object.
/// The button fills the bar a tenth at a time, the toggle and the field report to the status line,
/// the list scrolls.
SceneObject* BuildUiDemo(World& world, Scene* scene = nullptr);
/// The same as a build-list entry.
bool BuildUiDemoScene(World& world, Scene& scene, std::string& error);

}  // namespace engine
