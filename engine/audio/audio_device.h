// The sound output of the run: OpenAL Soft when a device opens, otherwise a silent device that keeps
// the same timing, plus the listener and the master volume.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class AudioBackend;
class AudioSource;

/// - Open one device for the run and destroy it last: sources still alive then are cut off and
///   stay silent (every call on them is safe and does nothing).
/// - `Update(unscaledDt)` once a frame: the silent device advances its clips by that time, and every
///   source takes its current volume, mixer group and position.
/// - Falls back to the silent device, with a warning, when no output device or context opens;
///   MYCO_AUDIO=silent in the environment or `ForceSilent(true)` asks for it outright.
/// - One OpenAL device at a time: a second device opened alongside the first is silent.
/// - Main thread only, like every audio object.
class AudioDevice {
 public:
  /// Voices shared by all sources; a one-shot that finds none free cuts the oldest one-shot.
  static constexpr int kMaxVoices = 64;

  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// Devices opened after this call are silent (tests), until called with false.
  static void ForceSilent(bool silent);
  /// The device opened last, or null once it is closed: what components use to make sources.
  [[nodiscard]] static AudioDevice* Active();

  [[nodiscard]] bool IsSilent() const { return silent_; }
  /// "openal" or "silent".
  [[nodiscard]] const char* BackendName() const;

  void Update(float unscaledDt);

  void SetListenerPosition(Vector3 position) { listenerPosition_ = position; }
  [[nodiscard]] Vector3 ListenerPosition() const { return listenerPosition_; }
  /// Forward and up need not be unit length or exactly perpendicular; a degenerate pair is ignored.
  void SetListenerOrientation(Vector3 forward, Vector3 up);
  [[nodiscard]] Vector3 ListenerForward() const { return listenerForward_; }
  [[nodiscard]] Vector3 ListenerUp() const { return listenerUp_; }

  /// 0..1 on top of every source and group.
  void SetMasterVolume(float volume);
  [[nodiscard]] float MasterVolume() const { return masterVolume_; }

  [[nodiscard]] int VoicesInUse() const;

 private:
  friend class AudioSource;

  struct Slot {
    AudioSource* owner = nullptr;
    bool oneShot = false;
    uint64_t startOrder = 0;
  };

  void Register(AudioSource* source);
  void Unregister(AudioSource* source);
  /// A free voice for `owner`, or -1. May cut the oldest one-shot of any source.
  int AcquireVoice(AudioSource* owner, bool oneShot);
  void ReleaseVoice(int voice);
  /// A world position as a direction from the listener in listener space (x right, y up, -z ahead).
  [[nodiscard]] Vector3 DirectionFromListener(Vector3 world) const;

  std::unique_ptr<AudioBackend> backend_;
  bool silent_ = true;
  Vector3 listenerPosition_{};
  Vector3 listenerForward_ = Vector3::Forward();
  Vector3 listenerUp_ = Vector3::Up();
  float masterVolume_ = 1;
  std::vector<AudioSource*> sources_;
  std::array<Slot, kMaxVoices> slots_{};
  uint64_t nextStartOrder_ = 1;
};

}  // namespace engine
