// Scenes drawn offscreen by the RenderSystem and checked by pixels: sprites and their order, layer
// masks, camera depth and viewports, screen effects (in order, with their own layers, with depth),
// lines, meshes, particles and text in an overlay; plus the camera's maths.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/render/screen_effect.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_layout.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::testing {
namespace {

// Builds small scenes from objects and components, lets the RenderSystem draw a frame and checks
// the pixels where known world points land. Each test gets a fresh clock and world, while the GL
// context and shaders are the shared ones attached in SetUp. Helpers create cameras and unit
// sprites; Frame renders and reads the screen back, and At takes a world point through the camera
// to a pixel of that image. Components may be changed between two frames, so a test often renders,
// alters one setting and renders again. The last tests check projection, camera lookup and
// material sharing without drawing.
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};
constexpr Rgba8 kBlack{0, 0, 0, 255};
// Dark grey instead of black, so that a cleared camera view differs from a screen that no camera
// touched. The pixel constant below is the same colour in bytes, 0.2 * 255 = 51; change both
// together.
constexpr Color kBackground{0.2f, 0.2f, 0.2f, 1};
constexpr Rgba8 kBackgroundPixel{51, 51, 51, 255};

// An effect shader written for the tests: 1 - colour.
constexpr const char* kInvertSource = R"(
uniform sampler2D _MainTex;
#stage vertex
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
out vec2 v_uv;
void main() { v_uv = a_uv; gl_Position = vec4(a_position.xy * 2.0 - 1.0, 0.0, 1.0); }
#stage fragment
in vec2 v_uv;
out vec4 fragColor;
void main() { fragColor = vec4(1.0 - texture(_MainTex, v_uv).rgb, 1.0); }
)";

// Shows the scene depth as grey.
constexpr const char* kDepthSource = R"(
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
#stage vertex
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
out vec2 v_uv;
void main() { v_uv = a_uv; gl_Position = vec4(a_position.xy * 2.0 - 1.0, 0.0, 1.0); }
#stage fragment
in vec2 v_uv;
out vec4 fragColor;
void main() { fragColor = vec4(vec3(texture(_CameraDepthTexture, v_uv).r), 1.0); }
)";

// Paints green wherever the summed blobs pass 0.75, the scene elsewhere.
constexpr const char* kThresholdSource = R"(
uniform sampler2D _MainTex;
uniform sampler2D _BlobTex;
#stage vertex
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
out vec2 v_uv;
void main() { v_uv = a_uv; gl_Position = vec4(a_position.xy * 2.0 - 1.0, 0.0, 1.0); }
#stage fragment
in vec2 v_uv;
out vec4 fragColor;
void main() {
  float field = texture(_BlobTex, v_uv).r;
  fragColor = field > 0.75 ? vec4(0.0, 1.0, 0.0, 1.0) : texture(_MainTex, v_uv);
}
)";

// The name identifies the source in compile errors. Since the shader comes from a string, tests
// can add effects without a shader file.
std::shared_ptr<Material> ShaderMaterial(const char* name, const char* source) {
  std::string error;
  auto shader = Shader::FromSource(name, source, &error);
  EXPECT_NE(shader, nullptr) << error;
  auto m = std::make_shared<Material>(shader);
  // The result replaces the destination's pixels instead of blending with what they held.
  m->blend = BlendMode::Opaque;
  return m;
}

// Renders blobs on its layer into a float target, then thresholds them over the picture.
class BlobEffect : public ScreenEffect {
 public:
  // Bit mask, one bit per layer; at zero it names no layer.
  uint32_t blobLayers = 0;
  // Must be set before the first frame, as Apply dereferences it.
  std::shared_ptr<Material> material;
  // Takes a scratch target as large as the destination's viewport, draws the blob layers into it,
  // hands its texture to the material and then blits the scene picture through that material. The
  // blobs must be finished before the blit, which reads them. The material keeps the scratch
  // texture afterwards, and the next Apply replaces it.
  void Apply(const Texture& source, const RenderDestination& destination, const EffectContext& context) override {
    // Borrowed from the context: the effect does not free it. The float format lets overlapping
    // blobs add up beyond 1.
    RenderTarget* blobs = context.TemporaryTarget(destination.viewport.width, destination.viewport.height,
                                                  TextureFormat::RGBA16F);
    // ASSERT leaves only Apply when it fails; the frame and the test body go on.
    ASSERT_NE(blobs, nullptr);
    context.RenderLayers(blobLayers, *blobs, Color::Clear());
    material->SetTexture("_BlobTex", blobs->ColorTexture());
    context.Blit(source, destination, *material);
  }
};

class SceneRenderTest : public RenderTest {
 protected:
  // The order of these three members matters: the world is built from the clock, and the render
  // system is looked up in the world. Destruction runs the other way, so the clock outlives the
  // world.
  Clock clock;
  World world{clock};
  RenderSystem& render = world.GetSystem<RenderSystem>();

  void SetUp() override {
    RenderTest::SetUp();
    // Attached before the test body runs, because MakeSprite already asks the render system for a
    // texture.
    render.Attach(Context(), Shaders());
  }

  // Orthographic, 10 units tall, looking at the XY plane from z = -10.
  Camera* MakeCamera(const char* name = "Camera") {
    SceneObject* o = world.CreateObject(name);
    o->transform().SetPosition({0, 0, -10});
    auto* camera = o->AddComponent<Camera>();
    camera->projection = CameraProjection::Orthographic;
    // Half the view's height: 10 units over 390 pixels make 39 pixels per unit. The 180-pixel
    // width then shows about 4.6 units, so test points need x between about -2.3 and 2.3.
    camera->orthographicSize = 5;
    camera->backgroundColor = kBackground;
    return camera;
  }

  // A one-unit square.
  SpriteRenderer* MakeSprite(Vector3 position, Color color, int order = 0) {
    SceneObject* o = world.CreateObject("Sprite");
    o->transform().SetPosition(position);
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->sprite.texture = render.BuiltinTexture("white");
    // A sprite's size in world units is its texture's size in pixels divided by this value.
    sprite->sprite.pixelsPerUnit = 32;
    sprite->color = color;
    sprite->sortingOrder = order;
    return sprite;
  }

  // Returns a copy of the whole screen, so several points can be checked after one render and an
  // earlier image survives the next frame.
  Image Frame() {
    render.RenderFrame();
    return ReadScreen(Context());
  }

  // The conversion truncates to whole pixels. With the default test camera, (1, 2, 0) gives x = 90
  // + 39 = 129 and y = 195 + 78 = 273. The point must be on screen, and the camera must still be
  // set up as it was for the frame.
  static Rgba8 At(const Image& image, const Camera& camera, Vector3 world) {
    const Vector3 s = camera.WorldToScreenPoint(world);
    return image.PixelFromBottom(int(s.x), int(s.y));
  }
};

TEST_F(SceneRenderTest, SpriteShowsWhereTheCameraPutsItInItsSortingOrder) {
  Camera* camera = MakeCamera();
  // Red spans x 0.5 to 1.5 and blue 1 to 2. The samples at 0.7, 1.25 and 1.9 therefore hit red
  // alone, both, and blue alone.
  SpriteRenderer* red = MakeSprite({1, 2, 0}, {1, 0, 0, 1}, 0);
  SpriteRenderer* blue = MakeSprite({1.5f, 2, 0}, {0, 0, 1, 1}, 1);

  Image image = Frame();
  EXPECT_TRUE(Near(At(image, *camera, {0.7f, 2, 0}), kRed));
  EXPECT_TRUE(Near(At(image, *camera, {1.25f, 2, 0}), kBlue));  // both cover it; blue sorts later
  EXPECT_TRUE(Near(At(image, *camera, {1.9f, 2, 0}), kBlue));
  EXPECT_TRUE(Near(At(image, *camera, {-1, -2, 0}), kBackgroundPixel));

  red->sortingOrder = 2;
  image = Frame();
  EXPECT_TRUE(Near(At(image, *camera, {1.25f, 2, 0}), kRed));

  // With equal sorting the one further from the camera goes first.
  red->sortingOrder = blue->sortingOrder;
  // Moving red to z = -1 puts it 9 units from the camera against blue's 10, so it is drawn last
  // and covers the overlap.
  red->transform().SetPosition({1, 2, -1});
  image = Frame();
  EXPECT_TRUE(Near(At(image, *camera, {1.25f, 2, 0}), kRed));
  EXPECT_EQ(render.LastFrameStats().drawCalls, 1);  // one material, one texture: one batch
}

TEST_F(SceneRenderTest, SpriteSizeComesFromPixelsPerUnitAndFlipsMirrorTheTexture) {
  Camera* camera = MakeCamera();
  auto texture = Texture::Create(2, 1);
  texture->SetFilter(TextureFilter::Point);
  texture->SetPixel(0, 0, {1, 0, 0, 1});
  texture->SetPixel(1, 0, {0, 1, 0, 1});
  texture->Apply();
  SpriteRenderer* sprite = MakeSprite({0, 0, 0}, Color::White());
  sprite->sprite.texture = texture;
  sprite->sprite.pixelsPerUnit = 1;  // 2 x 1 units
  // Two pixels by one at one pixel per unit: the red texel fills x -1 to 0 and the green one 0 to
  // 1. The height reaches only 0.5 above the centre, so the sample at y = 0.7 sees the background.
  EXPECT_EQ(sprite->Size(), Vector2(2, 1));

  Image image = Frame();
  EXPECT_TRUE(Near(At(image, *camera, {-0.5f, 0, 0}), kRed));
  EXPECT_TRUE(Near(At(image, *camera, {0.5f, 0, 0}), kGreen));
  EXPECT_TRUE(Near(At(image, *camera, {0, 0.7f, 0}), kBackgroundPixel));

  // Only the texture is mirrored; the sprite keeps its place, so the same two points swap colours.
  sprite->flipX = true;
  image = Frame();
  EXPECT_TRUE(Near(At(image, *camera, {-0.5f, 0, 0}), kGreen));
  EXPECT_TRUE(Near(At(image, *camera, {0.5f, 0, 0}), kRed));
}

TEST_F(SceneRenderTest, CullingMaskKeepsOnlyTheLayersItNames) {
  Camera* camera = MakeCamera();
  SpriteRenderer* sprite = MakeSprite({0, 0, 0}, {1, 0, 0, 1});
  sprite->Owner().SetLayer(3);

  // The mask names every layer but 3. The renderer count of zero shows that the sprite was culled,
  // not merely drawn where it cannot be seen.
  camera->cullingMask = kAllLayers & ~(1u << 3);
  EXPECT_TRUE(Near(At(Frame(), *camera, {0, 0, 0}), kBackgroundPixel));
  EXPECT_EQ(render.LastFrameStats().renderers, 0);

  camera->cullingMask = 1u << 3;
  EXPECT_TRUE(Near(At(Frame(), *camera, {0, 0, 0}), kRed));
  EXPECT_EQ(render.LastFrameStats().renderers, 1);

  // The mask still names the layer here, so it is the inactive object that keeps the sprite out.
  sprite->Owner().SetActive(false);
  EXPECT_TRUE(Near(At(Frame(), *camera, {0, 0, 0}), kBackgroundPixel));
}

TEST_F(SceneRenderTest, CamerasDrawInDepthOrderIntoTheirViewports) {
  Camera* full = MakeCamera("Full");
  full->backgroundColor = {1, 0, 0, 1};
  Camera* right = MakeCamera("Right");
  right->backgroundColor = {0, 0, 1, 1};
  // Viewport fractions apply to the screen: 0.5 * 180 = 90 pixels for both the left edge and the
  // width. The aspect follows this rectangle, not the whole screen.
  right->viewportRect = {0.5f, 0, 0.5f, 1};
  // The other camera keeps its default depth, which has to lie between the 1 used here and the -1
  // used below.
  right->depth = 1;
  EXPECT_EQ(right->PixelRect(), (RectInt{90, 0, 90, kHeight}));
  EXPECT_FLOAT_EQ(right->Aspect(), 90.0f / kHeight);

  Image image = Frame();
  EXPECT_TRUE(Near(image.PixelFromBottom(20, 200), kRed));
  EXPECT_TRUE(Near(image.PixelFromBottom(160, 200), kBlue));

  right->depth = -1;  // drawn first, then covered
  image = Frame();
  EXPECT_TRUE(Near(image.PixelFromBottom(160, 200), kRed));

  // A camera that keeps what was drawn before only adds its sprites.
  right->depth = 1;
  // Only depth is cleared, so the red picture of the first camera remains; a colour clear would
  // turn the sample at (5, 5) blue.
  right->clear = CameraClear::DepthOnly;
  right->viewportRect = {0, 0, 1, 1};
  MakeSprite({0, 0, 0}, {0, 1, 0, 1})->Owner().SetLayer(1);
  // The two masks are disjoint, so the green sprite on layer 1 can only come from the second
  // camera.
  full->cullingMask = 1u << 0;
  right->cullingMask = 1u << 1;
  image = Frame();
  EXPECT_TRUE(Near(At(image, *right, {0, 0, 0}), kGreen));
  EXPECT_TRUE(Near(image.PixelFromBottom(5, 5), kRed));
}

TEST_F(SceneRenderTest, NoCameraLeavesABlackScreenUnderTheOverlays) {
  int calls = 0;
  Vector2Int seen;
  // The callback captures locals by reference, which is fine because the only frame is rendered
  // while they are in scope. It receives the screen size in pixels.
  render.AddOverlay([&](Vector2Int size) {
    ++calls;
    seen = size;
  });
  const Image image = Frame();
  EXPECT_TRUE(Near(image.PixelFromBottom(90, 200), kBlack));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, Vector2Int(kWidth, kHeight));
}

TEST_F(SceneRenderTest, ScreenEffectsRunInComponentOrderAfterTheScene) {
  Camera* camera = MakeCamera();
  MakeSprite({0, 0, 0}, Color::White());
  // Added first, so it runs first. The order shows in the result: white inverted and then tinted
  // is black, whereas tinting first and inverting afterwards would give cyan.
  auto* invert = camera->Owner().AddComponent<MaterialScreenEffect>();
  invert->material = ShaderMaterial("invert", kInvertSource);
  auto* tint = camera->Owner().AddComponent<MaterialScreenEffect>();
  std::string error;
  tint->material = Material::Create(Shaders(), "blit", &error);
  ASSERT_NE(tint->material, nullptr) << error;
  // The tinted picture must replace what the destination holds, not blend with it.
  tint->material->blend = BlendMode::Opaque;
  tint->material->SetColor("_Color", {1, 0, 0, 1});

  // White inverted is black, tinted stays black; the grey background inverts to light grey, then red.
  Image image = Frame();
  EXPECT_TRUE(Near(At(image, *camera, {0, 0, 0}), kBlack));
  // The background goes from 51 to 255 - 51 = 204 by inversion, and the tint then keeps only its
  // red channel.
  EXPECT_TRUE(Near(At(image, *camera, {-2, -3, 0}), Rgba8{204, 0, 0, 255}));

  // A disabled effect drops out of the chain: the white sprite reaches the tint directly and turns
  // red.
  invert->SetEnabled(false);
  image = Frame();
  EXPECT_TRUE(Near(At(image, *camera, {0, 0, 0}), kRed));

  // Without a material the effect passes the picture through.
  tint->material = nullptr;
  image = Frame();
  EXPECT_TRUE(Near(At(image, *camera, {0, 0, 0}), kWhite));
  EXPECT_TRUE(Near(At(image, *camera, {-2, -3, 0}), kBackgroundPixel));
}

TEST_F(SceneRenderTest, EffectDrawsItsOwnLayersIntoAFloatTargetAndThresholdsThem) {
  constexpr int kBlobLayer = 8;
  Camera* camera = MakeCamera();
  // The camera skips the blob layer, so the blobs reach the screen only through the effect.
  camera->cullingMask = kAllLayers & ~(1u << kBlobLayer);
  auto* effect = camera->Owner().AddComponent<BlobEffect>();
  effect->blobLayers = 1u << kBlobLayer;
  effect->material = ShaderMaterial("threshold", kThresholdSource);

  // Two soft blobs whose sum passes the threshold between them, though neither does alone there.
  std::string error;
  auto additive = Material::Create(Shaders(), "sprite", &error);
  ASSERT_NE(additive, nullptr) << error;
  // Additive blending sums the blobs where they overlap; ordinary alpha blending would weaken the
  // first one under the second.
  additive->blend = BlendMode::Additive;
  for (float x : {-0.3f, 0.3f}) {
    // With centres at -0.3 and 0.3 the unit squares span -0.8 to 0.2 and -0.2 to 0.8, overlapping
    // between -0.2 and 0.2. There the sum is 1.2, above the shader's 0.75; at x = -0.6 a single
    // 0.6 stays below it and the scene shows through.
    SpriteRenderer* blob = MakeSprite({x, 0, 0}, {1, 1, 1, 0.6f});
    blob->sprite.texture = render.BuiltinTexture("white");
    blob->Owner().SetLayer(kBlobLayer);
    blob->SetSharedMaterial(additive);
  }
  const Image image = Frame();
  EXPECT_TRUE(Near(At(image, *camera, {0, 0, 0}), kGreen));                // 0.6 + 0.6 overlap
  EXPECT_TRUE(Near(At(image, *camera, {-0.6f, 0, 0}), kBackgroundPixel));  // one blob only
  EXPECT_TRUE(Near(At(image, *camera, {2, 3, 0}), kBackgroundPixel));
}

TEST_F(SceneRenderTest, DepthTextureOnRequestHoldsTheMeshesDepth) {
  Camera* camera = MakeCamera();
  auto* effect = camera->Owner().AddComponent<MaterialScreenEffect>();
  effect->material = ShaderMaterial("depth", kDepthSource);
  effect->useDepthTexture = true;
  effect->SetEnabled(false);
  // The flag was set after the component had been added, so switching it off and on makes the
  // enabling step run again with the flag in place.
  effect->SetEnabled(true);  // asks the camera when enabled with the flag set
  EXPECT_TRUE(camera->DepthTextureRequested());

  // A lit quad facing the camera, half way into the view.
  SceneObject* o = world.CreateObject("Quad");
  auto* filter = o->AddComponent<MeshFilter>();
  filter->mesh = std::make_shared<Mesh>();
  const Vector3 corners[] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  // Wound the opposite way to a square that faces +z, so the normals point along -z, towards the
  // camera at z = -10.
  const uint32_t triangles[] = {0, 2, 1, 0, 3, 2};
  filter->mesh->SetVertices(corners);
  filter->mesh->SetTriangles(triangles);
  filter->mesh->RecalculateNormals();
  o->AddComponent<MeshRenderer>();
  // The expected depth below uses this far plane. The quad is 10 units away, so with a near plane
  // of 0.3 it stores (10 - 0.3) / (20 - 0.3), about 0.49, or roughly 126 as grey.
  camera->farClip = 20;

  const Image image = Frame();
  // Stop here if the request produced no texture, since the samples below would say nothing about
  // depth.
  ASSERT_NE(camera->DepthTexture(), nullptr);
  const Rgba8 mesh = At(image, *camera, {0, 0, 0});
  const Rgba8 empty = At(image, *camera, {2, 3, 0});
  EXPECT_TRUE(Near(empty, kWhite));  // cleared depth is the far plane
  EXPECT_NEAR(mesh.r, 255 * (10 - 0.3) / (20 - 0.3), 3);  // orthographic depth is linear
}

TEST_F(SceneRenderTest, MeshesAreOpaqueAndLitAndLinesFollowTheirObject) {
  Camera* camera = MakeCamera();
  SceneObject* quad = world.CreateObject("Quad");
  auto* filter = quad->AddComponent<MeshFilter>();
  filter->mesh = std::make_shared<Mesh>();
  const Vector3 corners[] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  const uint32_t triangles[] = {0, 2, 1, 0, 3, 2};
  filter->mesh->SetVertices(corners);
  filter->mesh->SetTriangles(triangles);
  filter->mesh->RecalculateNormals();
  auto* meshRenderer = quad->AddComponent<MeshRenderer>();
  // GetMaterial gives this renderer its own copy, so the blue does not reach other meshes that use
  // the default material.
  meshRenderer->GetMaterial().SetColor("_Color", {0, 0, 1, 1});

  SceneObject* lineObject = world.CreateObject("Line");
  lineObject->transform().SetPosition({0, 3, 0});
  auto* line = lineObject->AddComponent<LineRenderer>();
  // The points are relative to the object, so the line runs from x -1 to 1 at the object's height,
  // y = 3. With a width of 0.3 it reaches 0.15 up and down, leaving y = 3.4 outside.
  line->useWorldSpace = false;
  const Vector3 points[] = {{-1, 0, 0}, {1, 0, 0}};
  line->SetPositions(points);
  line->startWidth = line->endWidth = 0.3f;
  line->startColor = line->endColor = {1, 1, 0, 1};

  const Image image = Frame();
  const Rgba8 lit = At(image, *camera, {0, 0, 0});
  // Blue has no red part, so any red would be the grey background showing through. The blue bound
  // of 60 likewise lies above the background's 51.
  EXPECT_EQ(lit.r, 0);
  EXPECT_GT(lit.b, 60);  // ambient plus some light
  EXPECT_TRUE(Near(At(image, *camera, {0, 3, 0}), Rgba8{255, 255, 0, 255}));
  EXPECT_TRUE(Near(At(image, *camera, {0, 3.4f, 0}), kBackgroundPixel));

  // Only the object moves; the positions are not set again, so the line must take the new
  // transform in the next frame.
  lineObject->transform().SetPosition({0, -3, 0});
  EXPECT_TRUE(Near(At(Frame(), *camera, {0, -3, 0}), Rgba8{255, 255, 0, 255}));
}

TEST_F(SceneRenderTest, ParticlesDrawAsSprites) {
  Camera* camera = MakeCamera();
  SceneObject* o = world.CreateObject("Sparks");
  auto* particles = o->AddComponent<ParticleSystem>();
  particles->texture = render.BuiltinTexture("white");
  // No speed, no spawn radius and no continuous emission: the single particle from Emit stays
  // exactly at the object's position. At size 0.5 it reaches 0.25 to either side, so x = 0.4 is
  // clear of it.
  particles->startSpeed = 0;
  particles->startSize = 0.5f;
  particles->startColor = {0, 1, 0, 1};
  particles->rateOverTime = 0;
  particles->radius = 0;
  particles->Emit(1);
  const Image image = Frame();
  EXPECT_TRUE(Near(At(image, *camera, {0, 0, 0}), kGreen));
  EXPECT_TRUE(Near(At(image, *camera, {0.4f, 0, 0}), kBackgroundPixel));
}

TEST_F(SceneRenderTest, OverlayTextDrawsOverTheCameras) {
  MakeCamera();
  std::string error;
  auto font = Font::Load(Font::kDefaultPath, &error);
  ASSERT_NE(font, nullptr) << error;
  auto textMaterial = Material::Create(Shaders(), "text", &error);
  ASSERT_NE(textMaterial, nullptr) << error;
  TextStyle style;
  // The style holds a bare pointer, so the font must live for as long as the layout and the
  // drawing need it.
  style.font = font.get();
  style.size = 60;
  TextLayout layout;
  layout.Build("\xE2\x96\x88\xE2\x96\x88", style, {10, 200, 160, 80});  // two full blocks
  TextRenderer text;
  // Layout, material and renderer are captured by reference and stay alive through the frame
  // below. The projection is built from the size passed in and maps one unit to one pixel, which
  // puts the layout's box at x 10 to 170 and y 200 to 280.
  render.AddOverlay([&](Vector2Int size) {
    text.Draw(layout, *textMaterial, Matrix4x4::Identity(), Matrix4x4::Identity(),
              Matrix4x4::Ortho(0, float(size.x), 0, float(size.y), -1, 1));
  });
  const Image image = Frame();
  int white = 0;
  for (int x = 10; x < 170; ++x)
    for (int y = 200; y < 280; ++y) white += Near(image.PixelFromBottom(x, y), kWhite, 8) ? 1 : 0;
  // The box has 160 * 80 = 12800 pixels. A loose lower bound proves that glyphs were drawn without
  // tying the test to their exact outline.
  EXPECT_GT(white, 500);
  // A point below the text box still shows the camera's background, so the overlay draws over the
  // picture without clearing it.
  EXPECT_TRUE(Near(image.PixelFromBottom(90, 100), kBackgroundPixel));
}

TEST_F(SceneRenderTest, CamerasRenderIntoTheirTargetsFirst) {
  Camera* offscreen = MakeCamera("Offscreen");
  // The aspect comes from the target, 64 / 32 = 2, not from the screen.
  offscreen->target = RenderTarget::Create(64, 32);
  offscreen->backgroundColor = {0, 0, 1, 1};
  offscreen->depth = 5;  // still before the screen camera
  // Drawing the sprite here would sample the texture that is being rendered to, which GL leaves
  // undefined.
  offscreen->cullingMask = 1u << 1;  // not the sprite that shows its own picture
  EXPECT_FLOAT_EQ(offscreen->Aspect(), 2.0f);
  Camera* screen = MakeCamera("Screen");
  SpriteRenderer* shown = MakeSprite({0, 0, 0}, Color::White());
  shown->sprite.texture = offscreen->target->ColorTexture();
  shown->sprite.pixelsPerUnit = 32;  // 2 x 1 units
  const Image image = Frame();
  // The point lies inside the 2 by 1 sprite. It is blue only if the target was filled before the
  // screen camera drew, despite the target camera's higher depth value.
  EXPECT_TRUE(Near(At(image, *screen, {0.5f, 0.2f, 0}), kBlue));
  EXPECT_EQ(render.LastFrameStats().cameras, 2);
}

// --- Camera maths ------------------------------------------------------------------------------------

TEST_F(SceneRenderTest, WorldToScreenAndBackRoundTrip) {
  Camera* camera = MakeCamera();
  camera->transform().SetPosition({1, 2, -12});
  // A tilted camera and an off-centre viewport keep errors in rotation, offset or scale from
  // cancelling out, as they could with a centred, upright view.
  camera->transform().SetEulerAngles({10, -20, 5});
  camera->viewportRect = {0.1f, 0.2f, 0.8f, 0.6f};
  const Vector3 points[] = {{0, 0, 0}, {1.5f, -2, 3}, {-3, 4, -1}};
  for (CameraProjection projection : {CameraProjection::Perspective, CameraProjection::Orthographic}) {
    camera->projection = projection;
    for (const Vector3& p : points) {
      const Vector3 screen = camera->WorldToScreenPoint(p);
      // The z of the screen point is the distance in front of the camera; ScreenToWorldPoint needs
      // it to choose one point on the line of sight.
      const Vector3 back = camera->ScreenToWorldPoint(screen);
      EXPECT_NEAR(back.x, p.x, 1e-3f);
      EXPECT_NEAR(back.y, p.y, 1e-3f);
      EXPECT_NEAR(back.z, p.z, 1e-3f);
      const Ray ray = camera->ScreenPointToRay(screen.xy());
      EXPECT_NEAR(ray.direction.Length(), 1, 1e-4f);
      // Projects the point onto the ray; the distance to that projection is zero only if the ray
      // passes through the point. The dot product gives the length along the ray because the
      // direction has length 1, as checked just above.
      const Vector3 along = ray.origin + ray.direction * Vector3::Dot(p - ray.origin, ray.direction);
      EXPECT_NEAR(Vector3::Distance(along, p), 0, 1e-3f) << "the ray passes through the point";
    }
  }
}

TEST_F(SceneRenderTest, ScreenPointsOfAKnownCamera) {
  Camera* camera = MakeCamera();  // orthographic, 10 units over 390 pixels, centred on the origin
  const Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, kWidth / 2.0f, 1e-3f);
  EXPECT_NEAR(centre.y, kHeight / 2.0f, 1e-3f);
  // The third component is the depth: from the camera at z = -10 to the origin is 10 units.
  EXPECT_NEAR(centre.z, 10, 1e-4f);
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 5, 0}).y, kHeight, 1e-3f);

  camera->projection = CameraProjection::Perspective;
  // The angle is vertical. Half of it is 45 degrees with a tangent of 1, so 10 units away the view
  // reaches from y = -10 at the bottom edge to y = 10 at the top.
  camera->fieldOfView = 90;  // the top edge at distance d is d up
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 10, 0}).y, kHeight, 1e-2f);
  EXPECT_NEAR(camera->ScreenToWorldPoint({kWidth / 2.0f, 0, 10}).y, -10, 1e-3f);
  const Ray ray = camera->ScreenPointToRay({kWidth / 2.0f, kHeight / 2.0f});
  EXPECT_NEAR(ray.direction.z, 1, 1e-5f);
  // Rays start on the near plane, not at the camera's own position.
  EXPECT_NEAR(ray.origin.z, -10 + camera->nearClip, 1e-5f);
}

TEST_F(SceneRenderTest, MainCameraIsTheTaggedOneElseTheFirst) {
  // A world without cameras gives null, so callers must be ready for it.
  EXPECT_EQ(Camera::Main(world), nullptr);
  Camera* first = MakeCamera("First");
  Camera* second = MakeCamera("Second");
  EXPECT_EQ(Camera::Main(world), first);
  second->Owner().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(world), second);
  // The tag counts only while its camera is enabled; after that the search falls back to the first
  // one.
  second->SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), first);
}

TEST_F(SceneRenderTest, OwnMaterialIsACopyMadeOnFirstUse) {
  std::string error;
  auto shared = Material::Create(Shaders(), "sprite", &error);
  ASSERT_NE(shared, nullptr) << error;
  SpriteRenderer* a = MakeSprite({0, 0, 0}, Color::White());
  SpriteRenderer* b = MakeSprite({0, 0, 0}, Color::White());
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  // Changes the material object that both renderers point to, so the other one sees the new colour
  // too.
  a->SharedMaterial()->SetColor("_Color", {1, 0, 0, 1});
  EXPECT_EQ(b->SharedMaterial()->GetColor("_Color"), Color(1, 0, 0, 1));  // one material for both

  // The first call copies the shared material and puts the copy in its place, which is why
  // SharedMaterial returns the copy afterwards. Writes through this reference therefore miss the
  // original and the other renderer.
  Material& own = a->GetMaterial();
  own.SetColor("_Color", {0, 1, 0, 1});
  EXPECT_EQ(&a->GetMaterial(), &own);  // copied once
  EXPECT_EQ(a->SharedMaterial().get(), &own);
  EXPECT_EQ(shared->GetColor("_Color"), Color(1, 0, 0, 1));
  EXPECT_EQ(b->SharedMaterial(), shared);

  // A renderer without any material copies the default for its kind.
  SpriteRenderer* c = MakeSprite({0, 0, 0}, Color::White());
  c->GetMaterial().SetColor("_Color", {0, 0, 1, 1});
  // The default must keep its colour, as other renderers without a material still draw with it.
  EXPECT_NE(render.DefaultMaterial(*c)->GetColor("_Color"), Color(0, 0, 1, 1));
}

}  // namespace
}  // namespace engine::testing
