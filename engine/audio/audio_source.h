// A sound emitter: one clip with volume, pitch, loop and 2D/3D placement, plus overlapping one-shots.
// A scene component will own one; until then it is a plain object made on a device.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer_group.h"
#include "engine/core/math.h"

namespace engine {

class AudioDevice;

/// - `Play` starts the clip from the start (or from a time set while stopped), restarting it if it
///   was playing or paused. `Pause` holds the clip and every one-shot; `UnPause` resumes them;
///   `Stop` ends them all and rewinds to 0.
/// - A non-looping clip ends after length / pitch seconds; a looping one wraps.
/// - One-shots overlap each other and the clip. Each keeps the pitch it was fired with and follows
///   the source's volume, group and position while it sounds.
/// - `IsPlaying` is true while the clip or any one-shot sounds (paused ones do not count).
/// - Loudness: volume × mixer group chain × distance factor. The distance factor is 1 up to the
///   minimum distance, falls linearly to 0 at the maximum distance, and is blended with 1 by
///   (1 − spatial blend), so a 2D source (blend 0) is never attenuated. Panning follows the
///   direction from the listener, scaled the same way. Stereo clips are not panned.
/// - Destroy sources before their device; if the device goes first, the source is silenced and
///   every call on it does nothing.
class AudioSource {
 public:
  explicit AudioSource(AudioDevice& device);
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  /// Changing the clip stops the clip playing now (one-shots play on).
  void SetClip(AudioClipPtr clip);
  [[nodiscard]] const AudioClipPtr& Clip() const { return clip_; }

  /// Clamped to >= 0.
  void SetVolume(float volume);
  [[nodiscard]] float Volume() const { return volume_; }
  /// Clamped to 0..kMaxPitch; 0 holds the clip where it is.
  void SetPitch(float pitch);
  [[nodiscard]] float Pitch() const { return pitch_; }
  void SetLoop(bool loop);
  [[nodiscard]] bool Loop() const { return loop_; }
  /// 0 = 2D, 1 = fully 3D; clamped to 0..1.
  void SetSpatialBlend(float blend);
  [[nodiscard]] float SpatialBlend() const { return spatialBlend_; }
  /// Clamped to >= 0.
  void SetMinDistance(float distance);
  [[nodiscard]] float MinDistance() const { return minDistance_; }
  /// Clamped to >= 0; a maximum at or below the minimum cuts off sharply at the minimum.
  void SetMaxDistance(float distance);
  [[nodiscard]] float MaxDistance() const { return maxDistance_; }
  void SetPosition(Vector3 position) { position_ = position; }
  [[nodiscard]] Vector3 Position() const { return position_; }
  void SetOutputGroup(MixerGroupPtr group) { group_ = std::move(group); }
  [[nodiscard]] const MixerGroupPtr& OutputGroup() const { return group_; }
  /// Stored for the component that owns the source: it plays the clip when it starts.
  void SetPlayOnCreation(bool play) { playOnCreation_ = play; }
  [[nodiscard]] bool PlayOnCreation() const { return playOnCreation_; }

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  [[nodiscard]] bool IsPlaying() const;

  /// Position of the clip in seconds at pitch 1; 0 when stopped unless set since.
  [[nodiscard]] float Time() const;
  /// Clamped into the clip. While stopped it sets where the next `Play` starts. Ignored without a clip.
  void SetTime(float seconds);

  /// Fires `clip` over whatever plays, at volumeScale × the source's loudness, not looping.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1);
  /// One-shots still sounding or paused.
  [[nodiscard]] int ActiveOneShots() const;

  /// Volume × group chain × distance factor: what the source plays at before the master volume.
  [[nodiscard]] float EffectiveVolume() const;

  static constexpr float kMaxPitch = 8;

 private:
  friend class AudioDevice;

  struct OneShot {
    int voice;
    float volumeScale;
    float pitch;
  };

  /// Once a frame from the device: drops voices that ended and pushes loudness and position.
  void Refresh();
  /// The device is closing: give back every voice and go quiet.
  void Detach();
  /// The device took this one-shot voice for a newer sound.
  void ForgetOneShot(int voice);
  [[nodiscard]] Vector3 PanDirection() const;
  void PushParams();
  void ReleaseMain();
  void ReleaseOneShots();

  AudioDevice* device_;
  size_t registryIndex_ = 0;
  AudioClipPtr clip_;
  MixerGroupPtr group_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  float spatialBlend_ = 0;
  float minDistance_ = 1;
  float maxDistance_ = 500;
  Vector3 position_{};
  bool playOnCreation_ = false;
  int mainVoice_ = -1;
  double startTime_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
