// Glyphs of every font at one pixel size, rasterised into one texture the first time each is drawn, so
// regular and bold text of a size share a draw call.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Font;
class Texture;

struct AtlasGlyph {
  Rect uv;                 // in the atlas texture, (0, 0) bottom left
  float left = 0, top = 0; // bitmap corner relative to the pen on the baseline, y up
  float width = 0, height = 0;
  bool visible = false;    // false for blanks (space) and for glyphs that did not fit
};

/// The texture is R8 coverage; its side grows with the pixel size so about 600 glyphs fit. When it is
/// full, further glyphs are logged once and drawn as blanks.
class GlyphAtlas {
 public:
  explicit GlyphAtlas(int pixelSize);
  ~GlyphAtlas();

  /// The font must outlive the atlas (glyphs are keyed by its address).
  const AtlasGlyph& Glyph(const Font& font, uint32_t codepoint);
  [[nodiscard]] const Texture& AtlasTexture() const { return *texture_; }
  [[nodiscard]] int PixelSize() const { return pixelSize_; }

 private:
  struct FontGlyphs {
    const Font* font;
    std::vector<AtlasGlyph> ascii;
    std::vector<bool> asciiKnown;
    std::unordered_map<uint32_t, AtlasGlyph> others;
  };
  AtlasGlyph Add(const Font& font, uint32_t codepoint);
  int pixelSize_;
  int side_;
  std::shared_ptr<Texture> texture_;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;  // shelf packing, one pixel of padding
  bool warnedFull_ = false;
  std::vector<FontGlyphs> fonts_;
  std::vector<uint8_t> scratch_;
  std::vector<uint8_t> flipped_;
};

}  // namespace engine
