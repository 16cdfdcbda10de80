// A showcase of the UI widgets, built in code: a panel with a button, a toggle, an input field, a
// filled bar and a scrolling list, on a canvas with its event system.
#pragma once

namespace engine {

class SceneObject;
class World;

/// Builds the demo into the World's active scene and returns its canvas object. The button fills the
/// bar a tenth at a time, the toggle and the field report to the status line, the list scrolls.
SceneObject* BuildUiDemo(World& world);

}  // namespace engine
