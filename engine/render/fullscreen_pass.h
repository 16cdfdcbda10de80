// One quad over the whole framebuffer, drawn through a material: screen effects and plain copies.
#pragma once

#include "engine/render/dynamic_geometry.h"

namespace engine {

class Material;
class Texture;

/// - Draws into whatever framebuffer is bound (RenderTarget::Bind or GraphicsContext::BindScreen).
/// - `source` becomes the material's "_MainTex" (null keeps the material's own texture).
/// - Vertex a_position is (x, y, corner) with x, y in 0..1 across the screen and corner the index of
///   the frustum row for that corner: 0 top left, 1 top right, 2 bottom right, 3 bottom left, so ray
///   marching shaders can pick their ray. a_uv runs 0..1 with (0, 0) at the bottom left.
class FullscreenPass {
 public:
  FullscreenPass();
  void Draw(const Texture* source, const Material& material);

 private:
  detail::DynamicGeometry geometry_;
};

}  // namespace engine
