// Markup parsing for rich text labels.
#include "engine/render/rich_text.h"

#include <charconv>
#include <optional>

namespace engine {

namespace {

// Turns label markup into spans that index bytes of the source text, so an accepted tag disappears
// simply because no span covers it. ParseRichText scans for '<', tries the tag on a copy of the
// current style and, if it is accepted, closes the running span before switching. Colour, size and
// bold each have their own stack of earlier values, which lets tags of different kinds overlap. An
// opening tag that finds its stack full is treated like an unknown one.
constexpr size_t kMaxDepth = 32;  // deeper nesting is shown as text rather than growing without end

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Color> ParseHexColor(std::string_view v) {
  v = Unquote(v);
  if (v.empty() || v.front() != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
  // Alpha starts at 255 and stays there for six digits: "#FF8000" has size 7, so the loop runs
  // three times and gives 255, 128, 0.
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t k = 0; k < (v.size() - 1) / 2; ++k) {
    const int hi = HexDigit(v[1 + 2 * k]), lo = HexDigit(v[2 + 2 * k]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[k] = uint8_t(hi * 16 + lo);
  }
  return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::optional<float> ParseSize(std::string_view v) {
  v = Unquote(v);
  float size = 0;
  const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
  // The whole value must be used up, so "12px" is refused. Writing !(size > 0) also refuses NaN,
  // which from_chars can parse and which fails every comparison.
  if (ec != std::errc() || ptr != v.data() + v.size() || !(size > 0) || size > 1000) return std::nullopt;
  return size;
}

// Per-kind stacks of the values in force before each opening tag, in fixed arrays.
template <typename T>
struct Stack {
  T items[kMaxDepth];
  size_t count = 0;
  bool Push(T v) {
    if (count == kMaxDepth) return false;
    items[count++] = v;
    return true;
  }
  bool Pop(T* v) {
    if (count == 0) return false;
    *v = items[--count];
    return true;
  }
};

}  // namespace

void ParseRichText(std::string_view text, Color baseColor, float baseSize, bool richText, std::vector<TextSpan>& out) {
  out.clear();
  TextSpan style{0, 0, baseColor, baseSize, false};
  if (!richText) {
    style.end = text.size();
    if (!text.empty()) out.push_back(style);
    return;
  }
  Stack<Color> colors;
  Stack<float> sizes;
  Stack<bool> bolds;
  size_t spanStart = 0;
  auto emit = [&](size_t end) {
    if (end > spanStart) {
      TextSpan s = style;
      s.begin = spanStart;
      s.end = end;
      // Neighbouring spans of one style merge, so shown-as-text tags do not split runs needlessly.
      if (!out.empty() && out.back().end == s.begin && out.back().color == s.color && out.back().size == s.size &&
          out.back().bold == s.bold)
        out.back().end = s.end;
      else
        out.push_back(s);
    }
  };

  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    const size_t close = text.find('>', i + 1);
    // With no '>' left there can be no further tag; the last emit takes the rest as text.
    if (close == std::string_view::npos) break;
    const std::string_view tag = text.substr(i + 1, close - i - 1);
    TextSpan next = style;
    bool known = false;
    if (tag == "b") {
      known = bolds.Push(style.bold);
      next.bold = true;
    } else if (tag == "/b") {
      known = bolds.Pop(&next.bold);
    } else if (tag.starts_with("color=")) {
      if (auto c = ParseHexColor(tag.substr(6))) {
        known = colors.Push(style.color);
        next.color = *c;
      }
    } else if (tag == "/color") {
      known = colors.Pop(&next.color);
    } else if (tag.starts_with("size=")) {
      if (auto s = ParseSize(tag.substr(5))) {
        known = sizes.Push(style.size);
        next.size = *s;
      }
    } else if (tag == "/size") {
      known = sizes.Pop(&next.size);
    }
    if (!known) {
      // Moves on by one character, not past the '>', so a real tag inside the rejected text is
      // still found: in "<<b>" the first try reads "<b" and fails, the second reads "b".
      ++i;  // shown as text: the '<' and what follows stay in the current span
      continue;
    }
    // Must come before the style changes, because emit copies the style in force.
    emit(i);
    style = next;
    i = close + 1;
    spanStart = i;
  }
  emit(text.size());
}

}  // namespace engine
