// The run's sound output joined to a World's frame: opens the device and steps it after every frame.
#pragma once

#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/scene/world.h"

namespace engine {

/// - Make one after the World and destroy it before the World (it removes its frame hook).
/// - The device steps at the end of every frame with the frame's unscaled time, so clips keep
///   real-time pace whatever the time scale, as sound does.
/// - Sources made by AudioSourceComponent use this device (it is the active one while it lives).
class WorldAudio {
 public:
  explicit WorldAudio(World& world);
  ~WorldAudio();
  WorldAudio(const WorldAudio&) = delete;
  WorldAudio& operator=(const WorldAudio&) = delete;

  [[nodiscard]] AudioDevice& Device() { return device_; }

 private:
  World& world_;
  AudioDevice device_;
  World::HookId hook_;
};

}  // namespace engine
