// The small table of functions a sound output provides: OpenAL Soft, or a silent clock.
// Private to engine/audio; the device above it owns the voice slots and all mixing decisions.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/math.h"

namespace engine {

enum class VoiceState { Stopped, Playing, Paused };

/// What a voice is told every time something changes. Gain already holds volume, mixer groups and
/// distance; the position is a direction in listener space (x right, y up, -z ahead) used only to pan.
struct VoiceParams {
  float gain = 1;
  float pitch = 1;
  bool loop = false;
  Vector3 direction{0, 0, -1};
};

/// Voices are slots 0 .. kMaxVoices-1 chosen by the device. A voice that reaches the end of a
/// non-looping clip reads as Stopped at time 0 and drops its clip on its own.
class AudioBackend {
 public:
  static constexpr int kMaxVoices = AudioDevice::kMaxVoices;

  virtual ~AudioBackend() = default;

  [[nodiscard]] virtual const char* Name() const = 0;
  /// Starts `clip` on the voice from `startTime` seconds. False when the output refused it.
  virtual bool Start(int voice, const AudioClipPtr& clip, const VoiceParams& params, double startTime) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetParams(int voice, const VoiceParams& params) = 0;
  [[nodiscard]] virtual VoiceState State(int voice) const = 0;
  [[nodiscard]] virtual double Time(int voice) const = 0;
  virtual void SetTime(int voice, double seconds) = 0;
  virtual void SetMasterGain(float gain) = 0;
  /// Once a frame with the unscaled frame time.
  virtual void Update(float unscaledDt) = 0;
};

[[nodiscard]] std::unique_ptr<AudioBackend> CreateSilentBackend();
/// Null (with the reason in `error`) when no output device or context can be opened.
[[nodiscard]] std::unique_ptr<AudioBackend> CreateOpenALBackend(std::string& error);

}  // namespace engine
