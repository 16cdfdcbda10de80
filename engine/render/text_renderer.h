// Drawing laid-out text with glyph atlases made on demand per font and pixel size.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/dynamic_geometry.h"

namespace engine {

class Font;
class GlyphAtlas;
class Material;
class TextLayout;

/// - The material's shader reads glyph coverage from the red channel of "_MainTex" (see text.glsl);
///   colours come from the layout (rich text) in the vertices.
/// - One draw call per run of glyphs sharing an atlas (font and size).
/// - Fonts must outlive the renderer: atlases are keyed by the font's address.
class TextRenderer {
 public:
  TextRenderer();
  ~TextRenderer();

  /// Returns the number of draw calls.
  int Draw(const TextLayout& layout, const Material& material, const Matrix4x4& model, const Matrix4x4& view,
           const Matrix4x4& projection);
  GlyphAtlas& Atlas(const Font& font, int pixelSize);

 private:
  struct Run {
    GlyphAtlas* atlas;
    size_t firstQuad, quadCount;
  };
  std::map<std::pair<const Font*, int>, std::unique_ptr<GlyphAtlas>> atlases_;
  std::vector<detail::ColorVertex> vertices_;
  std::vector<uint32_t> indices_;
  size_t uploadedQuads_ = 0;
  std::vector<Run> runs_;
  detail::DynamicGeometry geometry_;
};

}  // namespace engine
