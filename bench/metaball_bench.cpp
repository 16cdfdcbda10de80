// The colony's metaball pass at 1080 x 2340 offscreen (software GL in CI), against the least a
// metaball look can do: the same cell bumps summed into a float target, then one quad that cuts the
// field at a threshold over the scene. 200 cells, a fifth with eyes, on the game's ground. Each pass's
// cost is its frame minus the frame of the scene alone; glFinish ends every frame. The game's pass
// sums the field at half resolution (its default); the full-resolution figure is printed beside it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/support/bench_support.h"
#include "engine/core/time.h"
#include "engine/data/asset_database.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_context.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer_types.h"
#include "engine/render/screen_effect.h"
#include "engine/render/shader.h"
#include "engine/render/shader_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/visuals/custom_ppe.h"
#include "game/visuals/visuals_types.h"

namespace {

constexpr int kWidth = 1080, kHeight = 2340;
constexpr int kWarmup = 3, kFrames = 12, kRounds = 5;
constexpr int kCells = 200;
constexpr int kBodyLayer = 20, kEyeLayer = 21;

// The reference: field in, one threshold out, nothing else.
constexpr const char* kThresholdShader = R"(
uniform sampler2D _MainTex;
uniform sampler2D _FieldTex;
uniform vec4 _Color = vec4(0.49, 0.85, 0.34, 1.0);
#stage vertex
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
out vec2 v_uv;
void main() { v_uv = a_uv; gl_Position = vec4(a_position.xy * 2.0 - 1.0, 0.0, 1.0); }
#stage fragment
in vec2 v_uv;
out vec4 fragColor;
void main() {
  vec3 scene = texture(_MainTex, v_uv).rgb;
  float inside = step(0.6, texture(_FieldTex, v_uv).a);
  fragColor = vec4(mix(scene, _Color.rgb, inside), 1.0);
}
)";

class ReferenceMetaball : public engine::ScreenEffect {
 public:
  std::shared_ptr<engine::Material> threshold;
  void Apply(const engine::Texture& source, const engine::RenderDestination& destination,
             const engine::EffectContext& context) override {
    engine::RenderTarget* field = context.TemporaryTarget(destination.viewport.width, destination.viewport.height,
                                                          engine::TextureFormat::RGBA16F);
    context.RenderLayers(1u << kBodyLayer, *field, engine::Color::Clear());
    threshold->SetTexture("_FieldTex", field->ColorTexture());
    context.Blit(source, destination, *threshold);
  }
};

int Fail(const std::string& why) {
  std::fprintf(stderr, "metaball_bench: %s\n", why.c_str());
  return 1;
}

engine::SpriteRenderer* AddSprite(engine::World& world, const char* name, int layer, engine::Vector3 at,
                                  float pixelsPerUnit, engine::MaterialAsset* material) {
  engine::SceneObject* o = world.CreateObject(name);
  o->SetLayer(layer);
  o->transform().SetPosition(at);
  auto* sprite = o->AddComponent<engine::SpriteRenderer>();
  sprite->sprite.name = "white";
  sprite->sprite.pixelsPerUnit = pixelsPerUnit;
  sprite->SetSharedMaterial(material->GetMaterial());
  return sprite;
}

}  // namespace

int main() {
  using namespace engine;
  std::string error;
  auto ctx = GraphicsContext::CreateOffscreen(kWidth, kHeight, &error);
  if (!ctx) return Fail(error);
  ShaderLibrary shaders(std::string(MYCO_ASSET_DIR) + "/shaders");
  RegisterRenderTypes();
  game::RegisterVisualsTypes();
  SetAssetRoot(MYCO_ASSET_DIR);

  Clock clock;
  World world(clock);
  RenderSystem& render = world.GetSystem<RenderSystem>();
  render.Attach(*ctx, shaders);
  auto* body = LoadAsset<MaterialAsset>("materials/goo_body.json", error);
  auto* field = body ? LoadAsset<MaterialAsset>("materials/cell_field.json", error) : nullptr;
  auto* eye = field ? LoadAsset<MaterialAsset>("materials/eye_round.json", error) : nullptr;
  auto* ground = eye ? LoadAsset<MaterialAsset>("materials/backdrop.json", error) : nullptr;
  if (!ground) return Fail(error);
  auto threshold = std::make_shared<Material>(Shader::FromSource("reference_threshold", kThresholdShader, &error));
  if (!threshold->GetShader()) return Fail(error);
  threshold->blend = BlendMode::Opaque;

  SceneObject* cameraObject = world.CreateObject("Main Camera");
  cameraObject->transform().SetPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->projection = CameraProjection::Orthographic;
  camera->orthographicSize = 4.2f;
  camera->cullingMask = kAllLayers & ~(1u << kBodyLayer) & ~(1u << kEyeLayer);
  auto* reference = cameraObject->AddComponent<ReferenceMetaball>();
  reference->threshold = threshold;
  auto* metaball = cameraObject->AddComponent<game::CustomPPE>();
  metaball->mat = body;
  metaball->bodyLayer = kBodyLayer;

  AddSprite(world, "Ground", 0, {0, 0, 5}, 32.0f / 18, ground)->sortingLayer = -10;
  // A roundish colony on the grid, as it grows: cells 0.25 apart, the nearest 200 to the centre.
  int placed = 0;
  for (int ring = 0; placed < kCells; ++ring)
    for (int y = -ring; y <= ring && placed < kCells; ++y)
      for (int x = -ring; x <= ring && placed < kCells; ++x) {
        if (std::max(std::abs(x), std::abs(y)) != ring || x * x + y * y > ring * ring + ring) continue;
        const Vector3 at{x * 0.25f, y * 0.25f, 0};
        AddSprite(world, "Cell", kBodyLayer, at, 40, field)->color = {1, 0, 0, 1};
        if (placed % 5 == 0)
          for (float side : {-0.065f, 0.065f}) AddSprite(world, "Eye", kEyeLayer, at + Vector3{side, 0.015f, 0}, 278, eye);
        ++placed;
      }

  struct Variant {
    ScreenEffect* effect;
    int overlayLayer;
    float bodyResolution;
    double bestMs;
  };
  // scene alone, reference, the game's pass, with eyes, with a full-resolution field
  Variant variants[] = {{nullptr, -1, 0.5f, 1e9}, {reference, -1, 0.5f, 1e9}, {metaball, -1, 0.5f, 1e9},
                        {metaball, kEyeLayer, 0.5f, 1e9}, {metaball, -1, 1.0f, 1e9}};
  auto use = [&](const Variant& v) {
    reference->SetEnabled(v.effect == reference);
    metaball->SetEnabled(v.effect == metaball);
    metaball->overlayLayer = v.overlayLayer;
    metaball->bodyResolution = v.bodyResolution;
    camera->cullingMask = kAllLayers & ~(1u << kBodyLayer) & ~(1u << kEyeLayer);
  };
  // Rounds over every variant, keeping each one's best: other work on the machine only ever slows a
  // round down, and it then hits the variants alike.
  for (int round = 0; round < kRounds; ++round)
    for (Variant& v : variants) {
      use(v);
      v.bestMs = std::min(v.bestMs, bench::MeanMs([&] { render.RenderFrame(); ctx->Finish(); }, kFrames, kWarmup));
    }
  use(variants[3]);
  const double allocations =
      bench::AllocationsPerCall([&] { render.RenderFrame(); }, kFrames, kWarmup, bench::CppAllocations);
  const double sceneMs = variants[0].bestMs, referenceMs = variants[1].bestMs, metaballMs = variants[2].bestMs;
  const double withEyesMs = variants[3].bestMs, fullFieldMs = variants[4].bestMs;

  std::printf("renderer: %s\n", ctx->Describe().c_str());
  std::printf("scene_frame_ms: %.3f\n", sceneMs);
  std::printf("reference_pass_ms: %.3f\n", referenceMs - sceneMs);
  std::printf("metaball_pass_ms: %.3f\n", metaballMs - sceneMs);
  std::printf("metaball_with_eyes_pass_ms: %.3f\n", withEyesMs - sceneMs);
  std::printf("metaball_full_field_pass_ms: %.3f\n", fullFieldMs - sceneMs);
  std::printf("metaball_allocations_per_frame: %.2f\n", allocations);
  std::printf("metaball_vs_reference: %.2f\n", (metaballMs - sceneMs) / (referenceMs - sceneMs));
  std::printf("metaball_with_eyes_vs_reference: %.2f\n", (withEyesMs - sceneMs) / (referenceMs - sceneMs));
  std::printf("metaball_full_field_vs_reference: %.2f\n", (fullFieldMs - sceneMs) / (referenceMs - sceneMs));
  return 0;
}
