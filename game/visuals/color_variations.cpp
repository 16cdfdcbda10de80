// Painting the palette's colours into the materials.
#include "game/visuals/color_variations.h"

#include <string>

#include "engine/core/log.h"
#include "engine/render/material.h"

namespace game {

// Paints the selected palette into the listed materials, pairing colours and appliers by position.
// ApplyMaterials gets its colours from CurrentColors, which checks the index and returns a view
// into the palette's own vector, not a copy. That view must not be kept across a change to the
// palettes.
std::span<const engine::Color> ColorVariations::CurrentColors(bool* valid) const {
  const bool inRange = CurrentPaletteIndex >= 0 && CurrentPaletteIndex < static_cast<int>(ColorPalettes.size());
  if (valid) *valid = inRange;
  if (!inRange) return {};
  return ColorPalettes[static_cast<size_t>(CurrentPaletteIndex)].Colors;
}

void ColorVariations::ApplyMaterials() {
  bool valid = false;
  const std::span<const engine::Color> colors = CurrentColors(&valid);
  // The flag is tested and not the span's emptiness, because a palette that exists but has no
  // colours is also empty. That case paints nothing and logs no error.
  if (!valid) {
    engine::Log::Error("No color array at this index : " + std::to_string(CurrentPaletteIndex));
    return;
  }
  // Stops at the shorter list: with three appliers and two colours, the third material keeps the
  // colour it had.
  for (size_t i = 0; i < materials.size() && i < colors.size(); ++i) {
    const ColorVariationApplier& applier = materials[i];
    if (!applier.material) {
      engine::Log::Warning("ColorVariations: applier " + std::to_string(i) + " has no material");
      // Skips the applier but still uses up its index, so the colours after it stay with their own
      // appliers.
      continue;
    }
    applier.material->GetMaterial()->SetColor(applier.PropertyName, colors[i]);
  }
}

void ColorVariationPalette::Describe(engine::TypeBuilder<ColorVariationPalette>& t) {
  t.Field("Name", &ColorVariationPalette::Name);
  t.Field("Colors", &ColorVariationPalette::Colors);
}

void ColorVariationApplier::Describe(engine::TypeBuilder<ColorVariationApplier>& t) {
  t.Field("material", &ColorVariationApplier::material);
  t.Field("PropertyName", &ColorVariationApplier::PropertyName);
}

void ColorVariations::Describe(engine::TypeBuilder<ColorVariations>& t) {
  t.Field("ColorPalettes", &ColorVariations::ColorPalettes);
  t.Field("CurrentPaletteIndex", &ColorVariations::CurrentPaletteIndex);
  t.Field("materials", &ColorVariations::materials);
  t.Operation("ApplyMaterials", &ColorVariations::ApplyMaterials);
  t.Operation("ApplyChanges", &ColorVariations::ApplyChanges);
}

}  // namespace game
