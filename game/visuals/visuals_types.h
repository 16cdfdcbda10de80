// Makes the colony's look known to data files.
#pragma once

namespace game {

/// Registers the camera effect, the skin renderer, the cell renderer and the palettes for
/// reflection; the app calls it once at start (calling it again is harmless).
void RegisterVisualsTypes();

}  // namespace game
