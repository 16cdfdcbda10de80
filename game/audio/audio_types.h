// Makes the audio classes known to data files: scenes, templates and shared assets can name them.
#pragma once

namespace game {

/// Registers SoundData, SoundLibrary, Sound, MusicMaster, SoundRepeater, the repeater's modifiers and
/// the demo scene's AudioDemo. Safe to call more than once.
void RegisterAudioTypes();

}  // namespace game
