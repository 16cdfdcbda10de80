// Placing the characters of a (rich) text in a box: styles, line breaks, wrapping and alignment.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/rich_text.h"

namespace engine {

class Font;

enum class HorizontalAlignment : uint8_t { Left, Center, Right };
enum class VerticalAlignment : uint8_t { Top, Middle, Bottom };

struct TextStyle {
  const Font* font = nullptr;      // required
  const Font* boldFont = nullptr;  // for <b>; null draws bold text with `font`
  float size = 32;                 // em size in layout units (pixels on an unscaled canvas)
  Color color = Color::White();
  HorizontalAlignment horizontal = HorizontalAlignment::Left;
  VerticalAlignment vertical = VerticalAlignment::Top;
  bool wrap = true;                // break lines at spaces to fit the box width
  float lineSpacing = 1.0f;        // multiple of each line's natural height
  bool richText = true;
};

/// One character to draw: the pen position is on the baseline, y up.
struct PlacedGlyph {
  uint32_t codepoint = 0;
  const Font* font = nullptr;
  int pixelSize = 0;
  Vector2 pen;
  Color color;
};

/// - Build() lays the text out in `box` (y up, box.y its bottom). Lines that do not fit the box's height
///   still appear (overflowing), aligned as asked.
/// - Wrapping breaks at spaces; a word wider than the box is broken between characters. "\n" always
///   breaks. Sizes are rounded to whole pixels, so layout and glyph atlases agree.
/// - Buffers are kept between builds: laying out the same amount of text again allocates nothing.
class TextLayout {
 public:
  void Build(std::string_view text, const TextStyle& style, Rect box);
  /// The preferred size: widest line and total height, wrapping at `maxWidth` (none when <= 0).
  [[nodiscard]] Vector2 Measure(std::string_view text, const TextStyle& style, float maxWidth);

  [[nodiscard]] std::span<const PlacedGlyph> Glyphs() const { return glyphs_; }
  /// Size of the laid-out text (widest line, total height).
  [[nodiscard]] Vector2 Size() const { return size_; }
  [[nodiscard]] int LineCount() const { return int(lines_.size()); }

 private:
  struct Item {
    uint32_t codepoint;
    const Font* font;
    int pixelSize;
    Color color;
    float advance;  // including kerning against the previous character
  };
  struct Line {
    size_t begin, end;  // items
    float width;
    float ascent, descent, height;
  };
  void Shape(std::string_view text, const TextStyle& style);
  void BreakLines(const TextStyle& style, float maxWidth);
  void FinishLine(size_t begin, size_t end, const TextStyle& style);

  std::vector<TextSpan> spans_;
  std::vector<Item> items_;
  std::vector<Line> lines_;
  std::vector<PlacedGlyph> glyphs_;
  Vector2 size_;
};

/// Preferred size of `text` for layout code that has no TextLayout at hand.
[[nodiscard]] Vector2 MeasureText(std::string_view text, const TextStyle& style, float maxWidth = 0);

}  // namespace engine
