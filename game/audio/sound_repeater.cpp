// One-shot plays through the modifiers, and the repetition routine.
#include "game/audio/sound_repeater.h"

#include <stdexcept>
#include <string>

#include "engine/scene/scene_object.h"

namespace game {

void SoundRepeater::OnCreated() { sound = Owner().GetComponent<Sound>(); }

Sound& SoundRepeater::RequireSound() const {
  Sound* s = sound.Get();
  if (!s) throw std::logic_error("SoundRepeater on '" + Owner().Path() + "' needs a Sound on the same object");
  return *s;
}

// The engine's report of a failed step names this component and its object; the texts here need not.
void SoundRepeater::OnFirstRun() {
  Sound* s = sound.Get();
  if (!s) throw std::logic_error("there is no Sound on this object to repeat");
  s->Stop();
  SoundData* data = s->Data();
  if (!data) throw std::logic_error("its Sound has no SoundData");
  if (data->Autoplay) Play();
  // Repeats are one-shots; a looping main clip would never let them end.
  data->Loop = false;
  s->RefreshData();
}

void SoundRepeater::Play() {
  Sound& s = RequireSound();
  OnRepeat.Invoke(s);
  s.PlayOneShot(1);
}

void SoundRepeater::Stop() {
  if (!repeatRoutine.IsNull()) StopRoutine(repeatRoutine);
  RequireSound().Stop();
}

void SoundRepeater::RepeatSound() { repeatRoutine = StartRoutine(Repeat(delayBetweenClip)); }

engine::Routine SoundRepeater::Repeat(float delay) {
  while (repeatCount < 0 || repeatingCount < repeatCount) {
    Play();
    ++repeatingCount;
    co_await engine::WaitSeconds(delay);
  }
}

}  // namespace game
