// Sound playback: the playing state, the end timer and the volume fades.
#include "game/audio/sound.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace game {

using engine::AudioSource;

// Drives an audio source from a SoundData and tracks whether it is idle, playing or paused.
// Settings flow from the data to the source in UpdateSound, while the volume is copied again each
// frame, which is how fades become audible. Play arms a timer routine that stops the sound and
// raises AtSoundEnd; fades are separate routines that write the data's volume and raise AtFadeEnd.
// OnCreated must run first, because it finds or adds the source component that the playback
// methods use.
void Sound::OnCreated() {
  engine::AudioSourceComponent* source = Owner().GetComponent<engine::AudioSourceComponent>();
  if (!source) source = Owner().AddComponent<engine::AudioSourceComponent>();
  source_ = source;
  PlayingStatus = PlayingState::none;
}

// Covers data that was filled in without SetData, such as the "data" field of a scene, which has
// not been applied to the source yet.
void Sound::OnFirstRun() {
  if (SoundData* data = Data()) {
    UpdateSound(data);
    if (data->Autoplay) Play();
  }
}

void Sound::OnFrame() {
  AudioSource* source = Source();
  SoundData* data = Data();
  if (data && source && source->IsPlaying()) source->SetVolume(data->RealVolume());
}

AudioSource* Sound::Source() const {
  engine::AudioSourceComponent* component = source_.Get();
  return component ? component->Source() : nullptr;
}

SoundData& Sound::RequireData(std::string_view operation) const {
  SoundData* data = Data();
  if (!data)
    throw std::logic_error("Sound on '" + Owner().Path() + "': " + std::string(operation) +
                           " needs a SoundData, and none is set");
  return *data;
}

void Sound::SetData(SoundData* data) {
  data_ = data;
  if (!data) return;
  UpdateSound(data);
  if (data->Autoplay) Play();
}

void Sound::UpdateSound(SoundData* data) {
  AudioSource* source = Source();
  if (!data || !source) return;
  source->SetClip(data->Clip);
  source->SetOutputGroup(data->OutputMixerGroup);
  source->SetVolume(data->RealVolume());
  source->SetPitch(data->Pitch);
  source->SetLoop(data->Loop);
  source->SetSpatialBlend(data->Spatialize3D ? 1.0f : 0.0f);
  source->SetMinDistance(data->MinDistance);
  source->SetMaxDistance(data->MaxDistance);
  source->SetPlayOnCreation(data->Autoplay);
}

void Sound::RefreshData() {
  if (SoundData* data = Data()) UpdateSound(data);
}

void Sound::SetVolume(float value) { RequireData("SetVolume").Volume = value; }

// What happens depends on the state: paused resumes, playing restarts only with OverridePlay, and
// none starts afresh. Each case then reaches the shared check and timer below, so playing an
// already running sound just re-arms its timer for the time left.
void Sound::Play() {
  engine::AudioSourceComponent* component = source_.Get();
  AudioSource* source = Source();
  switch (PlayingStatus) {
    case PlayingState::paused:
      Resume();
      break;
    case PlayingState::playing:
      if (source && RequireData("Play").OverridePlay) {
        source->Stop();
        AtSoundStart.Invoke();
        component->Play();
      }
      break;
    case PlayingState::none:
      if (source) {
        AtSoundStart.Invoke();
        component->Play();
      }
      break;
  }
  // A start from none that fails returns here with the state still none and no end timer armed.
  if (!source || !source->IsPlaying()) {
    const SoundData* data = Data();
    engine::Log::Error("a problem occurs in the play function of " + (data ? data->Name() : Owner().Path()));
    return;
  }
  PlayingStatus = PlayingState::playing;
  ArmEndTimer();
}

void Sound::Pause() {
  if (PlayingStatus == PlayingState::none) return;
  if (AudioSource* source = Source()) source->Pause();
  PlayingStatus = PlayingState::paused;
  StopEndTimer();
}

void Sound::Resume() {
  if (PlayingStatus == PlayingState::none) return;
  if (AudioSource* source = Source()) source->UnPause();
  PlayingStatus = PlayingState::playing;
}

void Sound::Stop() {
  if (AudioSource* source = Source()) {
    source->SetTime(0);
    source->Stop();
  }
  PlayingStatus = PlayingState::none;
  StopEndTimer();
}

void Sound::PlayOnce() {
  AudioSource* source = Source();
  if (!source) return;
  // Looping is cleared before Play so that ArmEndTimer does not skip the timer. The data's Loop
  // comes back at the next UpdateSound.
  source->SetLoop(false);
  Play();
}

void Sound::PlayOneShot(float volumeScale) {
  AudioSource* source = Source();
  if (!source) return;
  source->SetLoop(false);
  source_->PlayOneShot(RequireData("PlayOneShot").Clip, volumeScale);
  PlayingStatus = PlayingState::playing;
}

void Sound::JumpTo(float playbackTime) {
  AudioSource* source = Source();
  if (!source) return;
  engine::Log::Info("Jump to " + engine::FormatNumber(playbackTime, ""));
  source->SetTime(playbackTime);
  // The old timer was set for the old position. In a 10 s clip, a jump to 7 needs a new wait of 3
  // s.
  ArmEndTimer();
}

void Sound::StopAndDestroy(bool /*forceDestroyOriginal*/) {
  if (AudioSource* source = Source(); source && source->IsPlaying()) Stop();
  GetWorld().Destroy(&Owner());
}

float Sound::PlaybackTime() const {
  const AudioSource* source = Source();
  return source ? source->Time() : 0.0f;
}

float Sound::ClipDuration() const {
  const AudioSource* source = Source();
  return source && source->Clip() ? source->Clip()->Length() : 0.0f;
}

// --- End timer --------------------------------------------------------------------------------------

void Sound::ArmEndTimer() {
  // Drops the pending timer first, so an earlier one cannot stop the sound in the middle of the
  // new wait.
  StopEndTimer();
  // A looping clip has no end to report: stopping it after one pass would cut every music loop short.
  if (const AudioSource* source = Source(); source && source->Loop()) return;
  endTimer_ = StartRoutine(EndTimer(ClipDuration() - PlaybackTime()));
}

void Sound::StopEndTimer() {
  if (endTimer_.IsNull()) return;
  StopRoutine(endTimer_);
  endTimer_ = {};
}

engine::Routine Sound::EndTimer(float remaining) {
  // A position beyond the clip's end falls back to the full length: 4 s long at position 5 gives
  // -1, so the wait is 4 s.
  co_await engine::WaitSeconds(remaining < 0 ? ClipDuration() : remaining);
  // Stop() ends this routine too, at its next wait; the steps below still run.
  Stop();
  // Raised after Stop, so handlers see the state none and may call Play, which then arms a fresh
  // timer.
  AtSoundEnd.Invoke();
  if (RequireData("the end of the clip").DestroyAtEnd) StopAndDestroy(false);
}

// --- Fades ------------------------------------------------------------------------------------------

void Sound::FadeFromTo(float vfrom, float vto, float duration) {
  // Written before the routine starts, because AnimVolume takes its starting volume from the data.
  RequireData("a fade").Volume = vfrom;
  StartRoutine(AnimVolume(vto, duration));
}

void Sound::FadeIn(float fadeDuration) { FadeFromTo(0, 1, fadeDuration); }

void Sound::FadeOut(float fadeDuration) {
  FadeFromTo(1, 0, fadeDuration);
  AtFadeEnd.Add([this] { Stop(); });
}

void Sound::FadeInFromCurrentVolume(float fadeDuration) {
  FadeFromTo(RequireData("a fade").Volume, 1, fadeDuration);
}

void Sound::FadeOutFromCurrentVolume(float fadeDuration) {
  FadeFromTo(RequireData("a fade").Volume, 0, fadeDuration);
  AtFadeEnd.Add([this] { Stop(); });
}

// Moves the volume linearly by elapsed time: from 1 to 0 over 2 s, it is 0.75 after 0.5 s. The
// data is looked up at each step, so a fade follows a SetData made meanwhile. A duration of 0 or
// less skips the loop, and with it the division, and goes straight to the target.
engine::Routine Sound::AnimVolume(float target, float duration) {
  const float from = RequireData("a fade").Volume;
  engine::Log::Info("anim volume from " + engine::FormatNumber(from, "") + " to " + engine::FormatNumber(target, ""));
  const engine::Clock& clock = GetWorld().GetClock();
  float elapsed = 0;
  while (elapsed < duration) {
    RequireData("a fade").Volume = engine::Lerp(from, target, elapsed / duration);
    co_await engine::NextFrame();
    elapsed += clock.deltaTime();
  }
  // The loop ends without writing the target: with 0.4 s frames and a 1 s fade, its last write is
  // at 0.8 s.
  RequireData("a fade").Volume = target;
  // Emptied before the handlers run, so a fade started from one of them keeps its own handlers.
  SoundCallback ending;
  std::swap(ending, AtFadeEnd);
  ending.Invoke();
}

}  // namespace game
