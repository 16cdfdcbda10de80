// Colony skins: the shared library of looks the colony can wear, and the one in use.
#pragma once

#include <vector>

#include "engine/data/asset.h"
#include "engine/data/object_template.h"
#include "engine/data/reflection.h"
#include "engine/render/renderer_types.h"

namespace game {

/// One look of the colony: the material the camera draws the colony's merged body through, and a
/// template of the cell renderer that every cell copies under its visuals.
struct MushroomSkin {
  engine::MaterialAsset* CamMetaballMaterial = nullptr;
  engine::Template* CellRenderer = nullptr;

  static void Describe(engine::TypeBuilder<MushroomSkin>& t);
};

class MushroomSkinLibrary : public engine::Asset {
 public:
  std::vector<MushroomSkin> Skins;
  int CurrentSkinIndex = 0;

  /// Skins[CurrentSkinIndex], or null when the index is outside the list.
  [[nodiscard]] const MushroomSkin* GetCurrentSkin() const;

  static void Describe(engine::TypeBuilder<MushroomSkinLibrary>& t);
};

}  // namespace game
