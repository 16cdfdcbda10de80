// Shelf packing of glyph bitmaps into an R8 texture.
#include "engine/render/glyph_atlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/gl.h"
#include "engine/render/texture.h"

namespace engine {

// Packs glyph bitmaps into one square texture, left to right in rows that stack upwards. A lookup
// finds the font's entry, then the codepoint's; on a miss the glyph is rasterised, uploaded and
// remembered, so its cost is paid once. Lookups may therefore upload, and need the GL context
// current.
GlyphAtlas::GlyphAtlas(int pixelSize) : pixelSize_(std::max(pixelSize, 1)) {
  // Size 32 gives a cell of 43.6 pixels, and 600 cells cover about 1.14 million pixels. A side of
  // 1024 holds just under 1.05 million, so 2048 is chosen.
  const float cell = float(pixelSize_) * 1.3f + 2.0f;
  int side = 256;
  while (side < 4096 && float(side) * float(side) < cell * cell * 600.0f) side *= 2;
  side_ = side;
  texture_ = Texture::Create(side_, side_, TextureFormat::R8);
  // Clear the new storage so sampling outside glyphs (bilinear edges) reads zero coverage.
  std::vector<uint8_t> zeros(size_t(side_) * size_t(side_), 0);
  glBindTexture(GL_TEXTURE_2D, texture_->Id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, side_, side_, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
}

GlyphAtlas::~GlyphAtlas() = default;

const AtlasGlyph& GlyphAtlas::Glyph(const Font& font, uint32_t codepoint) {
  FontGlyphs* glyphs = nullptr;
  for (FontGlyphs& f : fonts_)
    if (f.font == &font) glyphs = &f;
  if (!glyphs) {
    glyphs = &fonts_.emplace_back();
    glyphs->font = &font;
    glyphs->ascii.resize(128);
    glyphs->asciiKnown.assign(128, false);
  }
  if (codepoint < 128) {
    if (!glyphs->asciiKnown[codepoint]) {
      glyphs->ascii[codepoint] = Add(font, codepoint);
      glyphs->asciiKnown[codepoint] = true;
    }
    return glyphs->ascii[codepoint];
  }
  auto it = glyphs->others.find(codepoint);
  // Blank results are stored too, so a space or a glyph that did not fit is not rasterised again.
  if (it == glyphs->others.end()) it = glyphs->others.emplace(codepoint, Add(font, codepoint)).first;
  return it->second;
}

AtlasGlyph GlyphAtlas::Add(const Font& font, uint32_t codepoint) {
  AtlasGlyph glyph;
  const GlyphBitmap bitmap = font.Rasterize(codepoint, pixelSize_, scratch_);
  if (bitmap.width == 0 || bitmap.height == 0) return glyph;
  // With side 256, penX_ 240 and width 20, the sum 261 is too wide, so a new row starts. If the
  // old row was 24 high at penY_ 1, the new one begins at 26.
  if (penX_ + bitmap.width + 1 > side_) {
    penX_ = 1;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  if (penY_ + bitmap.height + 1 > side_ || bitmap.width + 2 > side_) {
    if (!warnedFull_) {
      Log::Warning("text: glyph atlas at size " + std::to_string(pixelSize_) +
                   " is full; further characters are left blank");
      warnedFull_ = true;
    }
    return glyph;
  }
  // Texture rows go bottom up; the bitmap comes top row first.
  flipped_.resize(scratch_.size());
  for (int y = 0; y < bitmap.height; ++y)
    std::copy_n(scratch_.begin() + ptrdiff_t(y) * bitmap.width, bitmap.width,
                flipped_.begin() + ptrdiff_t(bitmap.height - 1 - y) * bitmap.width);
  glBindTexture(GL_TEXTURE_2D, texture_->Id());
  // Rows are tightly packed bytes; under GL's default alignment of 4, a 5-pixel row would be read
  // as 8 bytes and the glyph would come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, bitmap.width, bitmap.height, GL_RED, GL_UNSIGNED_BYTE,
                  flipped_.data());
  const float s = float(side_);
  glyph.uv = {float(penX_) / s, float(penY_) / s, float(bitmap.width) / s, float(bitmap.height) / s};
  glyph.left = float(bitmap.left);
  glyph.top = float(bitmap.top);
  glyph.width = float(bitmap.width);
  glyph.height = float(bitmap.height);
  glyph.visible = true;
  penX_ += bitmap.width + 1;
  // The tallest glyph so far sets where the next row starts, which keeps rows from overlapping.
  rowHeight_ = std::max(rowHeight_, bitmap.height);
  return glyph;
}

}  // namespace engine
