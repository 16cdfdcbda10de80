// Drawn pixels: filled and sliced images, labels, canvas order and alpha, and the demo scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/render/graphics_context.h"
#include "engine/render/image.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/render/shader_library.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/demo/ui_demo.h"
#include "engine/ui/label.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

// Draws canvases offscreen and compares single pixels with expected colours. The suite creates one
// graphics context and one shader library and keeps them across tests, while SetUp attaches the
// UiSystem to those shaders before a test body runs. The image tests change a widget, call
// DrawAndRead and judge the pixel with Near. The label, overlay and demo tests read a whole image
// instead, since they count pixels, draw by another route or use a larger target. Rects and probes
// share one coordinate system with y counted up from the bottom.
constexpr int kWidth = 180, kHeight = 390;

class UiRender : public UiTest {
 protected:
  // A repeated run of the suite finds context_ set and returns early, so the context and the
  // shaders are made once. The assert leaves just this function, which is why SetUp tests the
  // pointer again before a test relies on it.
  static void SetUpTestSuite() {
    if (context_) return;
    std::string error;
    // release() hands the context from its owning pointer to the static raw pointer, so it doesn't
    // die at the end of this statement.
    context_ = GraphicsContext::CreateOffscreen(kWidth, kHeight, &error).release();
    ASSERT_NE(context_, nullptr) << error;
    shaders_ = new ShaderLibrary(std::string(MYCO_ASSET_DIR) + "/shaders");
  }
  void SetUp() override {
    ASSERT_NE(context_, nullptr);
    UiTest::SetUp();
    std::string error;
    ASSERT_TRUE(UiSystem::For(world).Attach(*shaders_, &error)) << error;
  }
  // Clears to black and draws the whole UI again on every call, so a changed property shows
  // without running a frame, and a pixel that nothing covers reads black.
  Rgba8 DrawAndRead(int x, int y) {
    context_->BindScreen();
    ClearFramebuffer(Color::Black());
    UiSystem::For(world).Render({kWidth, kHeight});
    return ReadScreen(*context_).PixelFromBottom(x, y);
  }
  UiImage* MakeImage(SceneObject* parent, Rect r, Color c) {
    auto* image = MakeRect(parent, "UiImage", r)->AddComponent<UiImage>();
    image->color = c;
    return image;
  }
  // Kept for the whole program: one SDL video start is enough.
  static inline GraphicsContext* context_ = nullptr;
  static inline ShaderLibrary* shaders_ = nullptr;
};

::testing::AssertionResult Near(Rgba8 a, Rgba8 e, int tolerance = 3) {
  // The limit holds per channel and is inclusive: with the default, a difference of 3 passes and 4
  // fails. Alpha takes no part in the comparison.
  auto close = [&](int x, int y) { return std::abs(x - y) <= tolerance; };
  if (close(a.r, e.r) && close(a.g, e.g) && close(a.b, e.b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(a.r) << ", " << int(a.g) << ", " << int(a.b) << "), expected ("
                                       << int(e.r) << ", " << int(e.g) << ", " << int(e.b) << ")";
}

const Rgba8 kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

TEST_F(UiRender, FilledImageCoversItsShareFromEitherSide) {
  Canvas* canvas = MakeCanvas("Canvas", 0);
  UiImage* bar = MakeImage(&canvas->Owner(), {20, 100, 100, 40}, Color(1, 0, 0));
  bar->type = ImageType::Filled;
  // A quarter of the 100 wide bar is 25, so the fill runs from x 20 to 45. The probes at 43 and 47
  // stand on either side of that edge.
  bar->SetFillAmount(0.25f);
  EXPECT_TRUE(Near(DrawAndRead(30, 120), kRed));
  EXPECT_TRUE(Near(DrawAndRead(43, 120), kRed));
  EXPECT_TRUE(Near(DrawAndRead(47, 120), kBlack));
  EXPECT_TRUE(Near(DrawAndRead(110, 120), kBlack));

  // Filled from the right, the same quarter runs from x 95 to the bar's end at 120, so 97 is red
  // and 93 is not.
  bar->fillOrigin = FillOrigin::Right;
  EXPECT_TRUE(Near(DrawAndRead(110, 120), kRed));
  EXPECT_TRUE(Near(DrawAndRead(97, 120), kRed));
  EXPECT_TRUE(Near(DrawAndRead(93, 120), kBlack));
  EXPECT_TRUE(Near(DrawAndRead(30, 120), kBlack));

  bar->SetFillAmount(0);
  EXPECT_TRUE(Near(DrawAndRead(110, 120), kBlack));
  bar->SetFillAmount(7);  // clamped to the whole bar
  EXPECT_TRUE(Near(DrawAndRead(21, 120), kRed));

  // A sliced rounded fill keeps its round start and cuts straight at the fill line.
  bar->sprite.name = "rounded";
  bar->sprite.pixelsPerUnit = 2;  // corner radius 12
  bar->fillOrigin = FillOrigin::Left;
  bar->SetFillAmount(0.5f);
  // The corner's centre is at (32, 112). This probe lies about 15 away from it, beyond the radius
  // of 12.
  EXPECT_TRUE(Near(DrawAndRead(21, 101), kBlack));  // outside the rounded corner
  EXPECT_TRUE(Near(DrawAndRead(40, 120), kRed));
  // Half of 100 puts the cut at x 70. This probe is near the bottom edge and 2 left of the cut,
  // where a rounded end would leave black.
  EXPECT_TRUE(Near(DrawAndRead(68, 101), kRed));    // the cut edge is square
  EXPECT_TRUE(Near(DrawAndRead(72, 120), kBlack));
}

TEST_F(UiRender, CanvasOrderSiblingOrderAndGroupAlpha) {
  Canvas* back = MakeCanvas("Back", 0);
  Canvas* front = MakeCanvas("Front", 1);
  MakeImage(&front->Owner(), {0, 0, 100, 100}, Color(0, 0, 1));
  MakeImage(&back->Owner(), {0, 0, 100, 100}, Color(1, 0, 0));
  // The blue image was made before the red one, so blue on top can't come from the order in which
  // the images were made; the higher sortingOrder decides.
  EXPECT_TRUE(Near(DrawAndRead(50, 50), kBlue));
  front->sortingOrder = -1;
  EXPECT_TRUE(Near(DrawAndRead(50, 50), kRed));

  MakeImage(&back->Owner(), {40, 40, 20, 20}, Color(0, 1, 0));  // a later sibling draws on top
  EXPECT_TRUE(Near(DrawAndRead(50, 50), {0, 255, 0, 255}));
  auto* group = back->Owner().AddComponent<CanvasGroup>();
  // The probe at (20, 20) lies outside the green square, so it sees the red image alone: half of
  // 255 red over half of 255 blue gives about 128 and 127.
  group->alpha = 0.5f;
  EXPECT_TRUE(Near(DrawAndRead(20, 20), {128, 0, 127, 255}, 4));  // half red over the blue canvas
  back->SetEnabled(false);
  EXPECT_TRUE(Near(DrawAndRead(20, 20), kBlue));
}

TEST_F(UiRender, CanvasesDrawAsTheRenderSystemsOverlay) {
  auto& render = world.GetSystem<RenderSystem>();
  // SetUp attached the UiSystem to the shaders alone. AttachTo joins it to the render system, so
  // RenderFrame draws the canvases with no direct call to Render.
  render.Attach(*context_, *shaders_);
  std::string error;
  ASSERT_TRUE(UiSystem::For(world).AttachTo(render, &error)) << error;
  Canvas* canvas = MakeCanvas("Canvas", 0);
  MakeImage(&canvas->Owner(), {0, 0, 50, 50}, Color(0, 0, 1));
  context_->BindScreen();
  // Red is neither of the expected colours, so a black pixel outside the image proves that
  // RenderFrame did its own clear.
  ClearFramebuffer(Color(1, 0, 0));
  render.RenderFrame();  // no camera: the screen is cleared to black, then the canvases go on top
  const Image shot = ReadScreen(*context_);
  EXPECT_TRUE(Near(shot.PixelFromBottom(25, 25), kBlue));
  EXPECT_TRUE(Near(shot.PixelFromBottom(100, 100), kBlack));
}

TEST_F(UiRender, LabelsDrawInTheirColourInsideTheirRect) {
  Canvas* canvas = MakeCanvas("Canvas", 0);
  SceneObject* o = MakeRect(&canvas->Owner(), "Text", {10, 200, 160, 60});
  auto* label = o->AddComponent<Label>();
  label->SetText("<b>MMMM</b>");
  label->fontSize = 40;
  label->color = Color(1, 1, 0);
  label->alignment = TextAnchor::MiddleCenter;
  context_->BindScreen();
  ClearFramebuffer(Color::Black());
  UiSystem::For(world).Render({kWidth, kHeight});
  const Image shot = ReadScreen(*context_);
  int inside = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgba8 p = shot.PixelFromBottom(x, y);
      // Counts nearly full yellow alone. Blended glyph edges fall below the limits and are left
      // out of both counts, so they can't upset the zero expected outside.
      if (p.r < 200 || p.g < 200 || p.b > 60) continue;
      (x >= 10 && x < 170 && y >= 200 && y < 260 ? inside : outside)++;
    }
  // The rect holds 160 x 60 = 9600 pixels, so 300 is a low bar that a blank label still misses.
  EXPECT_GT(inside, 300);
  EXPECT_EQ(outside, 0);
}

TEST_F(UiRender, DemoSceneShowsItsWidgetsAndItsButtonFillsTheBar) {
  constexpr int kShotW = 720, kShotH = 1280;
  std::string error;
  auto target = RenderTarget::Create(kShotW, kShotH, TextureFormat::RGBA8, false, &error);
  ASSERT_NE(target, nullptr) << error;
  // The size is set before the scene is built and the frame runs, so the rects read below are
  // meant for the 720 x 1280 target and not for the smaller screen.
  UiSystem::For(world).SetScreenSize({kShotW, kShotH});
  BuildUiDemo(world);
  Frame();

  auto render = [&] {
    target->Bind();
    ClearFramebuffer(Color::Black());
    UiSystem::For(world).Render({kShotW, kShotH});
    return ReadRenderTarget(*target);
  };
  // Returns the whole screen rect, not its centre. A missing object is reported by path and yields
  // an empty rect, because an ASSERT can't be used in a lambda that returns a value.
  auto center = [&](const char* path) {
    SceneObject* o = world.FindObject(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? EnsureRect(*o).ScreenRect() : Rect{};
  };
  const Rect fill = center("UiDemo/Panel/Bar/Fill");
  ASSERT_GT(fill.width, 100);
  Image shot = render();
  const Rgba8 orange{0xF0, 0x9A, 0x45, 255}, well{0xE6, 0xE1, 0xD6, 255}, green{0x4F, 0xB0, 0x6D, 255};
  const int barY = int(fill.center().y);
  // The two probes bracket the starting fill, which must end between 30% and 65% of the bar.
  EXPECT_TRUE(Near(shot.PixelFromBottom(int(fill.x + fill.width * 0.3f), barY), orange));
  EXPECT_TRUE(Near(shot.PixelFromBottom(int(fill.x + fill.width * 0.65f), barY), well));
  const Rect grow = center("UiDemo/Panel/Grow");
  EXPECT_TRUE(Near(shot.PixelFromBottom(int(grow.x + 30), int(grow.center().y)), green));
  EXPECT_TRUE(Near(shot.PixelFromBottom(3, 3), {0x26, 0x33, 0x40, 255}));

  // A non-empty variable writes the picture to the docs folder, relative to the working directory;
  // otherwise it goes to the binary folder. It is saved before the tap and so shows the starting
  // state.
  const char* update = std::getenv("MYCO_UPDATE_IMAGES");
  const std::string path = update && *update ? std::string("docs/images/ui_demo.png")
                                             : std::string(MYCO_BIN_DIR) + "/ui_demo.png";
  ASSERT_TRUE(SavePng(shot, path, &error)) << error;

  // The tap must move the fill's end past 65% but not to 75%, so the first probe turns orange and
  // the second stays in the empty part.
  Tap(grow.center());
  shot = render();
  EXPECT_TRUE(Near(shot.PixelFromBottom(int(fill.x + fill.width * 0.65f), barY), orange));
  EXPECT_TRUE(Near(shot.PixelFromBottom(int(fill.x + fill.width * 0.75f), barY), well));
}

}  // namespace
}  // namespace engine::testing
