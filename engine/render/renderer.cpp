// Renderer materials (shared or copied on first use) and registration with the World's RenderSystem.
#include "engine/render/renderer.h"

#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer_types.h"
#include "engine/scene/world.h"

namespace engine {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  shared_ = std::move(material);
  own_.reset();
  ownNeedsShader_ = false;
}

Material& Renderer::GetMaterial() {
  if (own_) return *own_;
  if (shared_) {
    own_ = shared_->Copy();
  } else if (auto fallback = GetWorld().GetSystem<RenderSystem>().DefaultMaterial(*this)) {
    own_ = fallback->Copy();
  } else {
    // No graphics yet: the copy gets the default's shader and render state when it is first drawn.
    own_ = std::make_shared<Material>(nullptr);
    ownNeedsShader_ = true;
  }
  return *own_;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  own_ = std::move(material);
  ownNeedsShader_ = false;
}

Vector3 Renderer::SortPoint() const { return transform().Position(); }

void Renderer::OnEnabled() {
  if (materialAsset && !shared_ && !own_) shared_ = materialAsset->GetMaterial();
  GetWorld().GetSystem<RenderSystem>().AddRenderer(*this);
}

void Renderer::OnDisabled() {
  if (RenderSystem* system = GetWorld().FindSystem<RenderSystem>()) system->RemoveRenderer(*this);
}

}  // namespace engine
