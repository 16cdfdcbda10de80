// A list of sound designs to pick from at random (hazard hits, sucked cells).
#pragma once

#include <vector>

#include "engine/data/asset.h"
#include "engine/scene/handle.h"
#include "game/audio/sound_data.h"

namespace engine {
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class SoundLibrary : public engine::Asset {
 public:
  std::vector<engine::Handle<SoundData>> SoundList;

  /// An entry at a uniformly drawn index (the global random source); throws std::out_of_range on an
  /// empty library. An entry whose asset is gone comes back null.
  [[nodiscard]] SoundData* PickRandomSound() const;

  static void Describe(engine::TypeBuilder<SoundLibrary>& type);
};

}  // namespace game
