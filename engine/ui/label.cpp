// Label layout (cached between frames), auto-size, measuring and drawing.
#include "engine/ui/label.h"

#include <cmath>

#include "engine/core/mathf.h"
#include "engine/formats/utf8.h"
#include "engine/render/font.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Lays text out in pixels and draws it, along with an input field's caret and selection. Paint
// takes the size from ShownFontSize, scales it and the rect by the canvas scale, rebuilds the
// glyph layout if its inputs changed, and draws through a matrix that scales back. The drawn
// layout, the preferred size and the auto-size result are cached apart, each with the key and text
// it came from, so changing a field or the text needs no invalidation call.
HorizontalAlignment HorizontalOf(TextAnchor a) {
  switch (int(a) % 3) {
    case 0: return HorizontalAlignment::Left;
    case 1: return HorizontalAlignment::Center;
    default: return HorizontalAlignment::Right;
  }
}

// The anchors are numbered row by row, three to a row: LowerCenter is 7, so 7 / 3 = 2 is the
// bottom row and 7 % 3 = 1 the centre column. Reordering the enum breaks both.
VerticalAlignment VerticalOf(TextAnchor a) {
  switch (int(a) / 3) {
    case 0: return VerticalAlignment::Top;
    case 1: return VerticalAlignment::Middle;
    default: return VerticalAlignment::Bottom;
  }
}

namespace {

// What a built layout depends on; a change of any of it rebuilds.
struct BuildKey {
  const Font* font = nullptr;
  const Font* bold = nullptr;
  float size = 0, lineSpacing = 0;
  int alignment = -1;
  bool wrap = false, rich = false;
  Color color;
  // Paint stores the pixel box here; ShownFontSize puts autoSizeMax in x beside the box size, and
  // PreferredSize puts the wrap width in x.
  Rect box;
  bool operator==(const BuildKey&) const = default;
};

}  // namespace

// Each cached result remembers the text and style it was made from (the data layer may write the
// text directly, so the text itself is compared, not a change counter).
struct Label::Cache {
  TextLayout drawn;
  BuildKey drawnKey;
  std::string drawnText;
  bool hasDrawn = false;
  // Scratch shared by both size queries, which keep only the resulting numbers.
  TextLayout measure;
  BuildKey preferredKey;
  std::string preferredText;
  Vector2 preferred;
  bool hasPreferred = false;
  BuildKey autoKey;
  std::string autoText;
  float autoSize = 0;
  bool hasAuto = false;
};

Label::Label() : cache_(std::make_unique<Cache>()) {}
Label::~Label() = default;

void Label::SetText(std::string text) { text_ = std::move(text); }

TextStyle Label::Style(float size) const {
  TextStyle s;
  UiSystem& ui = UiSystem::For(GetWorld());
  std::shared_ptr<Font> regular = font ? font : ui.DefaultFont();
  // A label with its own font but no bold one gets none, rather than the default bold.
  std::shared_ptr<Font> bold = boldFont ? boldFont : (font ? nullptr : ui.DefaultBoldFont());
  s.font = regular.get();  // the UI system and the label keep the fonts alive
  s.boldFont = bold.get();
  s.size = size;
  s.color = color;
  s.horizontal = HorizontalOf(alignment);
  s.vertical = VerticalOf(alignment);
  s.wrap = wrap;
  s.lineSpacing = lineSpacing;
  s.richText = richText;
  return s;
}

float Label::ShownFontSize() {
  if (!autoSize) return fontSize;
  const Vector2 box = GetRect().Size();
  const TextStyle probe = Style(autoSizeMax);
  BuildKey key{probe.font, probe.boldFont, autoSizeMin, lineSpacing, int(alignment), wrap,
               richText, Color{}, Rect{autoSizeMax, 0, box.x, box.y}};
  if (cache_->hasAuto && key == cache_->autoKey && cache_->autoText == text_) return cache_->autoSize;
  float chosen = autoSizeMin;
  if (probe.font) {
    // Whole sizes, largest first that fits: binary search over [min, max].
    int lo = int(std::ceil(autoSizeMin)), hi = int(std::floor(autoSizeMax));
    // Needs the text's size to grow with the font size. With 10 to 72 and 30 the largest that
    // fits, it tries 41, 25, 33, 29, 31 and 30; if nothing fits, autoSizeMin stands.
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      const Vector2 need = cache_->measure.Measure(text_, Style(float(mid)), wrap ? box.x : 0);
      if (need.x <= box.x + 0.5f && need.y <= box.y + 0.5f) chosen = float(mid), lo = mid + 1;
      else hi = mid - 1;
    }
  }
  cache_->autoKey = key;
  cache_->autoText = text_;
  cache_->autoSize = chosen;
  cache_->hasAuto = true;
  return chosen;
}

Vector2 Label::PreferredSize(float width) {
  const TextStyle style = Style(fontSize);
  if (!style.font) return {};
  const float maxWidth = wrap ? width : 0;
  BuildKey key{style.font, style.boldFont, fontSize, lineSpacing, int(alignment), wrap,
               richText, Color{}, Rect{maxWidth, 0, 0, 0}};
  if (cache_->hasPreferred && key == cache_->preferredKey && cache_->preferredText == text_) return cache_->preferred;
  cache_->preferred = cache_->measure.Measure(text_, style, maxWidth);
  cache_->preferredKey = key;
  cache_->preferredText = text_;
  cache_->hasPreferred = true;
  return cache_->preferred;
}

float Label::PrefixWidth(size_t bytes) const {
  const TextStyle style = Style(fontSize);
  if (!style.font) return 0;
  std::string_view s(text_);
  s = s.substr(0, std::min(bytes, s.size()));
  float width = 0;
  uint32_t previous = 0;
  size_t i = 0;
  while (i < s.size()) {
    uint32_t cp = 0;
    size_t n = DecodeUtf8(s.substr(i), cp);
    // A byte that does not decode counts as one U+FFFD and advances by one, so the loop always
    // ends.
    if (n == 0) cp = 0xFFFD, n = 1;
    if (previous) width += style.font->Kerning(previous, cp, fontSize);
    width += style.font->Advance(cp, fontSize);
    previous = cp;
    i += n;
  }
  return width;
}

void Label::Paint(PaintContext& context) {
  Color tint = StateTint();
  tint.a *= context.alpha;
  // An empty field being edited still has a caret to draw, so shown marks override the empty-text
  // exit.
  if (tint.a <= 0 || (!editMarks.shown && (color.a <= 0 || text_.empty()))) return;
  const float k = context.canvasScale > 0 ? context.canvasScale : 1.0f;
  // Laid out in pixels so the glyphs are rasterised at the size they show at.
  const float pixelSize = std::max(1.0f, Round(ShownFontSize() * k));
  const Rect local = GetRect().LocalRect();
  const Rect box{local.x * k, local.y * k, local.width * k, local.height * k};
  const TextStyle style = Style(pixelSize);
  if (!style.font) return;
  BuildKey key{style.font, style.boldFont, pixelSize, lineSpacing, int(alignment), wrap,
               richText, color, box};
  // The label's colour is part of the layout, but state tint and alpha are applied at drawing, so
  // a fade or a pressed state causes no rebuild.
  if (!cache_->hasDrawn || !(key == cache_->drawnKey) || cache_->drawnText != text_) {
    cache_->drawn.Build(text_, style, box);
    cache_->drawnKey = key;
    cache_->drawnText = text_;
    cache_->hasDrawn = true;
  }
  Matrix4x4 model = Owner().transform().LocalToWorld() * Matrix4x4::Scale({1 / k, 1 / k, 1});
  // A leftover scroll brings the label in here once more after editing ends, to be reset to 0.
  if (editMarks.shown || editMarks.scroll != 0) {
    // A field's text longer than its box slides left so the caret stays in view (clip it with a RectMask).
    const float caretX = PrefixWidth(editMarks.caret) * k;
    float& scroll = editMarks.scroll;
    // For a box 200 wide at k = 1, a caret at 250 gives scroll 52 and so shows at 198; moving it
    // to 30 then gives scroll 30, which puts it at the left edge.
    if (!editMarks.shown || HorizontalOf(alignment) != HorizontalAlignment::Left) scroll = 0;
    else if (caretX - scroll > box.width - 2 * k) scroll = caretX - box.width + 2 * k;
    else if (caretX - scroll < 0) scroll = caretX;
    scroll = std::max(0.0f, scroll);
    model = model * Matrix4x4::Translate({-scroll, 0, 0});
  }
  if (editMarks.shown) PaintEditMarks(context, model, box, k);
  if (!text_.empty()) context.painter.Text(cache_->drawn, model, tint);
}

void Label::PaintEditMarks(PaintContext& context, const Matrix4x4& model, Rect box, float k) {
  // One line: the text starts where its alignment puts it, and the marks span the font's height.
  const float width = PrefixWidth(text_.size()) * k;
  // The column 0, 1 or 2 becomes 0, 0.5 or 1 of the spare width: 120 pixels of centred text in a
  // box of 200 start 40 in.
  const float start = box.x + (box.width - width) * (float(int(alignment) % 3) * 0.5f);
  const float height = ShownFontSize() * 1.25f * k;
  float y = box.y + (box.height - height) * 0.5f;
  if (VerticalOf(alignment) == VerticalAlignment::Top) y = box.yMax() - height;
  else if (VerticalOf(alignment) == VerticalAlignment::Bottom) y = box.y;
  if (editMarks.selectionEnd > editMarks.selectionStart) {
    const float x0 = start + PrefixWidth(editMarks.selectionStart) * k;
    const float x1 = start + PrefixWidth(editMarks.selectionEnd) * k;
    Color c = editMarks.selectionColor;
    c.a *= context.alpha;
    context.painter.Quad(model, {x0, y, x1 - x0, height}, {0, 0, 1, 1}, c, nullptr);
  }
  if (editMarks.caretOn) {
    const float x = start + PrefixWidth(editMarks.caret) * k;
    // One and a half canvas units, 3 pixels at k = 2, but never under one pixel, so the caret does
    // not vanish at small scales.
    const float w = std::max(1.0f, Round(2 * k * 0.75f));
    Color c = editMarks.caretColor;
    c.a *= context.alpha;
    context.painter.Quad(model, {x - w * 0.5f, y, w, height}, {0, 0, 1, 1}, c, nullptr);
  }
}

}  // namespace engine
