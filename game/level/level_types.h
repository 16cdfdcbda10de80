// Makes the level flow's classes known to data files: scenes, templates and shared assets can name them.
#pragma once

namespace game {

/// Registers the level's components, settings assets and enums. Safe to call more than once.
void RegisterLevelTypes();

}  // namespace game
