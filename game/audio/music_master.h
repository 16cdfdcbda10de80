// Plays the game's music: one Sound per music design, made under this object on first use, and
// switches between them with an optional cross-fade.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/audio/sound.h"
#include "game/audio/sound_data.h"

namespace engine {
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

/// - PlayMusic with a fade is a cross-fade: the new music rises from 0 to 1 while the current one
///   falls from full volume to 0 over the same time and then stops.
/// - Asking for the music that is already current keeps it playing.
/// - A music's sound is made once and reused; one destroyed meanwhile is made again.
class MusicMaster : public engine::Component {
 public:
  bool dontDestroyOnLoad = false;
  std::vector<engine::Handle<SoundData>> PreloadedMusics;

  void PlayMusic(SoundData* musicData, bool withFade, float fadeDuration);
  void StopCurrentMusic(bool withFade, float fadeDuration);
  /// The forms a scene's UI events call: with a 2 s fade.
  void PlayMusic(SoundData* musicData);
  void StopCurentMusic();

  /// The music started last (it may have been stopped since); null before any.
  [[nodiscard]] Sound* CurrentMusic() const { return currentMusicPlaying.Get(); }
  /// The sound made for `musicData`, or null when none has been made.
  [[nodiscard]] Sound* SoundFor(const SoundData* musicData) const;

  [[nodiscard]] std::string_view TypeName() const override { return "MusicMaster"; }
  static void Describe(engine::TypeBuilder<MusicMaster>& type);

 protected:
  void OnCreated() override;
  void OnFirstRun() override;

 private:
  Sound& SoundOrCreate(SoundData& musicData);

  engine::Handle<Sound> currentMusicPlaying;
  std::vector<std::pair<engine::Handle<SoundData>, engine::Handle<Sound>>> musics;
};

}  // namespace game
