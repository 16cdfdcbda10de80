// Glyph quads from layouts, batched per atlas and material.
#include "engine/render/text_renderer.h"

#include "engine/render/gl.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"

namespace engine {

// Turns laid-out glyphs into textured quads in world space and draws them with as few calls as
// their order allows. Begin stores the camera matrices and empties the buffers, Add appends
// vertices and extends or opens a run, and End uploads everything once and draws run by run. Runs
// hold plain pointers to atlases and materials, which therefore have to stay alive until End.
TextRenderer::TextRenderer() = default;
TextRenderer::~TextRenderer() = default;

// The map owns each atlas through a pointer, so the addresses kept in runs stay valid when another
// pixel size adds an entry.
GlyphAtlas& TextRenderer::Atlas(int pixelSize) {
  auto& slot = atlases_[pixelSize];
  if (!slot) slot = std::make_unique<GlyphAtlas>(pixelSize);
  return *slot;
}

void TextRenderer::Begin(const Matrix4x4& view, const Matrix4x4& projection) {
  view_ = view;
  projection_ = projection;
  vertices_.clear();
  runs_.clear();
}

void TextRenderer::Add(const TextLayout& layout, const Material& material, const Matrix4x4& model) {
  int lastSize = 0;
  GlyphAtlas* atlas = nullptr;
  for (const PlacedGlyph& g : layout.Glyphs()) {
    if (g.pixelSize != lastSize) {
      atlas = &Atlas(g.pixelSize);
      lastSize = g.pixelSize;
    }
    const AtlasGlyph& info = atlas->Glyph(*g.font, g.codepoint);
    // A glyph with nothing to draw needs no quad; the gap it leaves is already in the pen
    // positions of the glyphs after it.
    if (!info.visible) continue;
    const size_t quad = vertices_.size() / 4;
    // Only the newest run is compared, which keeps the drawing order: materials A, B, A make three
    // runs, while consecutive labels sharing material and atlas extend one.
    if (runs_.empty() || runs_.back().atlas != atlas || runs_.back().material != &material)
      runs_.push_back({atlas, &material, quad, 0});
    ++runs_.back().quadCount;
    const float x0 = g.pen.x + info.left, x1 = x0 + info.width;
    // With pen.y 100, top 20 and height 25 the quad spans y 95 to 120, so 5 units hang below the
    // baseline.
    const float y1 = g.pen.y + info.top, y0 = y1 - info.height;
    const Rect& uv = info.uv;
    const Color& c = g.color;
    const Vector3 corners[4] = {model.MultiplyPoint3x4({x0, y0, 0}), model.MultiplyPoint3x4({x1, y0, 0}),
                                model.MultiplyPoint3x4({x1, y1, 0}), model.MultiplyPoint3x4({x0, y1, 0})};
    const float us[4] = {uv.xMin(), uv.xMax(), uv.xMax(), uv.xMin()};
    const float vs[4] = {uv.yMin(), uv.yMin(), uv.yMax(), uv.yMax()};
    for (int k = 0; k < 4; ++k)
      vertices_.push_back({corners[k].x, corners[k].y, corners[k].z, us[k], vs[k], c.r, c.g, c.b, c.a});
  }
}

int TextRenderer::End() {
  if (runs_.empty()) return 0;
  geometry_.UploadVertices(vertices_);
  detail::EnsureQuadIndices(indices_, vertices_.size() / 4);
  // Indices are uploaded only when they cover more quads than before; after a frame of 100 quads,
  // one of 40 reuses the buffer.
  if (indices_.size() / 6 > uploadedQuads_) {
    geometry_.UploadIndices(indices_);
    uploadedQuads_ = indices_.size() / 6;
  }
  int drawCalls = 0;
  for (const Run& run : runs_) {
    if (!run.material->Bind()) continue;
    const Shader& shader = *run.material->GetShader();
    // Add already applied each label's model matrix to the corners, so applying one here would
    // transform them twice.
    shader.SetMatrix("engine_Model", Matrix4x4::Identity());
    shader.SetMatrix("engine_View", view_);
    shader.SetMatrix("engine_Projection", projection_);
    glActiveTexture(GL_TEXTURE0 + detail::kOverrideTextureUnit);
    glBindTexture(GL_TEXTURE_2D, run.atlas->AtlasTexture().Id());
    // Unit 0 becomes active again so that later texture binds do not replace the atlas on the
    // override unit.
    glActiveTexture(GL_TEXTURE0);
    shader.SetInt("_MainTex", detail::kOverrideTextureUnit);
    // Six indices per quad: a run of 5 quads starting at quad 10 draws 30 indices from index 60.
    geometry_.DrawTriangles(run.firstQuad * 6, run.quadCount * 6);
    ++drawCalls;
  }
  runs_.clear();
  vertices_.clear();
  return drawCalls;
}

int TextRenderer::Draw(const TextLayout& layout, const Material& material, const Matrix4x4& model,
                       const Matrix4x4& view, const Matrix4x4& projection) {
  Begin(view, projection);
  Add(layout, material, model);
  return End();
}

}  // namespace engine
