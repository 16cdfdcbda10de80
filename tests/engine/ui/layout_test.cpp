// Anchored rects on different screens, canvas scaling, layout boxes and the content-size fitter.
#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

// Checks where rects land, from a canvas scale alone up to boxes that size and stack their
// children. The tests fix a screen size, build a small tree and compare the resulting rectangles,
// in pixels with y growing upwards from the bottom left, against numbers worked out by hand. No
// test here runs a frame: layout boxes are brought up to date by UpdateLayout or ForceRebuild, so
// those calls must come after the setup and before the checks. ExpectRect allows a hundredth of a
// pixel per component and names the failing rect.
void ExpectRect(Rect actual, Rect expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
  EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
  EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

using Layout = UiTest;

// The blend is geometric, not a plain average. At 2160x1920 the width ratio is 2 and the height
// ratio 1, so match 0.5 gives 2^0.5 * 1^0.5 = 1.41421, where an average would give 1.5.
TEST_F(Layout, CanvasScaleBlendsWidthAndHeight) {
  struct Case {
    Vector2Int screen;
    float match, scale;
  };
  const Case cases[] = {
      {{1080, 1920}, 0.5f, 1.0f}, {{540, 960}, 0.0f, 0.5f}, {{540, 960}, 1.0f, 0.5f},
      {{2160, 1920}, 0.0f, 2.0f}, {{2160, 1920}, 1.0f, 1.0f}, {{2160, 1920}, 0.5f, 1.41421f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(CanvasScaleFor(CanvasScaleMode::ScaleWithScreenSize, 1, {1080, 1920}, c.match, c.screen), c.scale, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  // In constant mode the given factor comes back as it is; the tiny screen, the reference and the
  // match play no part.
  EXPECT_EQ(CanvasScaleFor(CanvasScaleMode::ConstantPixelSize, 2, {1080, 1920}, 0.5f, {100, 100}), 2.0f);
}

TEST_F(Layout, AnchoredRectsFollowTheScreen) {
  Canvas* canvas = MakeCanvas("Canvas", 0);
  canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {1080, 1920};
  canvas->matchWidthOrHeight = 0;  // keep the width

  SceneObject* corner = world.CreateObject("Corner", &canvas->Owner());
  // Anchor and pivot are both the top-right corner, so the offset is measured inwards from there:
  // on the reference screen the right edge is 1080 - 20 = 1060 and the top 1920 - 30 = 1890, which
  // puts the bottom left at (860, 1790).
  EnsureRect(*corner).Place({1, 1}, {1, 1}, {-20, -30}, {200, 100});
  SceneObject* band = world.CreateObject("Band", &canvas->Owner());
  UiRect& bandRect = EnsureRect(*band);
  bandRect.Stretch(40, 0, 40, 0);
  // With both y anchors equal, sizeDelta.y is the height itself and no longer a difference from
  // the parent's height. The x anchors stay stretched, so the width still follows the screen less
  // 40 on each side.
  bandRect.anchorMin.y = bandRect.anchorMax.y = 0;  // a strip along the bottom
  bandRect.pivot = {0.5f, 0};
  bandRect.sizeDelta.y = 150;
  bandRect.anchoredPosition.y = 60;
  SceneObject* inner = world.CreateObject("Inner", band);
  EnsureRect(*inner).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});

  // The reference screen: canvas units are pixels.
  UiSystem::For(world).SetScreenSize({1080, 1920});
  ExpectRect(EnsureRect(*corner).ScreenRect(), {860, 1790, 200, 100}, "corner 1080");
  ExpectRect(bandRect.ScreenRect(), {40, 60, 1000, 150}, "band 1080");
  // Centred in the band, not in the canvas: the band's middle is (540, 135), less half of 100x50.
  ExpectRect(EnsureRect(*inner).ScreenRect(), {490, 110, 100, 50}, "inner 1080");

  // Half the width (a tall phone): everything scales by 0.5 and the canvas is taller in its units.
  UiSystem::For(world).SetScreenSize({540, 1170});
  EXPECT_NEAR(canvas->ScaleFactor(), 0.5f, 1e-5f);
  // 1170 pixels / 0.5 = 2340 units. The extra height moves the corner up with the top edge, to
  // 2340 - 30 - 100 = 2210 units, or 1105 pixels.
  EXPECT_NEAR(canvas->Size().y, 2340, 1e-3f);
  ExpectRect(EnsureRect(*corner).ScreenRect(), {430, 1105, 100, 50}, "corner 540");
  ExpectRect(EnsureRect(*corner).CanvasRect(), {860, 2210, 200, 100}, "corner 540 canvas");
  ExpectRect(bandRect.ScreenRect(), {20, 30, 500, 75}, "band 540");
  ExpectRect(EnsureRect(*inner).ScreenRect(), {245, 55, 50, 25}, "inner 540");
  // The hit test takes screen pixels: the rect spans x 245 to 295 here, so 250 is in and 240 is
  // out.
  EXPECT_TRUE(EnsureRect(*inner).ContainsScreenPoint({250, 60}));
  EXPECT_FALSE(EnsureRect(*inner).ContainsScreenPoint({240, 60}));
}

TEST_F(Layout, TransformMovesAndScreenPositionsMeetTheRect) {
  Canvas* canvas = MakeCanvas("Canvas", 0);
  canvas->scaleFactor = 2;
  UiSystem::For(world).SetScreenSize({800, 600});
  SceneObject* icon = MakeRect(&canvas->Owner(), "Icon", {10, 10, 20, 20});
  UiRect& rect = EnsureRect(*icon);
  EXPECT_EQ(rect.ScreenPosition(), Vector2(20, 20));

  rect.SetScreenPosition({300, 100});  // a flying icon lands on a counter
  // Pixels are divided by the scale of 2 before they are stored as the anchored position.
  EXPECT_EQ(rect.anchoredPosition, Vector2(150, 50));
  EXPECT_EQ(rect.ScreenPosition(), Vector2(300, 100));

  // A tween moving the transform: the rect follows at the next sync instead of snapping back.
  icon->transform().SetPosition({100, 500, 0});
  // The transform holds screen pixels, so (100, 500) becomes (50, 250) in canvas units once this
  // sync has read it.
  UiSystem::For(world).UpdateLayout();
  EXPECT_EQ(rect.anchoredPosition, Vector2(50, 250));
  EXPECT_EQ(rect.ScreenPosition(), Vector2(100, 500));
}

TEST_F(Layout, VerticalBoxStacksAndTheFitterSizesTheContent) {
  Canvas* canvas = MakeCanvas("Canvas", 0);
  UiSystem::For(world).SetScreenSize({1000, 1000});
  SceneObject* list = world.CreateObject("List", &canvas->Owner());
  UiRect& listRect = EnsureRect(*list);
  // The pivot sits on the top edge, so when the fitter changes the height the list grows downwards
  // and its top stays at 950.
  listRect.Place({0, 1}, {0, 1}, {100, -50}, {400, 0});
  auto* box = list->AddComponent<VerticalLayout>();
  // In the order left, right, top, bottom, as the expected rects show: rows start at 100 + 10 and
  // are 400 - 10 - 20 = 370 wide.
  box->padding = {10, 20, 30, 40};
  box->spacing = 5;
  box->controlChildWidth = box->controlChildHeight = true;
  box->childForceExpandHeight = false;
  auto* fitter = list->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = FitMode::PreferredSize;

  SceneObject* rows[3];
  const float heights[3] = {50, 70, 30};
  for (int i = 0; i < 3; ++i) {
    rows[i] = world.CreateObject("Row", list);
    EnsureRect(*rows[i]);
    rows[i]->AddComponent<LayoutElement>()->preferredHeight = heights[i];
  }
  // An inactive child must add neither height nor a gap; counting it would add at least another
  // spacing of 5 to the total below.
  SceneObject* hidden = world.CreateObject("Hidden", list);
  EnsureRect(*hidden);
  hidden->SetActive(false);

  fitter->ForceRebuild();
  EXPECT_FLOAT_EQ(listRect.Size().y, 30 + 50 + 5 + 70 + 5 + 30 + 40);
  // List top-left is at (100, 950) on the screen; rows start below the top padding.
  ExpectRect(EnsureRect(*rows[0]).ScreenRect(), {110, 870, 370, 50}, "row 0");
  // Each row hangs one spacing below the last: 870 - 5 - 70 = 795, then 795 - 5 - 30 = 760. The
  // bottom padding of 40 ends the list at 720, which is 950 - 230.
  ExpectRect(EnsureRect(*rows[1]).ScreenRect(), {110, 795, 370, 70}, "row 1");
  ExpectRect(EnsureRect(*rows[2]).ScreenRect(), {110, 760, 370, 30}, "row 2");

  // A new row shows in the same frame after ForceRebuild.
  SceneObject* extra = world.CreateObject("Row", list);
  EnsureRect(*extra);
  extra->AddComponent<LayoutElement>()->preferredHeight = 10;
  fitter->ForceRebuild();
  // The new row costs its own 10 plus one more spacing of 5.
  EXPECT_FLOAT_EQ(listRect.Size().y, 230 + 15);
  ExpectRect(EnsureRect(*extra).ScreenRect(), {110, 745, 370, 10}, "extra");
}

// Only the width is controlled, so the children keep the heights in their sizeDelta and are merely
// centred across the row: (100 - 40) / 2 = 30 and (100 - 60) / 2 = 20.
TEST_F(Layout, HorizontalBoxSharesSpareRoomAndAligns) {
  Canvas* canvas = MakeCanvas("Canvas", 0);
  UiSystem::For(world).SetScreenSize({1000, 1000});
  SceneObject* row = MakeRect(&canvas->Owner(), "Row", {0, 0, 500, 100});
  auto* box = row->AddComponent<HorizontalLayout>();
  box->spacing = 10;
  box->controlChildWidth = true;
  box->childForceExpandWidth = false;
  box->childAlignment = TextAnchor::MiddleCenter;
  SceneObject* fixed = world.CreateObject("Fixed", row);
  EnsureRect(*fixed).sizeDelta = {0, 40};
  fixed->AddComponent<LayoutElement>()->preferredWidth = 100;
  SceneObject* stretchy = world.CreateObject("Stretchy", row);
  EnsureRect(*stretchy).sizeDelta = {0, 60};
  auto* element = stretchy->AddComponent<LayoutElement>();
  element->preferredWidth = 50;
  element->flexibleWidth = 1;

  UiSystem::For(world).UpdateLayout();
  ExpectRect(EnsureRect(*fixed).ScreenRect(), {0, 30, 100, 40}, "fixed");
  // Preferred widths and the gap use 100 + 10 + 50 = 160 of 500. The spare 340 goes to the only
  // flexible child, making it 390 wide.
  ExpectRect(EnsureRect(*stretchy).ScreenRect(), {110, 20, 390, 60}, "stretchy");

  element->flexibleWidth = 0;  // no one takes the room: the stack is centred in it
  UiSystem::For(world).UpdateLayout();
  // The same 340 is now split evenly around the stack, so it starts at 170 and the second child at
  // 170 + 100 + 10 = 280.
  ExpectRect(EnsureRect(*fixed).ScreenRect(), {170, 30, 100, 40}, "fixed centred");
  ExpectRect(EnsureRect(*stretchy).ScreenRect(), {280, 20, 50, 60}, "stretchy centred");
}

TEST_F(Layout, LabelsMeasureForTheBoxAndAutoSizeToFit) {
  Canvas* canvas = MakeCanvas("Canvas", 0);
  UiSystem::For(world).SetScreenSize({1000, 1000});
  SceneObject* o = MakeRect(&canvas->Owner(), "Text", {0, 0, 300, 60});
  auto* label = o->AddComponent<Label>();
  label->fontSize = 30;
  label->SetText("one two three four five six seven");
  // A width of 0 means no wrapping, so this is the length of the whole text on one line.
  const Vector2 wide = label->PreferredSize(0);
  const Vector2 narrow = label->PreferredSize(200);
  EXPECT_GT(wide.x, 300);
  EXPECT_LE(narrow.x, 200);
  EXPECT_GT(narrow.y, wide.y * 2);  // wrapped on several lines

  label->autoSize = true;
  label->autoSizeMin = 8;
  label->autoSizeMax = 60;
  const float fitted = label->ShownFontSize();
  // The upper bound is 60, so a result under 30 comes from the fit and not from the limit.
  EXPECT_LT(fitted, 30);
  EXPECT_GE(fitted, 8);
  TextStyle style = label->Style(fitted);
  const Vector2 need = MeasureText(label->Text(), style, 300);
  // The box is 60 high; half a unit of slack absorbs rounding in the measured height.
  EXPECT_LE(need.y, 60.5f);
  style.size = fitted + 1;
  EXPECT_GT(MeasureText(label->Text(), style, 300).y, 60.5f);  // one size up no longer fits
}

}  // namespace
}  // namespace engine::testing
