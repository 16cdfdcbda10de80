// The full-screen quad.
#include "engine/render/fullscreen_pass.h"

#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

// Uploads one quad at construction and redraws it through whichever material is given. Draw binds
// the material first, then optionally points its main texture at the source, and draws nothing if
// the material cannot be bound.
FullscreenPass::FullscreenPass() {
  const detail::ColorVertex quad[4] = {
      {0, 0, 3, 0, 0, 1, 1, 1, 1},
      {1, 0, 2, 1, 0, 1, 1, 1, 1},
      {1, 1, 1, 1, 1, 1, 1, 1, 1},
      {0, 1, 0, 0, 1, 1, 1, 1, 1},
  };
  const uint32_t indices[6] = {0, 1, 2, 2, 3, 0};
  geometry_.UploadVertices(quad);
  geometry_.UploadIndices(indices);
}

void FullscreenPass::Draw(const Texture* source, const Material& material) {
  if (!material.Bind()) return;
  const Shader& shader = *material.GetShader();
  // This must follow Bind, so that the source replaces the material's own choice. The reserved
  // unit leaves the material's texture units undisturbed.
  if (source) {
    glActiveTexture(GL_TEXTURE0 + detail::kOverrideTextureUnit);
    glBindTexture(GL_TEXTURE_2D, source->Id());
    glActiveTexture(GL_TEXTURE0);
    shader.SetInt("_MainTex", detail::kOverrideTextureUnit);
  }
  geometry_.DrawTriangles(0, 6);
}

}  // namespace engine
