// Glyph quads from a layout, batched per atlas.
#include "engine/render/text_renderer.h"

#include "engine/render/gl.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"

namespace engine {

TextRenderer::TextRenderer() = default;
TextRenderer::~TextRenderer() = default;

GlyphAtlas& TextRenderer::Atlas(const Font& font, int pixelSize) {
  auto& slot = atlases_[{&font, pixelSize}];
  if (!slot) slot = std::make_unique<GlyphAtlas>(font, pixelSize);
  return *slot;
}

int TextRenderer::Draw(const TextLayout& layout, const Material& material, const Matrix4x4& model,
                       const Matrix4x4& view, const Matrix4x4& projection) {
  vertices_.clear();
  runs_.clear();
  const Font* lastFont = nullptr;
  int lastSize = 0;
  GlyphAtlas* atlas = nullptr;
  for (const PlacedGlyph& g : layout.Glyphs()) {
    if (g.font != lastFont || g.pixelSize != lastSize) {
      atlas = &Atlas(*g.font, g.pixelSize);
      lastFont = g.font, lastSize = g.pixelSize;
    }
    const AtlasGlyph& info = atlas->Glyph(g.codepoint);
    if (!info.visible) continue;
    const size_t quad = vertices_.size() / 4;
    if (runs_.empty() || runs_.back().atlas != atlas) runs_.push_back({atlas, quad, 0});
    ++runs_.back().quadCount;
    const float x0 = g.pen.x + info.left, x1 = x0 + info.width;
    const float y1 = g.pen.y + info.top, y0 = y1 - info.height;
    const Rect& uv = info.uv;
    const Color& c = g.color;
    vertices_.push_back({x0, y0, 0, uv.xMin(), uv.yMin(), c.r, c.g, c.b, c.a});
    vertices_.push_back({x1, y0, 0, uv.xMax(), uv.yMin(), c.r, c.g, c.b, c.a});
    vertices_.push_back({x1, y1, 0, uv.xMax(), uv.yMax(), c.r, c.g, c.b, c.a});
    vertices_.push_back({x0, y1, 0, uv.xMin(), uv.yMax(), c.r, c.g, c.b, c.a});
  }
  if (runs_.empty()) return 0;

  geometry_.UploadVertices(vertices_);
  detail::EnsureQuadIndices(indices_, vertices_.size() / 4);
  if (indices_.size() / 6 > uploadedQuads_) {
    geometry_.UploadIndices(indices_);
    uploadedQuads_ = indices_.size() / 6;
  }
  int drawCalls = 0;
  for (const Run& run : runs_) {
    if (!material.Bind()) return drawCalls;
    const Shader& shader = *material.GetShader();
    shader.SetMatrix("engine_Model", model);
    shader.SetMatrix("engine_View", view);
    shader.SetMatrix("engine_Projection", projection);
    glActiveTexture(GL_TEXTURE0 + detail::kOverrideTextureUnit);
    glBindTexture(GL_TEXTURE_2D, run.atlas->AtlasTexture().Id());
    glActiveTexture(GL_TEXTURE0);
    shader.SetInt("_MainTex", detail::kOverrideTextureUnit);
    geometry_.DrawTriangles(run.firstQuad * 6, run.quadCount * 6);
    ++drawCalls;
  }
  return drawCalls;
}

}  // namespace engine
