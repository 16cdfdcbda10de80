// Palettes painting materials: the current palette, short palettes, a missing one, and the game's file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/asset_database.h"
#include "engine/render/material.h"
#include "engine/render/renderer_types.h"
#include "game/visuals/color_variations.h"
#include "game/visuals/visuals_types.h"

namespace game {
namespace {

// Paints two in-memory materials from small palettes and reads the colours back, then checks the
// game's own palette file against its appliers. Colour i of the current palette goes to applier i,
// so the order of both lists matters. The fixture starts each _Color as grey, which makes an
// unpainted material recognisable, and collects logged errors for the tests to count. The last
// test works without the fixture, on assets loaded from disk.
const engine::Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};

class ColorVariationsTest : public ::testing::Test {
 protected:
  ColorVariationsTest() {
    variations.ColorPalettes = {{"Two", {kRed, kGreen}}, {"One", {kBlue}}};
    // Three appliers against palettes of two colours and one, so both palettes run out before the
    // list does.
    variations.materials = {{&a, "_Color"}, {&a, "_Rim"}, {&b, "_Color"}};
    for (engine::MaterialAsset* m : {&a, &b}) m->GetMaterial()->SetColor("_Color", kGrey);
    logId_ = engine::Log::AddCallback([this](engine::LogLevel level, std::string_view text, std::string_view) {
      if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
  }
  // The callback captures this fixture, so it has to go before the errors vector does.
  ~ColorVariationsTest() override { engine::Log::RemoveCallback(logId_); }

  engine::MaterialAsset a, b;
  ColorVariations variations;
  std::vector<std::string> errors;

 private:
  uint32_t logId_ = 0;
};

TEST_F(ColorVariationsTest, PaintsAsManyAppliersAsThePaletteHasColours) {
  variations.ApplyMaterials();
  EXPECT_EQ(a.GetMaterial()->GetColor("_Color"), kRed);
  EXPECT_EQ(a.GetMaterial()->GetColor("_Rim"), kGreen);
  EXPECT_EQ(b.GetMaterial()->GetColor("_Color"), kGrey) << "beyond the palette's length: unchanged";

  variations.CurrentPaletteIndex = 1;
  // Applying does not reset anything first: palette One reaches only the first applier, and _Rim
  // keeps the green of the palette before it.
  variations.ApplyChanges();
  EXPECT_EQ(a.GetMaterial()->GetColor("_Color"), kBlue);
  EXPECT_EQ(a.GetMaterial()->GetColor("_Rim"), kGreen) << "painted materials keep their colours";
  EXPECT_TRUE(errors.empty());
}

TEST_F(ColorVariationsTest, AnIndexWithoutAPaletteLogsAndPaintsNothing) {
  // With two palettes, 2 is the first index past the end.
  for (int index : {2, -1}) {
    variations.CurrentPaletteIndex = index;
    // Starts as true so that the false below proves the call wrote it.
    bool valid = true;
    EXPECT_TRUE(variations.CurrentColors(&valid).empty());
    EXPECT_FALSE(valid);
    variations.ApplyMaterials();
    EXPECT_EQ(a.GetMaterial()->GetColor("_Color"), kGrey);
    // One error for both calls together, CurrentColors with its flag and ApplyMaterials. It is an
    // ASSERT because the next line reads errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "No color array at this index : " + std::to_string(index));
    errors.clear();
  }
}

TEST(GamePalettes, EveryPaletteOfTheGamesFilePaintsEveryApplier) {
  engine::RegisterRenderTypes();
  RegisterVisualsTypes();
  engine::SetAssetRoot(MYCO_ASSET_DIR);
  std::string error;
  auto* palettes = engine::LoadAsset<ColorVariations>("skins/palettes.json", error);
  ASSERT_NE(palettes, nullptr) << error;
  EXPECT_GE(palettes->ColorPalettes.size(), 3u);
  for (const ColorVariationPalette& p : palettes->ColorPalettes)
    EXPECT_EQ(p.Colors.size(), palettes->materials.size()) << p.Name;
  for (const ColorVariationApplier& applier : palettes->materials) EXPECT_NE(applier.material, nullptr);
  // The asset database outlives the test, and palettes points into it, so unloading comes last.
  engine::UnloadAllAssets();
}

}  // namespace
}  // namespace game
