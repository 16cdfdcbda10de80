// Font loading and glyph metrics through stb_truetype.
#include "engine/render/font.h"

#include <stb/stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

// Reads a whole font file into memory and answers metric and bitmap queries from it through
// stb_truetype. Loading parses the tables once; each later query derives a scale from the
// requested em size and applies it to values in font units. Advances of the first 128 codepoints
// are remembered unscaled, so one cache serves every size.
struct Font::Info {
  stbtt_fontinfo stb{};
};

Font::Font() : info_(std::make_unique<Info>()) {}
// Defaulted here, where Info is complete, because the unique_ptr must be able to delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": font file not found";
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  font->path_ = path;
  // stb_truetype keeps a pointer into these bytes instead of copying them, so data_ must not
  // change or be freed while info_ is in use.
  font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
  if (font->data_.size() < 12 || offset < 0 || !stbtt_InitFont(&font->info_->stb, font->data_.data(), offset)) {
    if (error) *error = path + ": not a TrueType font";
    return nullptr;
  }
  // -1 marks an advance not looked up yet; Advance fills entries on first use.
  font->asciiAdvance_.assign(128, -1.0f);
  return font;
}

FontMetrics Font::Metrics(float size) const {
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->stb, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForMappingEmToPixels(&info_->stb, size);
  return {ascent * scale, descent * scale, gap * scale};
}

float Font::Advance(uint32_t codepoint, float size) const {
  // In a font of 2048 units per em, size 32 gives a scale of 1/64, so an advance of 1024 units
  // becomes 16 pixels.
  const float scale = stbtt_ScaleForMappingEmToPixels(&info_->stb, size);
  if (codepoint < 128 && asciiAdvance_[codepoint] >= 0) return asciiAdvance_[codepoint] * scale;
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&info_->stb, int(codepoint), &advance, &bearing);
  if (codepoint < 128) asciiAdvance_[codepoint] = float(advance);
  return advance * scale;
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
  const float scale = stbtt_ScaleForMappingEmToPixels(&info_->stb, size);
  return stbtt_GetCodepointKernAdvance(&info_->stb, int(left), int(right)) * scale;
}

bool Font::HasGlyph(uint32_t codepoint) const { return stbtt_FindGlyphIndex(&info_->stb, int(codepoint)) != 0; }

GlyphBitmap Font::Rasterize(uint32_t codepoint, int size, std::vector<uint8_t>& pixels) const {
  const float scale = stbtt_ScaleForMappingEmToPixels(&info_->stb, float(size));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&info_->stb, int(codepoint), scale, scale, &x0, &y0, &x1, &y1);
  GlyphBitmap g;
  g.width = x1 - x0;
  g.height = y1 - y0;
  g.left = x0;
  g.top = -y0;  // stb measures y downwards from the baseline
  // Blank glyphs such as the space return here with `pixels` untouched, so callers must check the
  // size before reading it.
  if (g.width <= 0 || g.height <= 0) return {0, 0, 0, 0};
  pixels.assign(size_t(g.width) * size_t(g.height), 0);
  stbtt_MakeCodepointBitmap(&info_->stb, pixels.data(), g.width, g.height, g.width, scale, scale, int(codepoint));
  return g;
}

}  // namespace engine
