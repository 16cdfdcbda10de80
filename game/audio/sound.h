// One sound of the game: drives the audio source of its object from a shared SoundData, keeps a small
// playing state, reports the end of the clip and fades the data's volume.
#pragma once

#include <string_view>

#include "engine/audio/audio_source_component.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/core/multicast.h"
#include "game/audio/sound_data.h"

namespace engine {
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

/// - The volume lives in the data: a fade or SetVolume through one sound changes every sound sharing
///   that data, and a playing source takes the data's volume again every frame.
/// - The end timer waits the clip's remaining length in scaled game time and then stops the sound;
///   Play re-arms it, Pause and Stop drop it. A looping source has none: it plays until stopped.
/// - Operations that need the data (SetVolume, fades, PlayOneShot, the end timer) throw
///   std::logic_error when it is not set; the engine logs it and ends the calling step.
class Sound : public engine::Component {
 public:
  enum class PlayingState : int { none = 0, playing = 1, paused = 2 };
  using SoundCallback = engine::Multicast<>;

  SoundCallback AtSoundEnd;
  SoundCallback AtSoundStart;
  /// Raised once at the end of a fade, then emptied.
  SoundCallback AtFadeEnd;
  PlayingState PlayingStatus = PlayingState::none;

  [[nodiscard]] SoundData* Data() const { return data_.Get(); }
  /// Stores the data; a non-null one is applied at once and played when its Autoplay is set.
  void SetData(SoundData* data);

  /// Copies the data onto the source; nothing without data or source.
  void UpdateSound(SoundData* data);
  void RefreshData();
  void SetVolume(float value);

  void Play();
  void Pause();
  void Resume();
  void Stop();
  void PlayOnce();
  /// An overlapping one-shot of the data's clip; the state reads playing until Stop, as no end timer runs.
  void PlayOneShot(float volumeScale);
  void JumpTo(float playbackTime);
  /// The flag is kept for callers; it changes nothing.
  void StopAndDestroy(bool forceDestroyOriginal);

  /// Sets the data's volume to `vfrom` at once, then moves it to `vto` over `duration`. A new fade
  /// does not stop a running one: both write the volume.
  void FadeFromTo(float vfrom, float vto, float duration);
  void FadeIn(float fadeDuration);
  /// From full volume to 0, then Stop.
  void FadeOut(float fadeDuration);
  void FadeInFromCurrentVolume(float fadeDuration);
  void FadeOutFromCurrentVolume(float fadeDuration);

  [[nodiscard]] float PlaybackTime() const;
  [[nodiscard]] float ClipDuration() const;

  /// The audio source this sound drives; null before the sound is created or without an audio device.
  [[nodiscard]] engine::AudioSource* Source() const;

  [[nodiscard]] std::string_view TypeName() const override { return "Sound"; }
  static void Describe(engine::TypeBuilder<Sound>& type);

 protected:
  void OnCreated() override;
  void OnFirstRun() override;
  void OnFrame() override;

 private:
  SoundData& RequireData(std::string_view operation) const;
  void ArmEndTimer();
  void StopEndTimer();
  engine::Routine EndTimer(float remaining);
  engine::Routine AnimVolume(float target, float duration);

  engine::Handle<SoundData> data_;
  engine::Handle<engine::AudioSourceComponent> source_;
  engine::RoutineHandle endTimer_;
};

}  // namespace game
