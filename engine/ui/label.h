// A text label: rich text in the UI rect, aligned, wrapped, optionally sized to fit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine {

class Font;

enum class TextAnchor : uint8_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

/// - Markup: <color=#RRGGBB>, <b>, <size=N> (see rich_text.h); richText false shows tags as typed.
/// - fontSize is in canvas units; the glyphs are rasterised at fontSize × the canvas scale (rounded),
///   so text stays sharp on every screen.
/// - autoSize picks the largest size from autoSizeMax down to autoSizeMin at which the text fits the
///   rect (wrapped when `wrap`).
/// - Without a font set, the UI system's default (DejaVu Sans and its bold) is used.
/// - The layout is rebuilt only when the text, the style or the rect changed.
class Label : public Graphic {
 public:
  Label();
  ~Label() override;

  std::shared_ptr<Font> font;
  std::shared_ptr<Font> boldFont;
  float fontSize = 36;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool richText = true;
  float lineSpacing = 1;
  /// The caret and selection an input field draws over its text (not designer data).
  struct EditMarks {
    bool shown = false;
    bool caretOn = false;
    size_t caret = 0, selectionStart = 0, selectionEnd = 0;  // byte offsets
    Color caretColor, selectionColor;
    float scroll = 0;  // pixels the text is shifted left to keep the caret in view
  };
  EditMarks editMarks;
  bool autoSize = false;
  float autoSizeMin = 10;
  float autoSizeMax = 72;

  [[nodiscard]] const std::string& Text() const { return text_; }
  void SetText(std::string text);

  /// The size autoSize settled on (fontSize without it), in canvas units.
  [[nodiscard]] float ShownFontSize();
  /// The style in canvas units, with the fonts resolved; null font when none could be loaded.
  [[nodiscard]] TextStyle Style(float size) const;
  /// Width in canvas units of the first `bytes` bytes of the text on one line (caret placement).
  [[nodiscard]] float PrefixWidth(size_t bytes) const;

  void Paint(PaintContext& context) override;
  [[nodiscard]] Vector2 PreferredSize(float width) override;
  [[nodiscard]] std::string_view TypeName() const override { return "Label"; }
  static void Describe(TypeBuilder<Label>& type);

 private:
  void PaintEditMarks(PaintContext& context, const Matrix4x4& model, Rect box, float k);
  struct Cache;
  std::string text_;
  std::unique_ptr<Cache> cache_;
};

[[nodiscard]] HorizontalAlignment HorizontalOf(TextAnchor anchor);
[[nodiscard]] VerticalAlignment VerticalOf(TextAnchor anchor);

}  // namespace engine
