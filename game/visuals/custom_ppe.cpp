// The camera's material pass, with the colony's body and eyes drawn into targets of their own.
#include "game/visuals/custom_ppe.h"

#include <algorithm>

#include "engine/core/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"

namespace game {
namespace {

// Draws the picture through one material after rendering two layers separately and handing them
// over as textures. Enabling takes those layers out of the camera's mask, so they are missing from
// the source that Apply receives, and disabling restores them. Bit gives 0 for a layer outside 0
// to 31, which lets the mask code and DrawLayerInto treat such a layer as none.
uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

}  // namespace

uint32_t CustomPPE::OwnLayers() const { return Bit(bodyLayer) | Bit(overlayLayer); }

void CustomPPE::OnEnabled() {
  engine::Camera* camera = Owner().GetComponent<engine::Camera>();
  if (!camera) return;
  if (useDepthTexture) camera->SetDepthTextureRequested(true);
  // Records only the bits that were set, and must do so before they are cleared. With layers 3 and
  // 4 and a mask of 0x0F, 0x08 is taken and the mask becomes 0x07. Disabling gives 0x0F again,
  // without adding layer 4, which the camera never drew.
  takenFromCamera_ = camera->cullingMask & OwnLayers();
  camera->cullingMask &= ~OwnLayers();
}

void CustomPPE::OnDisabled() {
  engine::Camera* camera = Owner().GetComponent<engine::Camera>();
  if (!camera) return;
  // Adds the taken bits and does not restore a saved mask, so changes made to other layers
  // meanwhile are kept.
  camera->cullingMask |= takenFromCamera_;
  takenFromCamera_ = 0;
}

void CustomPPE::Apply(const engine::Texture& source, const engine::RenderDestination& destination,
                      const engine::EffectContext& context) {
  // A missing asset and a missing shader both lead to the plain copy, before any target is
  // borrowed.
  engine::Material* material = mat ? mat->GetMaterial().get() : nullptr;
  if (!material || !material->GetShader()) {
    context.Copy(source, destination);
    return;
  }
  // Half floats for the body: the cells' fields add up well past 1 inside it.
  DrawLayerInto(bodyLayer, engine::TextureFormat::RGBA16F, bodyResolution, "_FieldTex", *material, destination, context);
  DrawLayerInto(overlayLayer, engine::TextureFormat::RGBA8, 1, "_OverlayTex", *material, destination, context);
  if (useDepthTexture && context.SceneDepth()) material->SetTexture("_CameraDepthTexture", context.SceneDepth());
  // Comes last because the material must already hold the textures set above when it draws.
  context.Blit(source, destination, *material);
}

void CustomPPE::DrawLayerInto(int layer, engine::TextureFormat format, float resolution, const char* property,
                              engine::Material& material, const engine::RenderDestination& destination,
                              const engine::EffectContext& context) {
  // The floor of 0.05 keeps a zero or negative resolution from shrinking the target to nothing.
  const float scale = engine::Clamp(resolution, 0.05f, 1.0f);
  // At a scale of 0.5, a 1920 by 1080 viewport gives a 960 by 540 target. The minimum of 1 covers
  // tiny viewports that would round to 0.
  const int width = std::max(1, engine::RoundToInt(static_cast<float>(destination.viewport.width) * scale));
  const int height = std::max(1, engine::RoundToInt(static_cast<float>(destination.viewport.height) * scale));
  // Null both for a layer that is none and when no target could be borrowed, and both cases use
  // the transparent texture below.
  engine::RenderTarget* target = Bit(layer) ? context.TemporaryTarget(width, height, format) : nullptr;
  if (target) {
    context.RenderLayers(Bit(layer), *target, engine::Color::Clear());
    material.SetTexture(property, target->ColorTexture());
    return;
  }
  // A missing texture reads as white, which would be body (or eyes) everywhere.
  if (!empty_) {
    // Made once and then shared by both properties and by later frames.
    empty_ = engine::Texture::Create(1, 1);
    empty_->SetPixel(0, 0, engine::Color::Clear());
    empty_->Apply();
  }
  material.SetTexture(property, empty_);
}

void CustomPPE::Describe(engine::TypeBuilder<CustomPPE>& t) {
  t.Field("mat", &CustomPPE::mat);
  t.Field("useDepthTexture", &CustomPPE::useDepthTexture);
  t.Field("bodyLayer", &CustomPPE::bodyLayer);
  t.Field("overlayLayer", &CustomPPE::overlayLayer);
  t.Field("bodyResolution", &CustomPPE::bodyResolution);
}

}  // namespace game
