// Skin choice, texture tiling and breathing of the colony's merged body.
#include "game/visuals/mushroom_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/colony/mushroom_skin.h"
#include "game/visuals/custom_ppe.h"

namespace game {
namespace {

// The pulse's angular factor as the designers tuned it: 6.28, not 2π, so a period is a hair over 1 s.
constexpr double kBreathingFactor = 6.28;

}  // namespace

float MushroomRenderer::BreathingAt(float speed, double t) {
  return static_cast<float>(std::max(0.0, std::sin(static_cast<double>(speed) * kBreathingFactor * t)));
}

engine::Vector2 MushroomRenderer::TextureScaleFor(engine::Vector2 tile, engine::Vector2Int screen) {
  if (screen.x <= 0) return {tile.x, tile.x};
  return {tile.x, tile.x * static_cast<float>(screen.y) / static_cast<float>(screen.x)};
}

void MushroomRenderer::ChangeSkin(engine::MaterialAsset* mat) {
  mushroomMetaballMat = mat;
  if (CustomPPE* effect = postprocess.Get())
    effect->mat = mat;
  else
    engine::Log::Error("MushroomRenderer on '" + Owner().Path() + "': postprocess is not set; the skin shows nowhere");
}

void MushroomRenderer::ApplyTextureScale() {
  if (!mushroomMetaballMat) return;
  engine::Material& material = *mushroomMetaballMat->GetMaterial();
  material.SetTextureScale("_SlimeTex", TextureScaleFor(baseTile, ScreenPixels()));
  if (const std::shared_ptr<engine::Texture> slime = material.GetTexture("_SlimeTex"))
    slime->SetWrap(engine::TextureWrap::Repeat);
}

void MushroomRenderer::Breath() {
  if (!mushroomMetaballMat) return;
  mushroomMetaballMat->GetMaterial()->SetFloat("_breathing", BreathingAt(breathingSpeed, GetWorld().GetClock().time()));
}

void MushroomRenderer::OnFirstRun() {
  // The skin first, then the tiling on the material now in use: tiling the designer's material and
  // then swapping it out would leave the skin's texture stretched on a tall screen.
  if (const MushroomSkin* skin = skinLibrary ? skinLibrary->GetCurrentSkin() : nullptr)
    if (skin->CamMetaballMaterial) ChangeSkin(skin->CamMetaballMaterial);
  ApplyTextureScale();
}

void MushroomRenderer::OnFrame() { Breath(); }

void MushroomRenderer::OnPhysicsStep() {
  if (engine::GameInput().KeyWentDown(engine::Key::U)) ApplyTextureScale();
}

engine::Vector2Int MushroomRenderer::ScreenPixels() const {
  if (engine::RenderSystem* render = GetWorld().FindSystem<engine::RenderSystem>()) return render->ScreenSize();
  return engine::Screen::Size();
}

void MushroomRenderer::Describe(engine::TypeBuilder<MushroomRenderer>& t) {
  t.Field("skinLibrary", &MushroomRenderer::skinLibrary);
  t.Field("mushroomMetaballMat", &MushroomRenderer::mushroomMetaballMat);
  t.Field("postprocess", &MushroomRenderer::postprocess);
  t.Field("baseTile", &MushroomRenderer::baseTile);
  t.Field("breathingSpeed", &MushroomRenderer::breathingSpeed);
  t.Operation("ChangeSkin", &MushroomRenderer::ChangeSkin);
  t.Operation("Breath", &MushroomRenderer::Breath);
  t.Operation("ApplyTextureScale", &MushroomRenderer::ApplyTextureScale);
}

}  // namespace game
