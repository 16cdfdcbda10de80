// An output that plays nothing but keeps time as a device would: clips end after length / pitch of
// game time, loops wrap, pauses hold. Runs when there is no sound card (CI) or when asked to.
#include <array>
#include <cmath>

#include "engine/audio/audio_backend.h"

namespace engine {

namespace {

class SilentBackend final : public AudioBackend {
 public:
  const char* Name() const override { return "silent"; }

  bool Start(int voice, const AudioClipPtr& clip, const VoiceParams& params, double startTime) override {
    Voice& v = voices_[voice];
    v.clip = clip;
    v.params = params;
    v.time = startTime;
    v.state = VoiceState::Playing;
    // An empty clip is over as soon as it starts, as on a real device.
    if (clip->LengthSeconds() <= 0) End(v);
    return true;
  }

  void Pause(int voice) override {
    if (voices_[voice].state == VoiceState::Playing) voices_[voice].state = VoiceState::Paused;
  }
  void Resume(int voice) override {
    if (voices_[voice].state == VoiceState::Paused) voices_[voice].state = VoiceState::Playing;
  }
  void Stop(int voice) override { End(voices_[voice]); }
  void SetParams(int voice, const VoiceParams& params) override { voices_[voice].params = params; }
  VoiceState State(int voice) const override { return voices_[voice].state; }
  double Time(int voice) const override { return voices_[voice].time; }
  void SetTime(int voice, double seconds) override {
    if (voices_[voice].state != VoiceState::Stopped) voices_[voice].time = seconds;
  }
  void SetMasterGain(float) override {}

  void Update(float unscaledDt) override {
    for (Voice& v : voices_) {
      if (v.state != VoiceState::Playing) continue;
      const double length = v.clip->LengthSeconds();
      v.time += static_cast<double>(unscaledDt) * v.params.pitch;
      if (v.time < length) continue;
      if (v.params.loop)
        v.time = std::fmod(v.time, length);
      else
        End(v);
    }
  }

 private:
  struct Voice {
    AudioClipPtr clip;
    VoiceParams params;
    double time = 0;
    VoiceState state = VoiceState::Stopped;
  };

  static void End(Voice& v) {
    v.state = VoiceState::Stopped;
    v.time = 0;
    v.clip.reset();
  }

  std::array<Voice, kMaxVoices> voices_;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace engine
