// Screen effect plumbing: destinations, the effect context's helpers and the copy through a material.
#include "engine/render/screen_effect.h"

#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/graphics_context.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer_types.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Moves a camera's picture through screen effects. The EffectContext helpers pass the work to the
// RenderSystem and the camera, while a RenderDestination selects a target or framebuffer 0.
// MaterialScreenEffect picks up its material when enabled; Apply then blits the source through it,
// or asks for a plain copy when there is no material or shader.
void RenderDestination::Bind() const {
  if (target) target->Bind();
  else glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Must follow target->Bind(), which sets a viewport over the whole target.
  SetViewport(viewport);
}

const std::shared_ptr<Texture>& EffectContext::SceneDepth() const { return camera_.DepthTexture(); }

void EffectContext::Blit(const Texture& source, const RenderDestination& destination, const Material& material) const {
  system_.Blit(source, destination, material);
}

void EffectContext::Copy(const Texture& source, const RenderDestination& destination) const {
  if (const Material* copy = system_.CopyMaterial()) system_.Blit(source, destination, *copy);
}

RenderTarget* EffectContext::TemporaryTarget(int width, int height, TextureFormat format, bool depth) const {
  return system_.Borrow(width, height, format, depth);
}

void EffectContext::RenderLayers(uint32_t layerMask, const RenderTarget& into, std::optional<Color> clear) const {
  into.Bind();
  // Without a clear colour the layers are drawn over what the target already holds.
  if (clear) ClearFramebuffer(*clear);
  system_.DrawScene(camera_, layerMask);
}

void MaterialScreenEffect::OnEnabled() {
  if (materialAsset && !material) material = materialAsset->GetMaterial();
  if (!useDepthTexture) return;
  if (Camera* camera = Owner().GetComponent<Camera>()) camera->SetDepthTextureRequested(true);
}

void MaterialScreenEffect::Apply(const Texture& source, const RenderDestination& destination,
                                 const EffectContext& context) {
  if (!material || !material->GetShader()) {
    context.Copy(source, destination);
    return;
  }
  // A material taken from an asset is shared by all its holders, so they see this depth texture
  // too.
  if (useDepthTexture && context.SceneDepth()) material->SetTexture("_CameraDepthTexture", context.SceneDepth());
  context.Blit(source, destination, *material);
}

}  // namespace engine
