// Shelf packing of glyph bitmaps into an R8 texture.
#include "engine/render/glyph_atlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/gl.h"
#include "engine/render/texture.h"

namespace engine {

GlyphAtlas::GlyphAtlas(const Font& font, int pixelSize) : font_(font), pixelSize_(std::max(pixelSize, 1)) {
  const float cell = float(pixelSize_) * 1.3f + 2.0f;
  int side = 256;
  while (side < 4096 && float(side) * float(side) < cell * cell * 400.0f) side *= 2;
  side_ = side;
  texture_ = Texture::Create(side_, side_, TextureFormat::R8);
  // Clear the new storage so sampling outside glyphs (bilinear edges) reads zero coverage.
  std::vector<uint8_t> zeros(size_t(side_) * size_t(side_), 0);
  glBindTexture(GL_TEXTURE_2D, texture_->Id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, side_, side_, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
  ascii_.resize(128);
  asciiKnown_.assign(128, false);
}

GlyphAtlas::~GlyphAtlas() = default;

const AtlasGlyph& GlyphAtlas::Glyph(uint32_t codepoint) {
  if (codepoint < 128) {
    if (!asciiKnown_[codepoint]) {
      ascii_[codepoint] = Add(codepoint);
      asciiKnown_[codepoint] = true;
    }
    return ascii_[codepoint];
  }
  auto it = others_.find(codepoint);
  if (it == others_.end()) it = others_.emplace(codepoint, Add(codepoint)).first;
  return it->second;
}

AtlasGlyph GlyphAtlas::Add(uint32_t codepoint) {
  AtlasGlyph glyph;
  const GlyphBitmap bitmap = font_.Rasterize(codepoint, pixelSize_, scratch_);
  if (bitmap.width == 0 || bitmap.height == 0) return glyph;
  if (penX_ + bitmap.width + 1 > side_) {
    penX_ = 1;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  if (penY_ + bitmap.height + 1 > side_ || bitmap.width + 2 > side_) {
    if (!warnedFull_) {
      Log::Warning("text: glyph atlas for " + font_.Path() + " at size " + std::to_string(pixelSize_) +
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
  rowHeight_ = std::max(rowHeight_, bitmap.height);
  return glyph;
}

}  // namespace engine
