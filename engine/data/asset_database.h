// The asset database: shared assets and templates loaded once per run from JSON files under the asset
// root, and handed out as the same object to every holder.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/reflection.h"

namespace engine {

/// The folder every data path is relative to (the repository's assets/ unless the app says otherwise).
void SetAssetRoot(std::string path);
[[nodiscard]] const std::string& AssetRoot();
/// How a data file is named in messages: the root's own folder name and the path, "assets/scenes/Boot.json".
[[nodiscard]] std::string AssetDisplayPath(std::string_view path);

/// The asset at `path` (relative to the root, "values/PlayerCoins.json"), loaded on first use; null
/// with `error` set when the file is missing or broken. A failed load keeps nothing, so a later try
/// sees a fixed file. Paths that leave the asset root ("..", absolute paths) are refused.
[[nodiscard]] Asset* LoadAsset(std::string_view path, std::string& error);

template <class T>
[[nodiscard]] T* LoadAsset(std::string_view path, std::string& error) {
  Asset* asset = LoadAsset(path, error);
  if (!asset) return nullptr;
  if (T* typed = dynamic_cast<T*>(asset)) return typed;
  error = AssetDisplayPath(path) + ": is a " + TypeNameOf(*asset) + ", not a " + TypeNameOf(typeid(T));
  return nullptr;
}

/// A resource by name: "touchSettings" is resources/touchSettings.json. Null, with the reason in the
/// log, when it cannot load.
template <class T>
[[nodiscard]] T* LoadResource(std::string_view name) {
  std::string error;
  T* asset = nullptr;
  if (name.empty() || name.find("..") != std::string_view::npos)
    error = "LoadResource: '" + std::string(name) + "' is not a resource name";
  else
    asset = LoadAsset<T>("resources/" + std::string(name) + ".json", error);
  if (!asset) Log::Error(error);
  return asset;
}

/// Makes an asset built in code known under `path`, as if loaded from there (tests and tools). The
/// database owns it from now on; false when the path is taken.
bool AddAsset(std::string path, std::unique_ptr<Asset> asset);

/// Forgets every loaded asset (tests and tools only: pointers held to them dangle, handles read empty).
void UnloadAllAssets();

}  // namespace engine
