// Shared assets: data objects loaded once per run from a file under assets/ and shared by every holder.
#pragma once

#include <string>

#include "engine/scene/handle.h"

namespace engine {

/// Base of every shared asset class (value assets, events, settings, templates). The asset database
/// owns loaded assets for the whole run; holders keep a plain pointer or a Handle.
class Asset : public Object {
 public:
  /// Where it was loaded from, relative to the asset root ("values/PlayerCoins.json"); empty for
  /// assets made in code.
  [[nodiscard]] const std::string& AssetPath() const { return assetPath_; }

  /// Called once after the file's fields are in place, before anyone else sees the asset.
  virtual void OnLoaded() {}

 private:
  friend class AssetDatabaseAccess;
  std::string assetPath_;
};

}  // namespace engine
