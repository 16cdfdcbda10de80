// Drawing one sound design from a library.
#include "game/audio/sound_library.h"

#include <stdexcept>

#include "engine/core/random.h"

namespace game {

SoundData* SoundLibrary::PickRandomSound() const {
  if (SoundList.empty()) throw std::out_of_range("SoundLibrary '" + AssetPath() + "' has no sound to pick");
  return SoundList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(SoundList.size())))].Get();
}

}  // namespace game
