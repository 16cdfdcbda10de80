// A list of sound designs to pick from at random (hazard hits, sucked cells).
#pragma once

#include <string>
#include <vector>

#include "engine/scene/handle.h"
#include "game/audio/sound_data.h"

namespace game {

class SoundLibrary : public engine::Object {
 public:
  explicit SoundLibrary(std::string name = "SoundLibrary") : name_(std::move(name)) {}

  [[nodiscard]] const std::string& Name() const { return name_; }

  std::vector<engine::Handle<SoundData>> SoundList;

  /// An entry at a uniformly drawn index (the global random source); throws std::out_of_range on an
  /// empty library. An entry whose asset is gone comes back null.
  [[nodiscard]] SoundData* PickRandomSound() const;

 private:
  std::string name_;
};

}  // namespace game
