// The camera's material pass, with the colony's body and eyes drawn into targets of their own.
#include "game/visuals/custom_ppe.h"

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_target.h"
#include "engine/scene/scene_object.h"

namespace game {
namespace {

uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

}  // namespace

uint32_t CustomPPE::OwnLayers() const { return Bit(bodyLayer) | Bit(overlayLayer); }

void CustomPPE::OnEnabled() {
  engine::Camera* camera = Owner().GetComponent<engine::Camera>();
  if (!camera) return;
  if (useDepthTexture) camera->SetDepthTextureRequested(true);
  takenFromCamera_ = camera->cullingMask & OwnLayers();
  camera->cullingMask &= ~OwnLayers();
}

void CustomPPE::OnDisabled() {
  engine::Camera* camera = Owner().GetComponent<engine::Camera>();
  if (!camera) return;
  camera->cullingMask |= takenFromCamera_;
  takenFromCamera_ = 0;
}

void CustomPPE::Apply(const engine::Texture& source, const engine::RenderDestination& destination,
                      const engine::EffectContext& context) {
  engine::Material* material = mat ? mat->GetMaterial().get() : nullptr;
  if (!material || !material->GetShader()) {
    context.Copy(source, destination);
    return;
  }
  const int width = destination.viewport.width, height = destination.viewport.height;
  if (Bit(bodyLayer)) {
    // Half floats: the cells' fields add up well past 1 inside the body.
    if (engine::RenderTarget* field = context.TemporaryTarget(width, height, engine::TextureFormat::RGBA16F)) {
      context.RenderLayers(Bit(bodyLayer), *field, engine::Color::Clear());
      material->SetTexture("_FieldTex", field->ColorTexture());
    }
  }
  if (Bit(overlayLayer)) {
    if (engine::RenderTarget* overlay = context.TemporaryTarget(width, height, engine::TextureFormat::RGBA8)) {
      context.RenderLayers(Bit(overlayLayer), *overlay, engine::Color::Clear());
      material->SetTexture("_OverlayTex", overlay->ColorTexture());
    }
  }
  if (useDepthTexture && context.SceneDepth()) material->SetTexture("_CameraDepthTexture", context.SceneDepth());
  context.Blit(source, destination, *material);
}

void CustomPPE::Describe(engine::TypeBuilder<CustomPPE>& t) {
  t.Field("mat", &CustomPPE::mat);
  t.Field("useDepthTexture", &CustomPPE::useDepthTexture);
  t.Field("bodyLayer", &CustomPPE::bodyLayer);
  t.Field("overlayLayer", &CustomPPE::overlayLayer);
}

}  // namespace game
