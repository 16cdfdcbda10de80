// An audio source that lives on a scene object: it follows the object's position, goes quiet when the
// object is deactivated, and can start its clip by itself when it comes alive.
#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"

namespace engine {

/// - The source is made on AudioDevice::Active() when the component is made; with no device open
///   there is none, `Source()` is null and every call here does nothing.
/// - Settings (clip, volume, pitch, loop, distances, group) and state are read and written on
///   `Source()`. Starting sound goes through `Play` and `PlayOneShot` here, so a disabled component
///   or an inactive object stays quiet.
/// - Each time it is enabled it plays its clip when the source's play-on-creation flag is set;
///   disabling or deactivating it stops the source and its one-shots.
/// - After every frame step the source takes the object's world position (for 3D placement).
class AudioSourceComponent : public Component {
 public:
  AudioSourceComponent();
  ~AudioSourceComponent() override;

  [[nodiscard]] AudioSource* Source() const { return source_.get(); }

  /// Starts the clip from the start (or from a time set while stopped); ignored while not active and enabled.
  void Play();
  /// An overlapping one-shot of `clip`; ignored while not active and enabled.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1);

  [[nodiscard]] std::string_view TypeName() const override { return "AudioSourceComponent"; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnAfterFrame() override;

 private:
  std::unique_ptr<AudioSource> source_;
};

}  // namespace engine
