// A TrueType font file (through stb_truetype): metrics, advances, kerning and glyph bitmaps at any size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Pixel metrics at one size; y up, so descent is negative.
struct FontMetrics {
  float ascent = 0;
  float descent = 0;
  float lineGap = 0;
  [[nodiscard]] float LineHeight() const { return ascent - descent + lineGap; }
};

/// A glyph's coverage bitmap, placed relative to the pen on the baseline (y up): its top-left
/// corner is at (left, top).
struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0, top = 0;
};

/// Sizes are em sizes in pixels: "size 32" maps the font's em square to 32 pixels.
class Font {
 public:
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kDefaultBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  /// Null with "path: reason" in `error` when the file is missing or not a TrueType font.
  [[nodiscard]] static std::shared_ptr<Font> Load(const std::string& path, std::string* error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  [[nodiscard]] const std::string& Path() const { return path_; }
  [[nodiscard]] FontMetrics Metrics(float size) const;
  [[nodiscard]] float Advance(uint32_t codepoint, float size) const;
  [[nodiscard]] float Kerning(uint32_t left, uint32_t right, float size) const;
  /// False when the font has no glyph for the codepoint (it then draws the font's missing-glyph box).
  [[nodiscard]] bool HasGlyph(uint32_t codepoint) const;
  /// Coverage bytes (width × height, top row first) into `pixels`, which is reused.
  GlyphBitmap Rasterize(uint32_t codepoint, int size, std::vector<uint8_t>& pixels) const;

 private:
  Font();
  struct Info;
  std::string path_;
  std::vector<unsigned char> data_;
  std::unique_ptr<Info> info_;
  mutable std::vector<float> asciiAdvance_;  // in font units, for codepoints below 128
};

}  // namespace engine
