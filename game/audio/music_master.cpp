// Music switching and the cross-fade.
#include "game/audio/music_master.h"

#include <stdexcept>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace game {

// Keeps one Sound per music in the musics list and tracks the one started last. PlayMusic finds or
// creates the Sound, starts it, fades it in if asked, and only then stops or fades out the
// previous one. Preloading takes the same creation path, so the first PlayMusic of a preloaded
// music finds its Sound ready.
void MusicMaster::OnCreated() {
  if (dontDestroyOnLoad) GetWorld().KeepAcrossLoads(&Owner());
}

void MusicMaster::OnFirstRun() {
  for (const engine::Handle<SoundData>& music : PreloadedMusics)
    if (SoundData* data = music.Get(); data && !SoundFor(data)) SoundOrCreate(*data);
}

Sound* MusicMaster::SoundFor(const SoundData* musicData) const {
  for (const auto& [data, sound] : musics)
    if (data.Get() == musicData) return sound.Get();
  return nullptr;
}

Sound& MusicMaster::SoundOrCreate(SoundData& musicData) {
  if (Sound* sound = SoundFor(&musicData)) return *sound;
  // SoundFor returns the first matching entry, so a leftover entry whose sound was destroyed would
  // hide the new one. Entries whose music is gone are dropped in the same pass.
  std::erase_if(musics, [&](const auto& entry) { return entry.first.Get() == &musicData || !entry.first; });
  Sound* sound = musicData.CreateSound(transform());
  musics.emplace_back(&musicData, sound);
  return *sound;
}

void MusicMaster::PlayMusic(SoundData* musicData, bool withFade, float fadeDuration) {
  if (!musicData) throw std::invalid_argument("MusicMaster on '" + Owner().Path() + "': PlayMusic needs a music");
  Sound& music = SoundOrCreate(*musicData);
  music.Play();
  if (withFade) music.FadeFromTo(0, 1, fadeDuration);
  // The music asked for may be the one already playing: it carries on rather than being stopped.
  if (currentMusicPlaying.Get() != &music) StopCurrentMusic(withFade, fadeDuration);
  // Must come after StopCurrentMusic, which reads this handle to find the outgoing music.
  currentMusicPlaying = &music;
}

void MusicMaster::StopCurrentMusic(bool withFade, float fadeDuration) {
  Sound* current = currentMusicPlaying.Get();
  if (!current) return;
  if (withFade)
    current->FadeOut(fadeDuration);
  else
    current->Stop();
}

void MusicMaster::PlayMusic(SoundData* musicData) { PlayMusic(musicData, true, 2); }

void MusicMaster::StopCurentMusic() { StopCurrentMusic(true, 2); }

}  // namespace game
