// The label markup: <color=#RRGGBB> or #RRGGBBAA, <b>, <size=N>, nested, each closed by its own tag.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// A piece of the source text (bytes [begin, end)) drawn in one style.
struct TextSpan {
  size_t begin = 0, end = 0;
  Color color;
  float size = 0;
  bool bold = false;
};

/// Splits `text` into styled spans, reusing `out`.
/// - A tag that is not one of the above, a malformed value, or a closing tag with nothing open is shown
///   as text, as typed.
/// - Closing tags restore the style before their own kind's last opening; tags of different kinds may
///   overlap (`<b><color=#f00>a</b>b</color>` gives a bold red "a" and a plain red "b").
/// - Tags left open at the end simply run to the end.
/// - With `richText` false the whole text is one span in the base style.
void ParseRichText(std::string_view text, Color baseColor, float baseSize, bool richText, std::vector<TextSpan>& out);

}  // namespace engine
