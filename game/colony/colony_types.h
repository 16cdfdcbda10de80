// Makes the colony's classes known to data files.
#pragma once

namespace game {

/// Registers the colony, its cells, pools, grid and skins for reflection; the app calls it once at
/// start (calling it again is harmless).
void RegisterColonyTypes();

}  // namespace game
