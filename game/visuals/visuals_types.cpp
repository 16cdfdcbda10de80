// The look's classes by the names data files use.
#include "game/visuals/visuals_types.h"

#include "engine/data/reflection.h"
#include "game/visuals/color_variations.h"
#include "game/visuals/custom_ppe.h"
#include "game/visuals/mushroom_cell_renderer.h"
#include "game/visuals/mushroom_renderer.h"

namespace game {

// Pairs each class with the string it is registered under, here the same as its C++ name. The
// string is a separate literal, so renaming a class does not change the name data files have to
// use.
void RegisterVisualsTypes() {
  engine::RegisterType<CustomPPE>("CustomPPE");
  engine::RegisterType<MushroomRenderer>("MushroomRenderer");
  engine::RegisterType<MushroomCellRenderer>("MushroomCellRenderer");
  engine::RegisterType<ColorVariationPalette>("ColorVariationPalette");
  engine::RegisterType<ColorVariationApplier>("ColorVariationApplier");
  engine::RegisterType<ColorVariations>("ColorVariations");
}

}  // namespace game
