// The demo's music rotation.
#include "game/audio/audio_demo.h"

#include <stdexcept>

namespace game {

void AudioDemo::OnFirstRun() {
  if (!musicMaster) throw std::logic_error("musicMaster is not set");
  if (SoundRepeater* r = repeater.Get()) r->RepeatSound();
  if (!musics.empty()) StartRoutine(CycleMusics(switchEvery, fadeDuration));
}

engine::Routine AudioDemo::CycleMusics(float every, float fade) {
  for (size_t next = 0;; next = (next + 1) % musics.size()) {
    MusicMaster* master = musicMaster.Get();
    if (!master) co_return;
    // The very first music starts at full volume; later ones cross-fade.
    master->PlayMusic(musics[next].Get(), master->CurrentMusic() != nullptr, fade);
    co_await engine::WaitSeconds(every);
  }
}

}  // namespace game
