// Colour palettes for the game's materials: one palette at a time paints a list of material colours.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/asset.h"
#include "engine/data/reflection.h"
#include "engine/render/renderer_types.h"

namespace game {

/// One named set of colours; colour i goes to applier i.
struct ColorVariationPalette {
  std::string Name;
  std::vector<engine::Color> Colors;
  static void Describe(engine::TypeBuilder<ColorVariationPalette>& t);
};

/// A material colour that the palettes paint.
struct ColorVariationApplier {
  engine::MaterialAsset* material = nullptr;
  std::string PropertyName = "_Color";
  static void Describe(engine::TypeBuilder<ColorVariationApplier>& t);
};

/// A shared asset. The materials are painted in place, so they keep the colours until painted again.
class ColorVariations : public engine::Asset {
 public:
  std::vector<ColorVariationPalette> ColorPalettes;
  int CurrentPaletteIndex = 0;
  std::vector<ColorVariationApplier> materials;

  /// The colours of the palette at CurrentPaletteIndex; empty (and `valid` false) when there is none.
  [[nodiscard]] std::span<const engine::Color> CurrentColors(bool* valid = nullptr) const;

  /// Paints applier i with colour i of the current palette, for as many appliers as it has colours;
  /// without a palette at the index, logs "No color array at this index : N" and paints nothing.
  void ApplyMaterials();
  void ApplyChanges() { ApplyMaterials(); }

  static void Describe(engine::TypeBuilder<ColorVariations>& t);
};

}  // namespace game
