// Drives the audio demo scene: cross-fades a MusicMaster between its musics every few seconds and
// keeps a SoundRepeater firing. A showcase for the sound designer, not part of the game.
#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/audio/music_master.h"
#include "game/audio/sound_data.h"
#include "game/audio/sound_repeater.h"

namespace engine {
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class AudioDemo : public engine::Component {
 public:
  engine::Handle<MusicMaster> musicMaster;
  /// Played in turn, from the first, each for switchEvery seconds.
  std::vector<engine::Handle<SoundData>> musics;
  float switchEvery = 6;
  float fadeDuration = 2;
  /// Started with RepeatSound when the demo first runs; optional.
  engine::Handle<SoundRepeater> repeater;

  [[nodiscard]] std::string_view TypeName() const override { return "AudioDemo"; }
  static void Describe(engine::TypeBuilder<AudioDemo>& type);

 protected:
  void OnFirstRun() override;

 private:
  engine::Routine CycleMusics(float every, float fade);
};

}  // namespace game
