// Rich text markup, layout (wrapping, alignment, measuring) and text drawn where the layout says.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/rich_text.h"
#include "engine/render/text_layout.h"
#include "engine/render/text_renderer.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::testing {
namespace {

// Checks text in three stages, from markup to pixels. Marked-up strings go through ParseRichText
// and are compared as printed spans; strings built into a TextLayout are checked for line count,
// size and pen positions; the last test draws a built layout and reads the screen back at points
// computed from those same pens. The layout tests share a regular and a bold font loaded once
// before they run, and their styles hold plain pointers to them. Layout y grows upwards, so the
// first line of a block lies at its largest y.
const Color kWhite = Color::White();

struct MarkupCase {
  const char* text;
  // Expected spans as "shown text|RRGGBBAA|size|b" joined by ";".
  const char* spans;
};

// Prints spans in the form MarkupCase expects, cutting the shown text out of the source string by
// offsets, so a wrong begin or end shows up as wrong text. Adding 0.5 before the cast rounds each
// channel: alpha 80 hex is 128/255, which comes back as 128.5, is cut to 128 and prints as 80. The
// size is cut to a whole number.
std::string Describe(std::string_view text, const std::vector<TextSpan>& spans) {
  std::string out;
  for (const TextSpan& s : spans) {
    char colour[16];
    std::snprintf(colour, sizeof colour, "%02X%02X%02X%02X", int(s.color.r * 255 + 0.5f), int(s.color.g * 255 + 0.5f),
                  int(s.color.b * 255 + 0.5f), int(s.color.a * 255 + 0.5f));
    if (!out.empty()) out += ";";
    out += std::string(text.substr(s.begin, s.end - s.begin)) + "|" + colour + "|" + std::to_string(int(s.size)) +
           (s.bold ? "|b" : "|");
  }
  return out;
}

TEST(RichTextTest, TagsNestCloseAndUnknownOnesStayText) {
  // Untagged text takes the defaults passed below: white, size 20, not bold. Closing tags need not
  // mirror the opening order: in the a, b, c case </b> ends bold while the colour opened after it
  // runs on. A tag that is unknown, malformed or closes nothing stays in the shown text and does
  // not split the span around it.
  const MarkupCase cases[] = {
      {"plain", "plain|FFFFFFFF|20|"},
      {"a<color=#FF0000>red</color>b", "a|FFFFFFFF|20|;red|FF0000FF|20|;b|FFFFFFFF|20|"},
      {"<color=#00FF0080>half</color>", "half|00FF0080|20|"},
      {"<b>bold <size=40>big</size></b>", "bold |FFFFFFFF|20|b;big|FFFFFFFF|40|b"},
      {"<color=#FF0000>r<color=#0000FF>b</color>r</color>", "r|FF0000FF|20|;b|0000FFFF|20|;r|FF0000FF|20|"},
      {"<b><color=#FF0000>a</b>b</color>c", "a|FF0000FF|20|b;b|FF0000FF|20|;c|FFFFFFFF|20|"},
      {"<i>x</i> <u>", "<i>x</i> <u>|FFFFFFFF|20|"},
      {"</b>x", "</b>x|FFFFFFFF|20|"},
      {"<color=#GG0000>x</color>", "<color=#GG0000>x</color>|FFFFFFFF|20|"},
      {"<color=#FF00>x", "<color=#FF00>x|FFFFFFFF|20|"},
      {"<size=abc>x", "<size=abc>x|FFFFFFFF|20|"},
      {"a < b <b>c", "a < b |FFFFFFFF|20|;c|FFFFFFFF|20|b"},
      {"<color=\"#FFFF00\">y", "y|FFFF00FF|20|"},
      {"open <", "open <|FFFFFFFF|20|"},
  };
  std::vector<TextSpan> spans;
  for (const MarkupCase& c : cases) {
    // The same vector serves each case, so the parser has to replace the spans of the previous
    // string rather than append to them.
    ParseRichText(c.text, kWhite, 20, true, spans);
    EXPECT_EQ(Describe(c.text, spans), c.spans) << c.text;
  }
  // With the markup argument false, even a valid tag is ordinary text and the whole string is one
  // span.
  ParseRichText("<b>x</b>", kWhite, 20, false, spans);
  EXPECT_EQ(Describe("<b>x</b>", spans), "<b>x</b>|FFFFFFFF|20|");
}

class TextLayoutTest : public ::testing::Test {
 protected:
  // Loading once per suite spares each test the font files. A failed assertion here stops the
  // setup, with the loader's message in the output.
  static void SetUpTestSuite() {
    std::string error;
    regular_ = Font::Load(Font::kDefaultPath, &error);
    ASSERT_NE(regular_, nullptr) << error;
    bold_ = Font::Load(Font::kDefaultBoldPath, &error);
    ASSERT_NE(bold_, nullptr) << error;
  }
  // The style borrows both fonts through raw pointers; the static shared_ptrs below keep them
  // alive while tests use it.
  static TextStyle Style(float size = 20) {
    TextStyle s;
    s.font = regular_.get();
    s.boldFont = bold_.get();
    s.size = size;
    return s;
  }
  static inline std::shared_ptr<Font> regular_, bold_;
};

TEST_F(TextLayoutTest, MissingFontFileIsAnError) {
  std::string error;
  EXPECT_EQ(Font::Load("/nonexistent/font.ttf", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksLongWords) {
  TextLayout layout;
  const TextStyle style = Style();
  const float word = MeasureText("word", style).x;
  // A width of 2.5 words holds two words and the space between them but not a third, so the last
  // word wraps. The measured width is that of "word word", without the space at the break.
  layout.Build("word word word", style, {0, 0, word * 2.5f, 100});
  EXPECT_EQ(layout.LineCount(), 2);
  EXPECT_NEAR(layout.Size().x, MeasureText("word word", style).x, 0.01f);

  // With no space to break at, the sixteen letters must be split inside the word, and no line may
  // exceed the box. The small tolerance allows for float rounding.
  layout.Build("abcdefghijklmnop", style, {0, 0, word, 100});
  EXPECT_GE(layout.LineCount(), 3);
  EXPECT_LE(layout.Size().x, word + 0.01f);

  TextStyle noWrap = style;
  noWrap.wrap = false;
  layout.Build("word word word", noWrap, {0, 0, word, 100});
  EXPECT_EQ(layout.LineCount(), 1);

  // Each newline starts a line even when nothing stands between two of them, so three newlines
  // give four lines, one of them empty.
  layout.Build("one\ntwo\n\nfour", style, {0, 0, 500, 100});
  EXPECT_EQ(layout.LineCount(), 4);
}

TEST_F(TextLayoutTest, MeasureGrowsWithSizeTagsBoldAndSpacing) {
  const TextStyle style = Style();
  const Vector2 plain = MeasureText("Score", style);
  EXPECT_GT(plain.x, 0);
  EXPECT_NEAR(plain.y, regular_->Metrics(20).LineHeight(), 0.01f);
  EXPECT_GT(MeasureText("<b>Score</b>", style).x, plain.x);
  // A size tag must give the same width as setting that size in the style, so the two ways of
  // asking for 40 are compared directly.
  EXPECT_NEAR(MeasureText("<size=40>Score</size>", style).x, MeasureText("Score", Style(40)).x, 0.01f);
  EXPECT_NEAR(MeasureText("<color=#FF0000>Score</color>", style).x, plain.x, 0.01f);
  TextStyle spaced = style;
  // Line spacing scales the full height of both lines, not just the gap between them: with line
  // height L, two lines go from 2L to 4L.
  spaced.lineSpacing = 2;
  EXPECT_NEAR(MeasureText("a\nb", spaced).y, 2 * MeasureText("a\nb", style).y, 0.01f);
  // Trailing spaces take no room.
  EXPECT_NEAR(MeasureText("Score   ", style).x, plain.x, 0.01f);
}

TEST_F(TextLayoutTest, AlignsInsideTheBox) {
  TextLayout layout;
  TextStyle style = Style();
  const Rect box{100, 200, 300, 100};
  const float width = MeasureText("Hi", style).x;
  const float ascent = regular_->Metrics(20).ascent;
  struct Case {
    HorizontalAlignment h;
    VerticalAlignment v;
    float penX, baseline;
  };
  const float height = regular_->Metrics(20).LineHeight();
  const float gapHalf = regular_->Metrics(20).lineGap * 0.5f;
  // The box spans x 100 to 400 and y 200 to 300. A baseline lies half the line gap plus the ascent
  // below the top of its line. Top starts the line at 300, Bottom at 200 plus the line height, and
  // Middle leaves half the spare height above it. For Center, a word 20 wide would start at 100 +
  // 280 / 2 = 240.
  const Case cases[] = {
      {HorizontalAlignment::Left, VerticalAlignment::Top, 100, 300 - gapHalf - ascent},
      {HorizontalAlignment::Center, VerticalAlignment::Middle, 100 + (300 - width) / 2,
       300 - (100 - height) / 2 - gapHalf - ascent},
      {HorizontalAlignment::Right, VerticalAlignment::Bottom, 400 - width, 200 + height - gapHalf - ascent},
  };
  for (const Case& c : cases) {
    style.horizontal = c.h;
    style.vertical = c.v;
    // The layout is rebuilt in place; the glyph count of two shows that the previous case's glyphs
    // were dropped.
    layout.Build("Hi", style, box);
    ASSERT_EQ(layout.Glyphs().size(), 2u);
    EXPECT_NEAR(layout.Glyphs()[0].pen.x, c.penX, 0.01f) << int(c.h);
    EXPECT_NEAR(layout.Glyphs()[0].pen.y, c.baseline, 0.01f) << int(c.v);
  }
}

TEST_F(TextLayoutTest, MultibyteCharactersAndBadBytes) {
  TextLayout layout;
  // Six bytes become three glyphs: two bytes for U+00E9, three for U+20AC, and FF, which cannot
  // occur in UTF-8 and turns into the replacement character U+FFFD.
  layout.Build("é€\xff", Style(), {0, 0, 500, 100});
  ASSERT_EQ(layout.Glyphs().size(), 3u);
  EXPECT_EQ(layout.Glyphs()[0].codepoint, 0xE9u);
  EXPECT_EQ(layout.Glyphs()[1].codepoint, 0x20ACu);
  EXPECT_EQ(layout.Glyphs()[2].codepoint, 0xFFFDu);
}

class TextDrawTest : public RenderTest {};

TEST_F(TextDrawTest, GlyphsAppearWhereLaidOutInTheirColours) {
  std::string error;
  auto font = Font::Load(Font::kDefaultPath, &error);
  ASSERT_NE(font, nullptr) << error;
  auto material = Material::Create(Shaders(), "text", &error);
  ASSERT_NE(material, nullptr) << error;
  TextStyle style;
  style.font = font.get();
  style.size = 40;
  style.horizontal = HorizontalAlignment::Center;
  style.vertical = VerticalAlignment::Middle;
  // Full blocks fill their cell, so their pixels are easy to predict.
  TextLayout layout;
  layout.Build("\u2588<color=#00FF00>\u2588</color>", style, {0, 0, float(kWidth), float(kHeight)});
  ASSERT_EQ(layout.Glyphs().size(), 2u);
  TextRenderer text;
  // Two glyphs in two colours still give a return value of 1.
  EXPECT_EQ(text.Draw(layout, *material, Matrix4x4::Identity(), Matrix4x4::Identity(), PixelProjection()), 1);

  const Image img = ReadScreen(Context());
  const float advance = font->Advance(0x2588, 40);
  // Ten units above the baseline is well inside a block of size 40, and half an advance past the
  // pen is the middle of its cell, so the samples stay clear of blended edges. The screen is read
  // with y from the bottom to match the layout.
  const int y = int(layout.Glyphs()[0].pen.y + 10);
  EXPECT_TRUE(Near(img.PixelFromBottom(int(layout.Glyphs()[0].pen.x + advance / 2), y), {255, 255, 255, 255}));
  EXPECT_TRUE(Near(img.PixelFromBottom(int(layout.Glyphs()[1].pen.x + advance / 2), y), {0, 255, 0, 255}));
  // The pair is centred: nothing drawn at the far left or far right, nor well above the line.
  EXPECT_TRUE(Near(img.PixelFromBottom(10, y), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(img.PixelFromBottom(kWidth - 10, y), {0, 0, 0, 255}));
  // This row is 70 above the baseline, clear of a glyph of size 40.
  EXPECT_TRUE(Near(img.PixelFromBottom(kWidth / 2, y + 60), {0, 0, 0, 255}));
  // The first block ends where the second begins, and for a centred pair of equal width that seam
  // is the middle of the screen.
  EXPECT_NEAR(layout.Glyphs()[0].pen.x + advance, kWidth / 2.0f, 1.0f);
}

}  // namespace
}  // namespace engine::testing
