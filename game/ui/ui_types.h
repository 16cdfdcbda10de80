// Makes the UI classes known to data files: scenes and templates can name them.
#pragma once

namespace game {

/// Registers the faders and the fade screen. Safe to call more than once.
void RegisterUiTypes();

}  // namespace game
