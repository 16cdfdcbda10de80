// Makes the shared values, references and events known to data files.
#pragma once

namespace game {

/// Registers the classes of the shared foundation for reflection; the app calls it once at start
/// (calling it again is harmless).
void RegisterFoundationTypes();

}  // namespace game
