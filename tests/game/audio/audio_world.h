// Shared fixture: a World stepped in 1/60 s frames with a silent audio device joined to its frame,
// clips of silence of a given length, and the errors the log received.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/world_audio.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/world.h"
#include "game/audio/sound.h"
#include "game/audio/sound_data.h"

namespace game::testing {

class AudioWorldTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  AudioWorldTest() {
    logId_ = engine::Log::AddCallback([this](engine::LogLevel level, std::string_view message, std::string_view) {
      if (level >= engine::LogLevel::Error) errors.emplace_back(message);
    });
  }
  ~AudioWorldTest() override {
    engine::Log::RemoveCallback(logId_);
    engine::AudioDevice::ForceSilent(false);
  }

  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
  }
  /// Frames until `seconds` of game time have passed.
  void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds * 60 + 0.5f)); }

  /// One channel at 1000 Hz, so lengths are whole milliseconds.
  static engine::AudioClipPtr Clip(float seconds, const char* name = "tone") {
    return engine::AudioClip::FromSamples(name, std::vector<float>(static_cast<size_t>(seconds * 1000 + 0.5f), 0.0f),
                                          1, 1000);
  }
  std::unique_ptr<SoundData> Data(float clipSeconds, const char* name = "tone") {
    auto data = std::make_unique<SoundData>(name);
    data->Clip = Clip(clipSeconds, name);
    return data;
  }
  /// A Sound on a new object, given `data` the way the game gives it.
  Sound& MakeSound(SoundData& data) { return *data.CreateSound(); }

  // Declared in this order so the World outlives nothing that its teardown calls back into.
  static bool ForceSilent() {
    engine::AudioDevice::ForceSilent(true);
    return true;
  }
  bool silent_ = ForceSilent();
  engine::Clock clock;
  std::vector<std::string> errors;
  engine::World world{clock};
  engine::WorldAudio audio{world};

 private:
  uint32_t logId_ = 0;
};

}  // namespace game::testing
