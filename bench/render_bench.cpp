// Frame cost of the renderer offscreen at 1080 x 2340 (software GL in CI): a clear-only frame, a frame
// of 1 000 sprites, the same through 1 000 sprite renderer components and a camera, and a frame of
// 200 text lines. glFinish ends every frame so the GPU work counts.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/bench_support.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/graphics_context.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/shader_library.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_layout.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace {

// Draws the same kind of frame by several routes on one offscreen context and reports mean times,
// draw calls and allocations. Setup comes first: context, shaders, materials, fonts, then a
// generated texture, the sprite quads and the text layouts. The timed sections follow, each
// clearing the screen to the same colour so that the clear-only time can serve as the baseline for
// the ratios. The quads and text style hold raw pointers into the materials, texture and fonts,
// which therefore have to stay alive through the measurements.
constexpr int kWidth = 1080, kHeight = 2340;
constexpr int kWarmup = 5, kFrames = 40;

// glFinish after every frame, so the time is the GPU's work and not just the queueing of it.
template <typename Frame>
double MeanFrameMs(engine::GraphicsContext& ctx, Frame frame) {
  return bench::MeanMs([&] { frame(); ctx.Finish(); }, kFrames, kWarmup);
}

// Returns the exit code, so that main can report and leave in one statement.
int Fail(const std::string& why) {
  std::fprintf(stderr, "render_bench: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main() {
  using namespace engine;
  std::string error;
  auto ctx = GraphicsContext::CreateOffscreen(kWidth, kHeight, &error);
  // The context must exist before the shaders, materials and textures below are created, as GL
  // objects need one.
  if (!ctx) return Fail(error);
  ShaderLibrary shaders(std::string(MYCO_ASSET_DIR) + "/shaders");
  auto spriteMat = Material::Create(shaders, "sprite", &error);
  auto textMat = Material::Create(shaders, "text", &error);
  if (!spriteMat || !textMat) return Fail(error);
  auto font = Font::Load(Font::kDefaultPath, &error);
  auto bold = Font::Load(Font::kDefaultBoldPath, &error);
  if (!font || !bold) return Fail(error);

  // A soft round cell, 64 x 64, like the colony's.
  auto cell = Texture::Create(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Distance from the texture's centre to the pixel's centre, as a fraction of the 32-pixel
      // radius. Alpha falls as 1 - d²: 0.75 halfway out, 0 at the rim and in the corners.
      const float d = Vector2::Distance({x + 0.5f, y + 0.5f}, {32, 32}) / 32.0f;
      cell->SetPixel(x, y, {0.6f, 0.9f, 0.5f, d < 1 ? 1 - d * d : 0});
    }
  cell->Apply();

  // One unit per pixel, so the positions below are screen pixels.
  const Matrix4x4 projection = Matrix4x4::Ortho(0, kWidth, 0, kHeight, -10, 10);
  std::vector<SpriteQuad> sprites(1000);
  for (size_t i = 0; i < sprites.size(); ++i) {
    SpriteQuad& q = sprites[i];
    q.material = spriteMat.get();
    q.texture = cell.get();
    // Centred on the origin, so the translation places the middle of the sprite.
    q.rect = {-40, -40, 80, 80};
    // Multiplying by large primes scatters the sprites in a repeatable way: sprite 1 lands at
    // (359, 1769). The component path repeats these formulas and has to stay in step with them.
    q.transform = Matrix4x4::Translate({float((i * 7919) % kWidth), float((i * 104729) % kHeight), 0});
    // Four interleaved keys, 250 sprites each, so submission order is not sort order.
    q.sortKey = int64_t(i % 4);
  }

  TextStyle style;
  style.font = font.get();
  style.boldFont = bold.get();
  style.size = 28;
  std::vector<TextLayout> lines(200);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string text = "Level " + std::to_string(i + 1) + ": <color=#FFD040>" + std::to_string(i * 37 % 1000) +
                             "</color> cells, <b>" + std::to_string(i % 3 + 1) + " stars</b>";
    // Lines are 11 units apart, less than the font size, which lets all 200 fit on the screen:
    // their y runs from 2320 down to 131.
    lines[i].Build(text, style, {20, float(kHeight - 20 - int(i) * 11), kWidth - 40.0f, 40});
  }

  SpriteBatch batch;
  TextRenderer textRenderer;
  // Overwritten by every frame, so the printed counts are those of the last one.
  int spriteDrawCalls = 0, textDrawCalls = 0;

  const double clearMs = MeanFrameMs(*ctx, [&] {
    ctx->BindScreen();
    ClearFramebuffer({0.1f, 0.1f, 0.15f, 1});
  });
  const double spritesMs = MeanFrameMs(*ctx, [&] {
    ctx->BindScreen();
    ClearFramebuffer({0.1f, 0.1f, 0.15f, 1});
    batch.Begin(Matrix4x4::Identity(), projection);
    for (const SpriteQuad& q : sprites) batch.Draw(q);
    spriteDrawCalls = batch.End();
  });

  // The component path: the same sprites as SpriteRenderers seen by an orthographic camera.
  engine::Clock gameClock;
  World world(gameClock);
  RenderSystem& render = world.GetSystem<RenderSystem>();
  render.Attach(*ctx, shaders);
  SceneObject* cameraObject = world.CreateObject("Camera");
  // Centred on the screen with half its height as the orthographic size, which covers the same
  // area as the projection used for the batch.
  cameraObject->transform().SetPosition({kWidth / 2.0f, kHeight / 2.0f, -10});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->projection = CameraProjection::Orthographic;
  camera->orthographicSize = kHeight / 2.0f;
  camera->backgroundColor = {0.1f, 0.1f, 0.15f, 1};
  for (size_t i = 0; i < sprites.size(); ++i) {
    SceneObject* o = world.CreateObject("Cell");
    o->transform().SetPosition({float((i * 7919) % kWidth), float((i * 104729) % kHeight), 0});
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->sprite.texture = cell;
    // 64 texture pixels at 0.8 pixels per unit make a sprite 80 units wide, the size of the quads
    // above.
    sprite->sprite.pixelsPerUnit = 64.0f / 80.0f;
    sprite->SetSharedMaterial(spriteMat);
    sprite->sortingOrder = int(i % 4);
  }
  const double renderersMs = MeanFrameMs(*ctx, [&] { render.RenderFrame(); });
  // Counted at operator new: the software GL driver mallocs on its own while it draws.
  const double renderersAllocs =
      bench::AllocationsPerCall([&] { render.RenderFrame(); }, kFrames, 0, bench::CppAllocations);
  // Read after the allocation run, so this describes its last frame. That run needs no warm-up
  // because the timing before it has already drawn 45 frames.
  const int renderersDrawCalls = render.LastFrameStats().drawCalls;

  const double textMs = MeanFrameMs(*ctx, [&] {
    ctx->BindScreen();
    ClearFramebuffer({0.1f, 0.1f, 0.15f, 1});
    textRenderer.Begin(Matrix4x4::Identity(), projection);
    for (const TextLayout& l : lines) textRenderer.Add(l, *textMat, Matrix4x4::Identity());
    textDrawCalls = textRenderer.End();
  });
  // Labels keep their layout until their text changes; this is the cost when all 200 change at once.
  const double layoutMs = bench::MeanMs([&] {
    // Replaces the texts drawn above, so this has to come after the text frames are measured. It
    // has no glFinish because it times just the layout building.
    for (size_t i = 0; i < lines.size(); ++i)
      lines[i].Build("Level 12: <color=#FFD040>345</color> cells, <b>3 stars</b>", style, {20, 20, kWidth - 40.0f, 40});
  }, kFrames, 0);

  std::printf("renderer: %s\n", ctx->Describe().c_str());
  std::printf("clear_ms: %.3f\n", clearMs);
  std::printf("sprites_1000_ms: %.3f\n", spritesMs);
  std::printf("sprites_1000_draw_calls: %d\n", spriteDrawCalls);
  std::printf("sprite_renderers_1000_ms: %.3f\n", renderersMs);
  std::printf("sprite_renderers_1000_draw_calls: %d\n", renderersDrawCalls);
  std::printf("sprite_renderers_1000_allocations_per_frame: %.2f\n", renderersAllocs);
  std::printf("text_200_ms: %.3f\n", textMs);
  std::printf("text_200_draw_calls: %d\n", textDrawCalls);
  std::printf("text_200_layout_ms: %.3f\n", layoutMs);
  // The sprite frame contains a clear too, so a ratio of 1 would mean that the sprites cost
  // nothing on top of it.
  std::printf("sprites_1000_vs_clear: %.2f\n", spritesMs / clearMs);
  std::printf("sprite_renderers_1000_vs_clear: %.2f\n", renderersMs / clearMs);
  std::printf("text_200_vs_clear: %.2f\n", textMs / clearMs);
  return 0;
}
