// Skin lookup and the skins' data form.
#include "game/colony/mushroom_skin.h"

namespace game {

// Looks up the skin in use and lists the skin types' fields for reflection. With two skins only
// indices 0 and 1 resolve; the result points into Skins, so it must not be kept across a resize.
const MushroomSkin* MushroomSkinLibrary::GetCurrentSkin() const {
  if (CurrentSkinIndex < 0 || CurrentSkinIndex >= static_cast<int>(Skins.size())) return nullptr;
  return &Skins[static_cast<size_t>(CurrentSkinIndex)];
}

void MushroomSkin::Describe(engine::TypeBuilder<MushroomSkin>& t) {
  t.Field("CamMetaballMaterial", &MushroomSkin::CamMetaballMaterial);
  t.Field("CellRenderer", &MushroomSkin::CellRenderer);
}

void MushroomSkinLibrary::Describe(engine::TypeBuilder<MushroomSkinLibrary>& t) {
  t.Field("Skins", &MushroomSkinLibrary::Skins);
  t.Field("CurrentSkinIndex", &MushroomSkinLibrary::CurrentSkinIndex);
}

}  // namespace game
