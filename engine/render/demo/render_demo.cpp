// The render demo scene and the few small components only it uses.
#include "engine/render/demo/render_demo.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/gradient.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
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
#include "engine/render/shader_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_layout.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// The cells' soft discs, summed in a float target on their own layer, then cut into one slime.
class DemoSlimeEffect : public ScreenEffect {
 public:
  std::shared_ptr<Material> material;
  void Apply(const Texture& source, const RenderDestination& destination, const EffectContext& context) override {
    // The cells need their own target, as large as the destination's viewport. Without a material
    // or a target the picture is copied unchanged, so the camera still shows its scene.
    RenderTarget* blobs = material ? context.TemporaryTarget(destination.viewport.width, destination.viewport.height,
                                                             TextureFormat::RGBA16F)
                                   : nullptr;
    if (!blobs) {
      context.Copy(source, destination);
      return;
    }
    // The main camera's mask leaves this layer out, so the cells reach the picture only through
    // this pass. It must come before the blit, whose material reads the result as _BlobTex.
    context.RenderLayers(1u << kDemoCellLayer, *blobs, Color::Clear());
    material->SetTexture("_BlobTex", blobs->ColorTexture());
    context.Blit(source, destination, *material);
  }
  [[nodiscard]] std::string_view TypeName() const override { return "DemoSlimeEffect"; }
};

// Keeps a cell drifting around where it was put, so the slime moves.
class DemoWobble : public Component {
 public:
  // A world position, because OnFrame writes the world position. Set it before the first frame, or
  // the cell jumps to the default.
  Vector3 home;
  float phase = 0;
  void OnFrame() override {
    const float t = float(GetWorld().GetClock().time()) * 1.7f + phase;
    // The vertical swing runs 1.3 times as fast as the horizontal one, so the path is not a plain
    // circle. Neither offset exceeds 0.07 units.
    transform().SetPosition(home + Vector3(std::sin(t), std::cos(t * 1.3f), 0) * 0.07f);
  }
};

// Pulls the blink trigger every `interval` seconds.
class DemoBlinker : public Component {
 public:
  float interval = 2;
  float wait = 0.5f;
  void OnFrame() override {
    wait -= GetWorld().GetClock().deltaTime();
    if (wait > 0) return;
    // Adds to the overshoot instead of starting afresh, so late frames do not slow the rhythm:
    // with an interval of 2, a wait of -0.01 becomes 1.99.
    wait += interval;
    if (auto* animator = Owner().GetComponent<Animator>()) animator->SetTrigger("blink");
  }
};

// The caption, drawn as an overlay over every camera.
class DemoCaption : public Component {
 public:
  std::shared_ptr<Font> font, bold;
  std::shared_ptr<Material> material;
  std::string text;

 protected:
  void OnEnabled() override {
    RenderSystem& render = GetWorld().GetSystem<RenderSystem>();
    // The callback holds `this`, so OnDisabled must remove the overlay before the component goes.
    // Drawing happens later, which lets the builder fill in the fonts, material and text after
    // adding the component.
    overlay_ = render.AddOverlay([this](Vector2Int size) { Draw(size); }, 10);
  }
  void OnDisabled() override {
    if (RenderSystem* render = GetWorld().FindSystem<RenderSystem>()) render->RemoveOverlay(overlay_);
  }

 private:
  void Draw(Vector2Int size) {
    const float w = float(size.x), h = float(size.y);
    // The layout is built again only when the size changes, so the text must be set before the
    // first draw.
    if (size != laidOutFor_) {
      TextStyle style;
      style.font = font.get();
      style.boldFont = bold.get();
      // Sizes follow the target: at a height of 1000 pixels the text is 28 pixels high, in a box
      // that starts at 880 and is 90 high.
      style.size = h * 0.028f;
      style.horizontal = HorizontalAlignment::Center;
      style.color = {0.92f, 0.95f, 0.9f, 1};
      layout_.Build(text, style, {w * 0.05f, h * 0.88f, w * 0.9f, h * 0.09f});
      laidOutFor_ = size;
    }
    // The projection makes one unit one pixel with the origin at the bottom left, which is the
    // space the layout was built in. The material is dereferenced, so it must not be null.
    renderer_.Draw(layout_, *material, Matrix4x4::Identity(), Matrix4x4::Identity(), Matrix4x4::Ortho(0, w, 0, h, -1, 1));
  }
  RenderSystem::OverlayId overlay_ = 0;
  TextLayout layout_;
  TextRenderer renderer_;
  Vector2Int laidOutFor_;
};

// Each face gets four corners of its own, since a shared corner could hold just one normal and the
// faces would not look flat. That makes 24 vertices and 36 indices, centred on the origin.
std::shared_ptr<Mesh> MakeCube(float size) {
  auto mesh = std::make_shared<Mesh>();
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<uint32_t> triangles;
  const float h = size * 0.5f;
  const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float sign : {-1.0f, 1.0f}) {
      const Vector3 n = axes[a] * sign;
      // Taking the next two axes in cyclic order makes u × v point along the positive axis. For
      // the negative face that is inward, which is why its triangles are wound the other way.
      const Vector3 u = axes[(a + 1) % 3] * h, v = axes[(a + 2) % 3] * h;
      // Read before the corners are added, so it is the index of this face's first one.
      const auto base = uint32_t(positions.size());
      for (const Vector3& corner : {n * h - u - v, n * h + u - v, n * h + u + v, n * h - u + v}) {
        positions.push_back(corner);
        normals.push_back(n);
      }
      // Wound counter-clockwise seen from outside.
      if (sign > 0) triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      else triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
  mesh->SetVertices(positions);
  mesh->SetNormals(normals);
  mesh->SetTriangles(triangles);
  return mesh;
}

std::shared_ptr<AnimatorController> BlinkController() {
  auto c = std::make_shared<AnimatorController>();
  c->parameters = {{"blink", AnimatorParameterType::Trigger}};
  // Squeezes the height to 0.08 at 0.07 s and opens it again by 0.16 s, the duration of the Blink
  // state.
  Curve shut({{0, 1, 0, 0}, {0.07f, 0.08f, 0, 0}, {0.16f, 1, 0, 0}});
  c->states = {{"Idle", 1, true, {{"", "localScale.y", Curve::Constant(0, 1, 1)}}, nullptr},
               {"Blink", 0.16f, false, {{"", "localScale.y", shut}}, nullptr}};
  // Blink needs no condition to return to Idle, just its exit time of 1, so it plays to its end. A
  // trigger pulled during a blink stays set and starts another one from Idle.
  c->transitions = {{"Idle", "Blink", {{"blink", AnimatorConditionMode::Trigger}}}, {"Blink", "Idle", {}, true, 1}};
  return c;
}

SpriteRenderer* AddSprite(SceneObject& o, const std::shared_ptr<Texture>& texture, float pixelsPerUnit, Color color) {
  auto* sprite = o.AddComponent<SpriteRenderer>();
  sprite->sprite.texture = texture;
  sprite->sprite.pixelsPerUnit = pixelsPerUnit;
  sprite->color = color;
  return sprite;
}

}  // namespace

// Also builds the scene when the render system is not attached: textures and materials then stay
// null and the caption is left out. A false return leaves the reason in `error`, and objects
// created by then stay in the scene.
bool BuildRenderDemo(World& world, Scene& scene, std::string& error) {
  RenderSystem& render = world.GetSystem<RenderSystem>();
  std::shared_ptr<Texture> circle, soft, white;
  std::shared_ptr<Material> slime, additive;
  if (render.IsAttached()) {
    circle = render.BuiltinTexture("circle");
    soft = render.BuiltinTexture("soft_circle");
    white = render.BuiltinTexture("white");
    slime = Material::Create(*render.Shaders(), "demo_blobs", &error);
    additive = Material::Create(*render.Shaders(), "sprite", &error);
    if (!slime || !additive) return false;
    slime->blend = BlendMode::Opaque;
    // Additive blending sums overlapping cells in the blob target, which is what lets neighbours
    // melt into one shape.
    additive->blend = BlendMode::Additive;
  }

  // Cameras: the main one draws the world and the slime; the one stacked on it draws only the eyes.
  SceneObject* cameraObject = world.CreateObjectIn(scene, "Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform().SetPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->projection = CameraProjection::Orthographic;
  camera->orthographicSize = 6;
  camera->backgroundColor = {0.07f, 0.1f, 0.13f, 1};
  // Clears the bits of the cell and eye layers: the slime effect draws the first, the eye camera
  // the second.
  camera->cullingMask = kAllLayers & ~(1u << kDemoCellLayer) & ~(1u << kDemoEyeLayer);
  cameraObject->AddComponent<DemoSlimeEffect>()->material = slime;

  // A child of the main camera, so it moves along with it. Both need the same orthographic size,
  // or the eyes would slide off their cells.
  SceneObject* eyeCameraObject = world.CreateObject("Eye Camera", cameraObject);
  auto* eyeCamera = eyeCameraObject->AddComponent<Camera>();
  eyeCamera->projection = CameraProjection::Orthographic;
  eyeCamera->orthographicSize = 6;
  eyeCamera->clear = CameraClear::DepthOnly;
  // Above the main camera's 0, so the eyes are drawn after the slime, and clearing depth alone
  // keeps the picture beneath them.
  eyeCamera->depth = 1;
  eyeCamera->cullingMask = 1u << kDemoEyeLayer;

  // Ground.
  SceneObject* ground = world.CreateObjectIn(scene, "Ground");
  ground->transform().SetPosition({0, -5.6f, 1});
  ground->transform().SetLocalScale({8, 1.6f, 1});
  AddSprite(*ground, white, 32, {0.16f, 0.2f, 0.18f, 1})->sortingLayer = -1;

  // The colony: soft cells in a rough hexagon, a few of them with eyes.
  const auto blink = BlinkController();
  SceneObject* colony = world.CreateObjectIn(scene, "Colony");
  colony->transform().SetPosition({0, 1.2f, 0});
  const float spacing = 0.55f;
  int index = 0;
  // Rows hold 5, 6, 7, 6 and 5 cells, 29 in all. Row 0 runs from column -3 to 3, row 1 from -3 to
  // 2 and row 2 from -2 to 2.
  for (int row = -2; row <= 2; ++row)
    for (int column = -3 + std::abs(row) / 2; column <= 3 - (std::abs(row) + 1) / 2; ++column, ++index) {
      SceneObject* cell = world.CreateObject("Cell", colony);
      cell->SetLayer(kDemoCellLayer);
      // Odd rows shift by half a column, and testing for != 0 covers row -1, whose remainder is
      // -1. The factor 0.87 is about half the root of 3, so neighbours in adjacent rows are as far
      // apart as those within a row.
      const Vector3 home{(float(column) + (row % 2 != 0 ? 0.5f : 0.0f)) * spacing, float(row) * spacing * 0.87f, 0};
      cell->transform().SetLocalPosition(home);
      cell->transform().SetLocalScale({1.6f, 1.6f, 1});
      AddSprite(*cell, soft, 64, Color::White())->SetSharedMaterial(additive);
      auto* wobble = cell->AddComponent<DemoWobble>();
      // Read after the local position is set, so it includes the colony's own offset.
      wobble->home = cell->transform().Position();
      wobble->phase = float(index) * 1.9f;
      // Indices 1, 5, 9 and so on up to 25 pass, which gives seven cells with eyes.
      if (index % 4 != 1) continue;

      SceneObject* eyes = world.CreateObject("Eyes", cell);
      eyes->SetLayer(kDemoEyeLayer);
      eyes->transform().SetLocalScale({1 / 1.6f, 1 / 1.6f, 1});
      // The tilt takes three values, as index * 7 % 21 is 0, 7 or 14: index 1 gives -3 degrees,
      // index 5 gives 4 and index 9 gives -10.
      eyes->transform().SetLocalEulerAngles({0, 0, float(index * 7 % 21) - 10});
      for (float side : {-0.11f, 0.11f}) {
        SceneObject* eye = world.CreateObject("Eye", eyes);
        eye->SetLayer(kDemoEyeLayer);
        eye->transform().SetLocalPosition({side, 0.05f, 0});
        eye->transform().SetLocalScale({0.19f, 0.24f, 1});
        AddSprite(*eye, circle, 64, {0.97f, 0.97f, 0.92f, 1});
        // A child of the eye, so its position and scale are fractions of the eye's: a scale of 0.5
        // makes it half as wide.
        SceneObject* pupil = world.CreateObject("Pupil", eye);
        pupil->SetLayer(kDemoEyeLayer);
        pupil->transform().SetLocalPosition({0.08f, -0.1f, 0});
        pupil->transform().SetLocalScale({0.5f, 0.45f, 1});
        AddSprite(*pupil, circle, 64, {0.08f, 0.09f, 0.1f, 1})->sortingOrder = 1;
      }
      // The animator sits on the parent of both eyes, so they blink together. The blinker must be
      // on the same object, where it looks for the Animator.
      eyes->AddComponent<Animator>()->SetController(blink);
      auto* blinker = eyes->AddComponent<DemoBlinker>();
      // Spreads the blinks so that the cells do not move in step: index 1 waits 0.3 s and then
      // blinks every 2.3 s, while index 5 starts at once and repeats every 3 s.
      blinker->interval = 1.6f + float(index % 3) * 0.7f;
      blinker->wait = 0.3f * float(index % 5);
    }

  // A lit cube.
  SceneObject* cube = world.CreateObjectIn(scene, "Cube");
  cube->transform().SetPosition({1.3f, -3.2f, 0});
  cube->transform().SetEulerAngles({25, 40, 0});
  cube->AddComponent<MeshFilter>()->mesh = MakeCube(1.3f);
  auto* cubeRenderer = cube->AddComponent<MeshRenderer>();
  // The material is touched only with an attached renderer.
  if (render.IsAttached()) cubeRenderer->GetMaterial().SetColor("_Color", {0.95f, 0.55f, 0.25f, 1});

  // A thrown path, as the trajectory display draws it.
  SceneObject* path = world.CreateObjectIn(scene, "Trajectory");
  auto* line = path->AddComponent<LineRenderer>();
  std::vector<Vector3> points;
  for (int i = 0; i < 26; ++i) {
    const float x = float(i) * 0.12f;
    // A parabola with x from 0 to 3: it starts at height -2.6, peaks at -1.62 near x = 1.4 and
    // ends at -2.9.
    points.push_back({-2.2f + x, -2.6f + x * 1.4f - x * x * 0.5f, 0});
  }
  line->SetPositions(points);
  line->startWidth = 0.09f;
  line->endWidth = 0.03f;
  line->startColor = {1, 1, 1, 0.9f};
  line->endColor = {1, 0.85f, 0.3f, 0.2f};

  // Sparks from the ground.
  SceneObject* sparks = world.CreateObjectIn(scene, "Sparks");
  sparks->transform().SetPosition({-1.4f, -4.8f, 0});
  auto* particles = sparks->AddComponent<ParticleSystem>();
  particles->rateOverTime = 40;
  particles->startLifetime = {1.1f, 1.6f};
  particles->startSpeed = {2.5f, 3.6f};
  particles->startSize = {0.12f, 0.28f};
  particles->gravityModifier = 0.45f;
  particles->radius = 0.25f;
  particles->angle = 18;
  particles->useSizeOverLifetime = true;
  // Sparks shrink to a fifth of their starting size over their life, while the colour keys below
  // turn them from yellow to orange and fade them out.
  particles->sizeOverLifetime = Curve::Linear(0, 1, 1, 0.2f);
  particles->useColorOverLifetime = true;
  particles->colorOverLifetime.SetKeys({{{1, 0.95f, 0.6f, 1}, 0}, {{1, 0.45f, 0.15f, 1}, 1}}, {{1, 0}, {0, 1}});
  particles->randomSeed = 7;

  // The caption.
  if (render.IsAttached()) {
    auto* caption = world.CreateObjectIn(scene, "Caption")->AddComponent<DemoCaption>();
    caption->font = Font::Load(Font::kDefaultPath, &error);
    caption->bold = Font::Load(Font::kDefaultBoldPath, &error);
    caption->material = Material::Create(*render.Shaders(), "text", &error);
    // The loaders share `error`, so the check waits until all three have run.
    if (!caption->font || !caption->bold || !caption->material) return false;
    caption->text = "<b>Myco</b> renderer\n<color=#9FD86B>slime</color>, eyes, cube, line, sparks";
  }
  // Success leaves an empty string, whatever the caller passed in.
  error.clear();
  return true;
}

}  // namespace engine
