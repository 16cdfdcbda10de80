// Drawing laid-out text with glyph atlases made on demand per pixel size.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/dynamic_geometry.h"

namespace engine {

class Font;
class GlyphAtlas;
class Material;
class TextLayout;

/// - Begin(), Add() per label in drawing order, End(). Labels are drawn in the order added; runs of
///   glyphs that share a material and an atlas (one per pixel size, all fonts) share a draw call, so a
///   screen of same-sized labels is one call. Vertices are placed in world space on the CPU.
/// - The material's shader reads glyph coverage from the red channel of "_MainTex" (see text.glsl);
///   colours come from the layout (rich text) in the vertices.
/// - Fonts must outlive the renderer: atlases key glyphs by the font's address.
class TextRenderer {
 public:
  TextRenderer();
  ~TextRenderer();

  void Begin(const Matrix4x4& view, const Matrix4x4& projection);
  /// `material` must stay alive until End().
  void Add(const TextLayout& layout, const Material& material, const Matrix4x4& model);
  /// Returns the number of draw calls.
  int End();
  /// One label on its own: Begin, Add, End.
  int Draw(const TextLayout& layout, const Material& material, const Matrix4x4& model, const Matrix4x4& view,
           const Matrix4x4& projection);

  GlyphAtlas& Atlas(int pixelSize);

 private:
  struct Run {
    GlyphAtlas* atlas;
    const Material* material;
    size_t firstQuad, quadCount;
  };
  std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
  Matrix4x4 view_, projection_;
  std::vector<detail::ColorVertex> vertices_;
  std::vector<uint32_t> indices_;
  size_t uploadedQuads_ = 0;
  std::vector<Run> runs_;
  detail::DynamicGeometry geometry_;
};

}  // namespace engine
