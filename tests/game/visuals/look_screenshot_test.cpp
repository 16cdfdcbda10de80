// Headless pictures of the colony as the player sees it — grown, split, in each skin and palette —
// written to docs/images/, each checked by its pixels: the gaps amid cells are body-coloured (one
// soft mass, not separate dots), the groups read apart by colour, the ground stays ground.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "game/colony/mushroom.h"
#include "game/colony/mushroom_cell.h"
#include "game/colony/mushroom_skin.h"
#include "game/colony/scripted_cut.h"
#include "game/visuals/color_variations.h"
#include "game/visuals/mushroom_cell_renderer.h"
#include "tests/game/visuals/look_fixture.h"

namespace game::testing {
namespace {

/// Which gaps `BodyColouredShare` counts.
enum class Groups { Main, Others, All };

/// The share of the gaps whose pixel has the hue of one of `colors`; `count` gets how many were looked at.
float BodyColouredShare(const std::vector<SquareGap>& gaps, Groups groups, const std::vector<engine::Color>& colors,
                        const std::function<engine::Rgba8(engine::Vector3)>& at, int* count = nullptr) {
  int total = 0, body = 0;
  for (const SquareGap& g : gaps) {
    // Filtered out before the total is raised, so gaps of the other groups do not lower the share.
    if ((groups == Groups::Main && g.group != 0) || (groups == Groups::Others && g.group == 0)) continue;
    ++total;
    const engine::Rgba8 p = at(g.centre);
    for (const engine::Color& c : colors)
      if (SameHue(p, c)) {
        ++body;
        // One match is enough; without the break, a gap that fits two similar hues would count
        // twice and could push the share above 1.
        break;
      }
  }
  if (count) *count = total;
  // No gaps gives 0, so a colony without a single square fails the share checks instead of passing
  // them on nothing.
  return total ? static_cast<float>(body) / static_cast<float>(total) : 0.0f;
}

class ColonyLook : public LookTest {
 protected:
  std::function<engine::Rgba8(engine::Vector3)> Sampler(const engine::Image& image) const {
    // Holds the image by reference, so the sampler must not outlive it. At projects with the
    // camera's present position, so sample before another frame runs.
    return [this, &image](engine::Vector3 p) { return At(image, p); };
  }
  /// The corners of the screen show the ground, never the body.
  void ExpectGroundAtTheCorners(const engine::Image& image, engine::Color body) const {
    // Eight pixels in from each side, at x = 8 and 532.
    for (int x : {8, kWidth - 8})
      for (int y : {8, kHeight - 8}) EXPECT_FALSE(SameHue(image.PixelFromBottom(x, y), body)) << x << ", " << y;
  }
  int CellsWithEyes() const {
    // The renderers sit one level below each cell's rndContainer; a cell without that container
    // adds nothing, and hidden eyes are not counted.
    int n = 0;
    for (const MushroomCell* cell : colony->activeCells())
      if (const engine::SceneObject* visuals = cell->rndContainer.Get())
        for (const engine::SceneObject* child : visuals->Children())
          if (const auto* r = child->GetComponent<MushroomCellRenderer>()) n += r->eyes && r->eyes->ActiveSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(ColonyLook, GrownColonyIsOneSoftBodyWithSomeEyes) {
  LoadScene(0, 0, 140);
  GrowTo(140, 10);
  // GrowTo returns on the very frame the count is reached, so the newest cells get 24 more frames
  // before the picture.
  RunSeconds(0.4f);
  ASSERT_GE(colony->activeCells().size(), 120u);
  const engine::Image image = Screenshot();
  Save(image, "colony_grown.png");

  const std::vector<SquareGap> gaps = SquareGaps();
  int count = 0;
  // Some gaps may miss, but with 40 of them at least 35 must match, since 34 of 40 is exactly 0.85
  // and the check wants more.
  EXPECT_GT(BodyColouredShare(gaps, Groups::Main, {BodyColor("_Color")}, Sampler(image), &count), 0.85f);
  EXPECT_GE(count, 40);
  ExpectGroundAtTheCorners(image, BodyColor("_Color"));
  const int eyes = CellsWithEyes();
  // Integer bounds of 14 and 84: more than a tenth and fewer than six tenths of 140 cells.
  EXPECT_GT(eyes, 140 / 10);
  EXPECT_LT(eyes, 140 * 6 / 10);
  // The message is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ColonyLook, SplitOffGroupReadsApartFromTheMainGroup) {
  LoadScene(0, 0, 200);
  auto* cut = world->CreateObject("Cut")->AddComponent<ScriptedCut>();
  cut->colony = colony;
  cut->cutAtCellCount = 200;
  cut->bandOffset = 0.1f;
  cut->bandWidth = 0.3f;
  // Kept off while the colony grows, or it could cut at 200 cells before permanentGrow is turned
  // off below.
  cut->SetEnabled(false);
  GrowTo(200, 12);
  colony->permanentGrow = false;  // regrowth into the cut would join the pieces again
  cut->SetEnabled(true);
  RunSeconds(2);
  ASSERT_TRUE(cut->HasCut());
  int split = 0;
  // Counts the cells of all groups other than 0 together, however many pieces the cut made.
  for (const MushroomCell* c : colony->activeCells()) split += c->groupIndex() != 0 ? 1 : 0;
  ASSERT_GE(split, 40) << "the cut leaves a piece big enough to live on";
  const engine::Image image = Screenshot();
  Save(image, "colony_split.png");

  const std::vector<SquareGap> gaps = SquareGaps();
  const engine::Color main = BodyColor("_Color"), other = BodyColor("_OtherColor");
  // Each group is measured on its own gaps against its own colour. A square needs four corners of
  // one group, so the strip between the pieces counts for neither.
  EXPECT_GT(BodyColouredShare(gaps, Groups::Main, {main}, Sampler(image)), 0.85f);
  EXPECT_GT(BodyColouredShare(gaps, Groups::Others, {other}, Sampler(image)), 0.85f);
  // Guards the two checks above: if both colours had the same hue, they would pass while the
  // groups looked alike. The main colour is turned into a pixel here, and the rounding down of at
  // most one step in 255 is far below SameHue's tolerance.
  EXPECT_FALSE(SameHue(engine::Rgba8{static_cast<uint8_t>(main.r * 255), static_cast<uint8_t>(main.g * 255),
                                     static_cast<uint8_t>(main.b * 255), 255},
                       other))
      << "the palette's two group colours differ in hue";
  ExpectGroundAtTheCorners(image, main);
}

// name ends up in both the picture's file name and the test's name, so it must consist of letters,
// digits or underscores. rendererRoot is compared exactly with the names of the cell's children.
struct SkinCase {
  int index;
  const char* name;
  const char* rendererRoot;  // the skin's cell renderer template root, as it appears under each cell
};

class SkinLook : public ColonyLook, public ::testing::WithParamInterface<SkinCase> {};

TEST_P(SkinLook, SkinChangesTheBodyAndTheCellRenderer) {
  const SkinCase skin = GetParam();
  LoadScene(skin.index, 0, 140);
  GrowTo(140, 10);
  RunSeconds(0.4f);
  const engine::Image image = Screenshot();
  Save(image, std::string("skin_") + skin.name + ".png");

  const MushroomSkin* worn = skins->GetCurrentSkin();
  ASSERT_NE(worn, nullptr);
  // The left side comes from the camera's effect, the right from the skin library; they agree only
  // if the skin's colour reached what is drawn.
  EXPECT_EQ(BodyColor("_Color"), worn->CamMetaballMaterial->GetMaterial()->GetColor("_Color"));
  const engine::Material& body = *worn->CamMetaballMaterial->GetMaterial();
  std::vector<engine::Color> hues{body.GetColor("_Color")};
  // On a spotted body a gap may lie on a spot, so that hue counts as body as well.
  if (body.GetFloat("_Spots") > 0) hues.push_back(body.GetColor("_SpotColor"));
  int count = 0;
  EXPECT_GT(BodyColouredShare(SquareGaps(), Groups::All, hues, Sampler(image), &count), 0.85f);
  EXPECT_GE(count, 40);
  ExpectGroundAtTheCorners(image, hues[0]);
  for (const MushroomCell* cell : colony->activeCells()) {
    bool wears = false;
    // One matching child is enough, so other children under the container do not matter. The
    // ASSERT after the loop stops at the first cell without a match instead of reporting each one.
    for (const engine::SceneObject* child : cell->rndContainer->Children()) wears |= child->Name() == skin.rendererRoot;
    ASSERT_TRUE(wears) << "every cell wears the skin's renderer";
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The last argument names the cases, so a test reads
// SkinLook.SkinChangesTheBodyAndTheCellRenderer/goo instead of ending in /0.
INSTANTIATE_TEST_SUITE_P(Skins, SkinLook,
                         ::testing::Values(SkinCase{0, "goo", "GooCell"}, SkinCase{1, "amanita", "AmanitaCell"}),
                         [](const ::testing::TestParamInfo<SkinCase>& p) { return std::string(p.param.name); });

class PaletteLook : public ColonyLook, public ::testing::WithParamInterface<int> {};

TEST_P(PaletteLook, PaletteRepaintsTheBody) {
  LoadScene(0, GetParam(), 90);
  GrowTo(90, 10);
  RunSeconds(0.4f);
  const engine::Image image = Screenshot();
  // The parameter is used as an index unchecked, so the values instantiated below must stay within
  // the palettes in the file.
  const ColorVariationPalette& palette = palettes->ColorPalettes[static_cast<size_t>(GetParam())];
  Save(image, "colony_palette_" + palette.Name + ".png");
  // Colour 0 goes to the file's first applier, so this holds as long as that applier paints _Color
  // on the body material of skin 0. Reordering the appliers would break it.
  EXPECT_EQ(BodyColor("_Color"), palette.Colors[0]);
  EXPECT_GT(BodyColouredShare(SquareGaps(), Groups::Main, {palette.Colors[0]}, Sampler(image)), 0.85f);
  ExpectGroundAtTheCorners(image, palette.Colors[0]);
}

INSTANTIATE_TEST_SUITE_P(Palettes, PaletteLook, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace game::testing
