// Decoded sound data: interleaved float samples with their channel count and rate.
// Clips are immutable and shared; a device uploads them when a source first plays them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// What loading a clip gives: the clip, or an error text that names the file.
struct AudioClipLoad {
  AudioClipPtr clip;
  std::string error;
  explicit operator bool() const { return clip != nullptr; }
};

class AudioClip {
 public:
  /// Decodes a WAV or OGG file. Mono and stereo only; an unreadable, empty or
  /// unsupported file comes back as an error naming the path; the caller decides how to report it.
  [[nodiscard]] static AudioClipLoad Load(const std::string& path);

  /// A clip made in code. `samples` are interleaved frames in -1..1. Returns null (and logs the
  /// reason) when channels is not 1 or 2, the rate is not positive, or the samples do not fill
  /// whole frames; an empty clip is allowed and has length 0.
  [[nodiscard]] static AudioClipPtr FromSamples(std::string name, std::vector<float> samples, int channels,
                                                int sampleRate);

  [[nodiscard]] const std::string& Name() const { return name_; }
  [[nodiscard]] int Channels() const { return channels_; }
  [[nodiscard]] int Frequency() const { return frequency_; }
  [[nodiscard]] int64_t FrameCount() const { return static_cast<int64_t>(samples_.size()) / channels_; }
  /// Length in seconds at pitch 1.
  [[nodiscard]] float Length() const { return static_cast<float>(LengthSeconds()); }
  [[nodiscard]] double LengthSeconds() const { return static_cast<double>(FrameCount()) / frequency_; }
  [[nodiscard]] std::span<const float> Samples() const { return samples_; }
  /// Unique for the run, so a device can cache its upload without trusting addresses.
  [[nodiscard]] uint64_t Id() const { return id_; }

 private:
  AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

  std::string name_;
  std::vector<float> samples_;
  int channels_;
  int frequency_;
  uint64_t id_;
};

}  // namespace engine
