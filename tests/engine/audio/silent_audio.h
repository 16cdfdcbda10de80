// Shared fixture: a silent device stepped by hand, and clips of silence of a given length.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"

namespace engine::testing {

class SilentAudio : public ::testing::Test {
 public:
  SilentAudio() {
    AudioDevice::ForceSilent(true);
    device = std::make_unique<AudioDevice>();
  }
  ~SilentAudio() override { AudioDevice::ForceSilent(false); }

  /// Steps the device in frames of `dt` until `seconds` have passed.
  void Advance(float seconds, float dt = 0.01f) {
    const long frames = std::lround(seconds / dt);
    for (long i = 0; i < frames; ++i) device->Update(dt);
  }

  /// One channel at 1000 Hz, so lengths are whole milliseconds.
  static AudioClipPtr Clip(float seconds, const char* name = "tone") {
    return AudioClip::FromSamples(name, std::vector<float>(static_cast<size_t>(seconds * 1000 + 0.5f), 0.0f), 1,
                                  1000);
  }

  std::unique_ptr<AudioDevice> device;
};

}  // namespace engine::testing
