// Decoding sound files named by data assets, with a cache that lets go of clips nobody holds.
#include "game/audio/clip_files.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/data/asset_database.h"

namespace game {

namespace {

// Designer data names files inside the asset folder only.
bool IsInsideAssetFolder(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    const std::string_view step = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
    if (step.empty() || step == "." || step == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace

engine::AudioClipPtr LoadClipFile(std::string_view path) {
  static std::unordered_map<std::string, std::weak_ptr<const engine::AudioClip>> decoded;
  const std::string key(path);
  if (!IsInsideAssetFolder(path))
    throw std::runtime_error("'" + key + "' is not a sound file inside the asset folder");
  if (engine::AudioClipPtr held = decoded[key].lock()) return held;
  engine::AudioClipLoad load = engine::AudioClip::Load(engine::AssetRoot() + "/" + key);
  if (!load) throw std::runtime_error(load.error);
  decoded[key] = load.clip;
  return load.clip;
}

}  // namespace game
