// Offscreen drawing checked by pixels: sprites, materials, full-screen passes, lines, meshes, PNG files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/render/fullscreen_pass.h"
#include "engine/render/line_drawer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_target.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/texture.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::testing {
namespace {

// Draws straight through the sprite batch, line drawer, mesh and full-screen pass, without a
// scene, and compares single pixels of the result with expected colours. Small helpers build the
// materials, quads and a four-colour texture; a test then opens a batch with the pixel projection,
// queues quads and calls End, whose result is the number of draw calls. The fixture clears the
// shared screen to black beforehand, so black at a sampled point means that nothing was drawn
// there. World units equal pixels, with y counted upwards.
constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};

// EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
// function that has a result.
std::shared_ptr<Material> MakeMaterial(std::string_view shader) {
  std::string error;
  auto m = Material::Create(RenderTest::Shaders(), shader, &error);
  EXPECT_NE(m, nullptr) << error;
  return m;
}

// The quad keeps the material's address and takes no ownership, so the material must outlive the
// batch's use of the quad. Tests hold it in a local declared before the batch.
SpriteQuad Quad(const Material& m, Rect rect, Color color, int64_t key = 0) {
  SpriteQuad q;
  q.material = &m;
  q.rect = rect;
  q.color = color;
  q.sortKey = key;
  return q;
}

// A 2x2 texture: bottom row red, green; top row blue, white.
std::shared_ptr<Texture> Checker() {
  auto t = Texture::Create(2, 2);
  // Point filtering gives four flat quadrants, so a test can sample away from the texel centres
  // and still read a pure colour.
  t->SetFilter(TextureFilter::Point);
  t->SetPixel(0, 0, {1, 0, 0, 1});
  t->SetPixel(1, 0, {0, 1, 0, 1});
  t->SetPixel(0, 1, {0, 0, 1, 1});
  t->SetPixel(1, 1, {1, 1, 1, 1});
  t->Apply();
  return t;
}

class SpriteTest : public RenderTest {};

// The rect starts at (40, 100) and is 40 by 60, so it covers x 40 to 80 and y 100 to 160. The red
// samples sit just inside two opposite corners; the black ones lie two pixels left of it and two
// pixels above it.
TEST_F(SpriteTest, QuadCoversItsRectInPixelSpace) {
  auto m = MakeMaterial("sprite");
  SpriteBatch batch;
  batch.Begin(Matrix4x4::Identity(), PixelProjection());
  batch.Draw(Quad(*m, {40, 100, 40, 60}, {1, 0, 0, 1}));
  EXPECT_EQ(batch.End(), 1);
  const Image img = ReadScreen(Context());
  EXPECT_TRUE(Near(img.PixelFromBottom(41, 101), kRed));
  EXPECT_TRUE(Near(img.PixelFromBottom(78, 158), kRed));
  EXPECT_TRUE(Near(img.PixelFromBottom(38, 130), kBlack));
  EXPECT_TRUE(Near(img.PixelFromBottom(60, 162), kBlack));
}

TEST_F(SpriteTest, TextureIsUprightAndTransformApplies) {
  auto m = MakeMaterial("sprite");
  auto tex = Checker();
  SpriteBatch batch;
  batch.Begin(Matrix4x4::Identity(), PixelProjection());
  // A unit square centred on the origin, scaled by 100 and moved to (90, 200), covers x 40 to 140
  // and y 150 to 250. The four samples then fall one in each quadrant, so a flipped or mirrored
  // texture would swap their colours.
  SpriteQuad q = Quad(*m, {-0.5f, -0.5f, 1, 1}, Color::White());
  q.texture = tex.get();
  q.transform = Matrix4x4::TRS({90, 200, 0}, Quaternion::Identity(), {100, 100, 1});
  batch.Draw(q);
  batch.End();
  const Image img = ReadScreen(Context());
  EXPECT_TRUE(Near(img.PixelFromBottom(60, 170), kRed));
  EXPECT_TRUE(Near(img.PixelFromBottom(120, 170), kGreen));
  EXPECT_TRUE(Near(img.PixelFromBottom(60, 230), kBlue));
  EXPECT_TRUE(Near(img.PixelFromBottom(120, 230), kWhite));
}

TEST_F(SpriteTest, SortKeyDecidesOverlapNotSubmissionOrder) {
  auto m = MakeMaterial("sprite");
  SpriteBatch batch;
  batch.Begin(Matrix4x4::Identity(), PixelProjection());
  // Blue covers 20 to 80 and red 40 to 100 on both axes. Blue is submitted first but has the
  // higher key, so it is drawn last and wins at (50, 50); (90, 90) lies in red alone.
  batch.Draw(Quad(*m, {20, 20, 60, 60}, {0, 0, 1, 1}, 5));
  batch.Draw(Quad(*m, {40, 40, 60, 60}, {1, 0, 0, 1}, 1));
  batch.End();
  EXPECT_TRUE(Near(ScreenPixel(50, 50), kBlue));
  EXPECT_TRUE(Near(ScreenPixel(90, 90), kRed));
}

TEST_F(SpriteTest, ThousandSpritesBatchByMaterialAndTexture) {
  auto m = MakeMaterial("sprite");
  auto a = Checker();
  auto b = Checker();
  SpriteBatch batch;
  // The second round repeats the same work on the same batch: Begin has to drop the previous
  // frame's quads, or the count would grow.
  for (int frame = 0; frame < 2; ++frame) {
    batch.Begin(Matrix4x4::Identity(), PixelProjection());
    for (int i = 0; i < 1000; ++i) {
      // The modulo keeps the 8-pixel quads on the 180 by 390 screen: the largest x is 169 and the
      // largest y is 379.
      SpriteQuad q = Quad(*m, {float(i % 170), float(i % 380), 8, 8}, Color::White(), i < 500 ? 0 : 1);
      // Textures alternate from quad to quad, so drawing in submission order would need about a
      // thousand calls. Four is reachable only if quads with equal keys are grouped by texture.
      q.texture = i % 2 ? a.get() : b.get();
      batch.Draw(q);
    }
    // Two keys, two textures inside each key.
    EXPECT_EQ(batch.End(), 4);
  }
}

TEST_F(SpriteTest, AlphaBlendsOverWhatIsBehind) {
  auto m = MakeMaterial("sprite");
  SpriteBatch batch;
  batch.Begin(Matrix4x4::Identity(), PixelProjection());
  batch.Draw(Quad(*m, {0, 0, 100, 100}, {1, 1, 1, 1}, 0));
  // Half-transparent red over white gives 0.5 * 1 + 0.5 * 1 = 1 for red and 0.5 * 0 + 0.5 * 1 =
  // 0.5 for green and blue, hence 255, 128, 128.
  batch.Draw(Quad(*m, {0, 0, 100, 100}, {1, 0, 0, 0.5f}, 1));
  batch.End();
  EXPECT_TRUE(Near(ScreenPixel(50, 50), {255, 128, 128, 255}));
}

class MaterialTest : public RenderTest {};

// The copy starts with the original's values, shown by the untouched _breathing, and shares its
// shader; later writes to the copy stay out of the original.
TEST_F(MaterialTest, CopyHasItsOwnValues) {
  auto shared = MakeMaterial("sprite");
  shared->SetColor("_Color", {1, 0, 0, 1});
  shared->SetFloat("_breathing", 0.5f);
  auto own = shared->Copy();
  own->SetColor("_Color", {0, 1, 0, 1});
  EXPECT_EQ(shared->GetColor("_Color"), Color(1, 0, 0, 1));
  EXPECT_EQ(own->GetColor("_Color"), Color(0, 1, 0, 1));
  EXPECT_FLOAT_EQ(own->GetFloat("_breathing"), 0.5f);
  EXPECT_EQ(own->GetShader(), shared->GetShader());
}

// Uniform values belong to the GL program and persist between draws. The red material is drawn
// first through its lower key, so if its _Color were not replaced for the second material, the
// plain quad would come out red too.
TEST_F(MaterialTest, ValuesDoNotLeakBetweenMaterialsOfOneShader) {
  auto red = MakeMaterial("sprite");
  red->SetColor("_Color", {1, 0, 0, 1});
  red->SetFloat("_NotInTheShader", 3.0f);  // ignored when drawing
  auto plain = MakeMaterial("sprite");
  SpriteBatch batch;
  batch.Begin(Matrix4x4::Identity(), PixelProjection());
  batch.Draw(Quad(*red, {0, 0, 50, 50}, Color::White(), 0));
  batch.Draw(Quad(*plain, {100, 0, 50, 50}, Color::White(), 1));
  // Two calls although the quads have no texture and use the same shader: a change of material
  // ends a batch.
  EXPECT_EQ(batch.End(), 2);
  EXPECT_TRUE(Near(ScreenPixel(25, 25), kRed));
  EXPECT_TRUE(Near(ScreenPixel(125, 25), kWhite));
}

TEST_F(MaterialTest, TextureScaleAndOffsetReachTheShader) {
  auto m = MakeMaterial("sprite");
  auto tex = Checker();
  // The quad itself has no texture, so the picture has to come from the material's own _MainTex.
  m->SetTexture("_MainTex", tex);
  // Show only the top-right texel (white) across the whole quad.
  m->SetTextureScale("_MainTex", {0.5f, 0.5f});
  m->SetTextureOffset("_MainTex", {0.5f, 0.5f});
  EXPECT_EQ(m->GetTextureScale("_MainTex"), Vector2(0.5f, 0.5f));
  SpriteBatch batch;
  batch.Begin(Matrix4x4::Identity(), PixelProjection());
  batch.Draw(Quad(*m, {0, 0, 100, 100}, Color::White()));
  batch.End();
  // The shader sees uv * 0.5 + 0.5, so 0.1 becomes 0.55 and lands in the white texel. Without
  // scale and offset this point would show the red one; the point at (90, 90) would be white
  // either way.
  EXPECT_TRUE(Near(ScreenPixel(10, 10), kWhite));
  EXPECT_TRUE(Near(ScreenPixel(90, 90), kWhite));
}

TEST_F(MaterialTest, ShaderProblemsNameTheFile) {
  std::string error;
  EXPECT_EQ(Material::Create(Shaders(), "no_such_shader", &error), nullptr);
  EXPECT_NE(error.find("no_such_shader.glsl"), std::string::npos) << error;
  // From the shader directory this path leads back to the existing sprite shader, so the refusal
  // must come from the form of the name and not from a missing file.
  EXPECT_EQ(Material::Create(Shaders(), "../shaders/sprite", &error), nullptr);
  EXPECT_NE(error.find("relative path"), std::string::npos) << error;

  const char* broken =
      "uniform vec4 _Color;\n"
      "#stage vertex\n"
      "void main() { gl_Position = vec4(0.0); }\n"
      "#stage fragment\n"
      "out vec4 c;\n"
      "void main() { c = undefinedThing; }\n";
  EXPECT_EQ(Shader::FromSource("broken.glsl", broken, &error), nullptr);
  EXPECT_NE(error.find("broken.glsl"), std::string::npos) << error;
  EXPECT_NE(error.find("fragment"), std::string::npos) << error;
  EXPECT_NE(error.find("undefinedThing"), std::string::npos) << error;
  EXPECT_NE(error.find("6"), std::string::npos) << "the file's line number: " << error;

  // A source with one stage is refused, and the message names the stage that is absent.
  EXPECT_EQ(Shader::FromSource("one_stage.glsl", "#stage vertex\nvoid main() {}\n", &error), nullptr);
  EXPECT_NE(error.find("fragment"), std::string::npos) << error;
}

class ScreenPassTest : public RenderTest {};

TEST_F(ScreenPassTest, PictureGoesThroughMaterialToScreen) {
  std::string error;
  auto target = RenderTarget::Create(kWidth, kHeight, TextureFormat::RGBA8, true, &error);
  ASSERT_NE(target, nullptr) << error;
  ASSERT_NE(target->DepthTexture(), nullptr);
  // The target holds plain yellow, which the effect multiplies by (0.5, 1, 0): red becomes 128,
  // green stays 255.
  target->Bind();
  ClearFramebuffer({1, 1, 0, 1});

  auto effect = MakeMaterial("blit");
  effect->SetColor("_Color", {0.5f, 1, 0, 1});
  // Switch back to the screen before the pass; otherwise it would draw into the very texture it
  // samples.
  Context().BindScreen();
  FullscreenPass pass;
  pass.Draw(target->ColorTexture().get(), *effect);
  EXPECT_TRUE(Near(ScreenPixel(0, 0), {128, 255, 0, 255}));
  // Opposite corners of the screen show that the pass reaches the edges.
  EXPECT_TRUE(Near(ScreenPixel(kWidth - 1, kHeight - 1), {128, 255, 0, 255}));
}

TEST_F(ScreenPassTest, HalfFloatTargetKeepsValuesAboveOne) {
  std::string error;
  auto target = RenderTarget::Create(16, 16, TextureFormat::RGBA16F, false, &error);
  ASSERT_NE(target, nullptr) << error;
  target->Bind();
  // The stored 2 times the tint's 0.25 is 0.5, or 128. A format that clamps at 1 would give 64,
  // far outside the tolerance.
  ClearFramebuffer({2, 0, 0, 1});
  auto effect = MakeMaterial("blit");
  effect->SetColor("_Color", {0.25f, 1, 1, 1});
  Context().BindScreen();
  FullscreenPass pass;
  pass.Draw(target->ColorTexture().get(), *effect);
  EXPECT_TRUE(Near(ScreenPixel(5, 5), {128, 0, 0, 255}));
}

TEST_F(ScreenPassTest, RenderTargetReadsBackUpright) {
  auto target = RenderTarget::Create(20, 10);
  ASSERT_NE(target, nullptr);
  target->Bind();
  ClearFramebuffer(Color::Black());
  // Viewport y counts from the bottom, so rows 5 to 9 are the upper half. Plain glClear ignores
  // the viewport; the test depends on the helpers confining the second clear to it, or the bottom
  // row would turn blue too.
  SetViewport({0, 5, 20, 5});  // top half
  ClearFramebuffer({0, 0, 1, 1});
  const Image img = ReadRenderTarget(*target);
  EXPECT_TRUE(Near(img.PixelFromTop(3, 0), kBlue));
  EXPECT_TRUE(Near(img.PixelFromTop(3, 9), kBlack));
}

class PrimitiveTest : public RenderTest {};

TEST_F(PrimitiveTest, LineStripHasItsWidthAndColours) {
  auto m = MakeMaterial("sprite");
  const Vector3 points[] = {{20, 200, 0}, {160, 200, 0}, {160, 300, 0}};
  LineStrip strip;
  strip.points = points;
  // A width of 10 spreads 5 pixels to either side: the first segment covers y 195 to 205, so 203
  // is green and 207 black, and the second covers x 155 to 165.
  strip.startWidth = strip.endWidth = 10;
  strip.startColor = strip.endColor = {0, 1, 0, 1};
  LineDrawer lines;
  lines.Draw(strip, *m, Matrix4x4::Identity(), PixelProjection());
  EXPECT_TRUE(Near(ScreenPixel(90, 200), kGreen));
  EXPECT_TRUE(Near(ScreenPixel(90, 203), kGreen));
  EXPECT_TRUE(Near(ScreenPixel(90, 207), kBlack));
  EXPECT_TRUE(Near(ScreenPixel(160, 250), kGreen));  // second segment
  EXPECT_TRUE(Near(ScreenPixel(163, 203), kGreen));  // the mitred corner is filled
  EXPECT_TRUE(Near(ScreenPixel(140, 250), kBlack));
}

TEST_F(PrimitiveTest, MeshDrawsWithModelMatrixAndFlatNormals) {
  Mesh mesh;
  const Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // Both triangles run counter-clockwise in the XY plane, which makes their normals point along
  // +z.
  const uint32_t tris[] = {0, 1, 2, 2, 3, 0};
  mesh.SetVertices(v);
  mesh.SetTriangles(tris);
  mesh.RecalculateNormals();
  for (const Vector3& n : mesh.Normals()) EXPECT_EQ(n, Vector3(0, 0, 1));

  auto m = MakeMaterial("mesh_unlit");
  m->SetColor("_Color", {0, 0, 1, 1});
  // The unit square becomes 40 pixels wide at (50, 50), so x = 70 is inside and x = 95 is past its
  // right edge at 90.
  mesh.Draw(*m, Matrix4x4::TRS({50, 50, 0}, Quaternion::Identity(), {40, 40, 1}), Matrix4x4::Identity(),
            PixelProjection());
  EXPECT_TRUE(Near(ScreenPixel(70, 70), kBlue));
  EXPECT_TRUE(Near(ScreenPixel(95, 70), kBlack));

  // A lit mesh facing the light is brighter than one turned away from it.
  auto lit = MakeMaterial("mesh_lit");
  // The vector is the direction in which the light travels: pointing along -z, it meets the +z
  // face head on.
  lit->SetVector("_LightDirection", {0, 0, -1, 0});
  mesh.Draw(*lit, Matrix4x4::TRS({100, 200, 0}, Quaternion::Identity(), {40, 40, 1}), Matrix4x4::Identity(),
            PixelProjection());
  // The same material is changed between the draws, so a draw has to use the values set at the
  // time of its call. The two squares lie 100 pixels apart, so both stay visible for the
  // comparison.
  lit->SetVector("_LightDirection", {0, 0, 1, 0});
  mesh.Draw(*lit, Matrix4x4::TRS({100, 300, 0}, Quaternion::Identity(), {40, 40, 1}), Matrix4x4::Identity(),
            PixelProjection());
  EXPECT_GT(ScreenPixel(120, 220).r, ScreenPixel(120, 320).r + 100);
}

TEST_F(PrimitiveTest, MeshWithBadIndexIsSkipped) {
  Mesh mesh;
  const Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  // Index 7 exceeds the three vertices, and GL leaves such a fetch undefined, so the mesh must be
  // rejected before drawing. With 2 in its place the triangle would cover the sampled point (90,
  // 10).
  const uint32_t tris[] = {0, 1, 7};
  mesh.SetVertices(v);
  mesh.SetTriangles(tris);
  auto m = MakeMaterial("mesh_unlit");
  mesh.Draw(*m, Matrix4x4::Scale({100, 100, 1}), Matrix4x4::Identity(), PixelProjection());
  EXPECT_TRUE(Near(ScreenPixel(90, 10), kBlack));
}

class PngTest : public RenderTest {};

TEST_F(PngTest, ScreenshotIsWrittenUprightAndReadsBack) {
  auto m = MakeMaterial("sprite");
  SpriteBatch batch;
  batch.Begin(Matrix4x4::Identity(), PixelProjection());
  batch.Draw(Quad(*m, {0, float(kHeight - 20), 30, 20}, {1, 0, 0, 1}));  // top-left corner
  batch.End();
  const Image shot = ReadScreen(Context());
  const std::string path = (std::filesystem::temp_directory_path() / "myco_render_test.png").string();
  std::string error;
  ASSERT_TRUE(SavePng(shot, path, &error)) << error;
  const auto loaded = LoadPngImage(path, &error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(loaded->width, kWidth);
  EXPECT_EQ(loaded->height, kHeight);
  // PNG is lossless, so the bytes must match exactly, without the tolerance used for drawn
  // colours.
  EXPECT_EQ(loaded->rgba, shot.rgba);
  EXPECT_TRUE(Near(loaded->PixelFromTop(5, 5), kRed));
  EXPECT_TRUE(Near(loaded->PixelFromTop(5, kHeight - 5), kBlack));

  // As a texture, the file's top row is the texture's top row.
  auto tex = Texture::LoadPng(path, &error);
  ASSERT_NE(tex, nullptr) << error;
  // Texture rows count from the bottom, so the red strip at the top of the picture is found at y =
  // 385.
  EXPECT_EQ(tex->GetPixel(5, kHeight - 5), Color(1, 0, 0, 1));
  EXPECT_EQ(tex->GetPixel(5, 5), Color(0, 0, 0, 1));
  std::remove(path.c_str());

  EXPECT_EQ(Texture::LoadPng("/nonexistent/picture.png", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/picture.png"), std::string::npos);
  // An empty image has no pixels to write and must be reported as a failure.
  EXPECT_FALSE(SavePng(Image{}, path, &error));
}

}  // namespace
}  // namespace engine::testing
