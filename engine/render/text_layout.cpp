// Shaping (style, advance, kerning per character), line breaking and placement.
#include "engine/render/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font.h"

namespace engine {

namespace {

// One codepoint from UTF-8; malformed bytes come out as U+FFFD, one byte at a time.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
  // Expects i to be inside s. The lead byte's top bits give the length, and each branch also
  // demands that many continuation bytes within the text, so a cut-off sequence falls through to
  // U+FFFD with length 1. For example E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC.
  const auto c = uint8_t(s[i]);
  auto cont = [&](size_t k) { return i + k < s.size() && (uint8_t(s[i + k]) & 0xC0) == 0x80; };
  uint32_t cp = 0xFFFD;
  size_t len = 1;
  if (c < 0x80) {
    cp = c;
  } else if ((c & 0xE0) == 0xC0 && cont(1)) {
    cp = ((c & 0x1Fu) << 6) | (uint8_t(s[i + 1]) & 0x3Fu);
    len = 2;
  } else if ((c & 0xF0) == 0xE0 && cont(1) && cont(2)) {
    cp = ((c & 0x0Fu) << 12) | ((uint8_t(s[i + 1]) & 0x3Fu) << 6) | (uint8_t(s[i + 2]) & 0x3Fu);
    len = 3;
  } else if ((c & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
    cp = ((c & 0x07u) << 18) | ((uint8_t(s[i + 1]) & 0x3Fu) << 12) | ((uint8_t(s[i + 2]) & 0x3Fu) << 6) |
         (uint8_t(s[i + 3]) & 0x3Fu);
    len = 4;
  }
  i += len;
  return cp;
}

bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t'; }

}  // namespace

// Flattens the styled spans into one item per character, including spaces and newlines, which
// BreakLines and Build then address by index.
void TextLayout::Shape(std::string_view text, const TextStyle& style) {
  ParseRichText(text, style.color, style.size, style.richText, spans_);
  items_.clear();
  for (const TextSpan& span : spans_) {
    const Font* font = span.bold && style.boldFont ? style.boldFont : style.font;
    // Rounds to whole pixels and never below 1, so a size of 0.3 is shaped at 1.
    const int px = std::max(1, int(std::lround(span.size)));
    size_t i = span.begin;
    while (i < span.end) {
      uint32_t cp = DecodeUtf8(text, i);
      // Dropping '\r' makes "\r\n" count as a single line break.
      if (cp == '\r') continue;
      if (cp == '\t') cp = ' ';
      const float advance = cp == '\n' ? 0.0f : font->Advance(cp, float(px));
      // A pair's kerning moves this glyph, so it belongs to the advance of the one before it.
      if (!items_.empty() && items_.back().font == font && items_.back().pixelSize == px && cp != '\n')
        items_.back().advance += font->Kerning(items_.back().codepoint, cp, float(px));
      items_.push_back({cp, font, px, span.color, advance});
    }
  }
}

void TextLayout::FinishLine(size_t begin, size_t end, const TextStyle& style) {
  Line line{begin, end, 0, 0, 0, 0};
  // Trailing blanks take no room; a line break's own metrics count only on an empty line.
  size_t visibleEnd = end;
  // For "ab  " followed by a newline, only "ab" counts towards the width. The blanks stay in the
  // line's range, so no character is lost between lines.
  while (visibleEnd > begin && (IsSpace(items_[visibleEnd - 1].codepoint) || items_[visibleEnd - 1].codepoint == '\n'))
    --visibleEnd;
  for (size_t i = begin; i < visibleEnd; ++i) line.width += items_[i].advance;
  float gap = 0;
  bool any = false;
  // Mixed sizes share a line, so the tallest ascent, the lowest descent and the largest gap win.
  // Descent is negative below the baseline, hence min here and the subtraction in the height.
  for (size_t i = begin; i < end; ++i) {
    if (items_[i].codepoint == '\n' && end - begin > 1) continue;
    const FontMetrics m = items_[i].font->Metrics(float(items_[i].pixelSize));
    line.ascent = std::max(line.ascent, m.ascent);
    line.descent = std::min(line.descent, m.descent);
    gap = std::max(gap, m.lineGap);
    any = true;
  }
  // Reached when the range holds no items, as with empty text or after a final newline; the base
  // style then gives the line its height.
  if (!any) {
    const FontMetrics m = style.font->Metrics(float(std::max(1, int(std::lround(style.size)))));
    line.ascent = m.ascent, line.descent = m.descent, gap = m.lineGap;
  }
  // With ascent 16, descent -4, gap 2 and spacing 1.5 the height is 22 * 1.5 = 33.
  line.height = (line.ascent - line.descent + gap) * style.lineSpacing;
  lines_.push_back(line);
}

void TextLayout::BreakLines(const TextStyle& style, float maxWidth) {
  lines_.clear();
  const bool wrap = style.wrap && maxWidth > 0;
  size_t lineStart = 0;
  float width = 0;
  size_t lastBreak = 0;  // index after the last space of the line, 0 when none
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (item.codepoint == '\n') {
      // The newline belongs to the line it ends, so a blank line still has one item to take its
      // metrics from.
      FinishLine(lineStart, i + 1, style);
      lineStart = i + 1, width = 0, lastBreak = 0;
      continue;
    }
    // Spaces may run past the edge without wrapping, and i > lineStart keeps at least one
    // character on each line, so a box narrower than a glyph cannot stall the loop.
    if (wrap && !IsSpace(item.codepoint) && width + item.advance > maxWidth && i > lineStart) {
      // Breaks after the last space, or inside the word when the line has none. With advances of
      // 10 and a limit of 50, "abc defg" overflows at 'e' and breaks at index 4, before 'd'.
      const size_t breakAt = lastBreak > lineStart ? lastBreak : i;
      FinishLine(lineStart, breakAt, style);
      lineStart = breakAt, lastBreak = 0;
      width = 0;
      // Characters already passed move to the new line, so their width is counted again: 10 for
      // the 'd' in that example.
      for (size_t k = lineStart; k < i; ++k) width += items_[k].advance;
    }
    width += item.advance;
    if (IsSpace(item.codepoint)) lastBreak = i + 1;
  }
  // Empty text still yields one line, and "a" plus a newline yields two. Without items lines_ is
  // empty, so the middle test stops the expression before items_.back() is reached.
  if (lineStart < items_.size() || lines_.empty() || items_.back().codepoint == '\n')
    FinishLine(lineStart, items_.size(), style);
}

void TextLayout::Build(std::string_view text, const TextStyle& style, Rect box) {
  glyphs_.clear();
  lines_.clear();
  size_ = {};
  // Without a font the result is an empty layout of size zero.
  if (!style.font) return;
  Shape(text, style);
  BreakLines(style, box.width);

  float total = 0;
  for (const Line& l : lines_) {
    size_.x = std::max(size_.x, l.width);
    total += l.height;
  }
  size_.y = total;

  // Y grows upwards, so lines are placed from the top edge down. With box height 100 and text
  // height 40, Middle starts 30 below the top; text taller than the box sticks out equally at both
  // ends.
  float top = box.yMax();
  if (style.vertical == VerticalAlignment::Middle) top = box.yMax() - (box.height - total) * 0.5f;
  else if (style.vertical == VerticalAlignment::Bottom) top = box.y + total;

  const float alignFactor = style.horizontal == HorizontalAlignment::Left     ? 0.0f
                            : style.horizontal == HorizontalAlignment::Center ? 0.5f
                                                                              : 1.0f;
  for (const Line& line : lines_) {
    // The glyphs sit in the middle of their line's height, so extra spacing falls evenly above and below.
    const float baseline = top - (line.height - (line.ascent - line.descent)) * 0.5f - line.ascent;
    float x = box.x + (box.width - line.width) * alignFactor;
    for (size_t i = line.begin; i < line.end; ++i) {
      const Item& item = items_[i];
      if (item.codepoint == '\n') continue;
      // Spaces produce no glyph, but x still moves on by their advance.
      if (!IsSpace(item.codepoint)) glyphs_.push_back({item.codepoint, item.font, item.pixelSize, {x, baseline}, item.color});
      x += item.advance;
    }
    top -= line.height;
  }
}

Vector2 TextLayout::Measure(std::string_view text, const TextStyle& style, float maxWidth) {
  // A maxWidth of zero or less becomes a zero-wide box, which BreakLines treats as no wrapping.
  // The size does not depend on the box's height, but the glyphs from an earlier Build are
  // replaced.
  Build(text, style, {0, 0, maxWidth > 0 ? maxWidth : 0, 0});
  return size_;
}

Vector2 MeasureText(std::string_view text, const TextStyle& style, float maxWidth) {
  TextLayout layout;
  return layout.Measure(text, style, maxWidth);
}

}  // namespace engine
