#include <string>

#include "game/foundation/t_math_extension.h"
#include "game/foundation/t_object_extension.h"

namespace game {

// The minus sign counts as a character, so −123 reads "− 123", as the display has always shown it.
std::string Extension::ToSeparateString(int n) {
  const std::string s = std::to_string(n);
  int r = 0;
  TMathExtension::EuclidianDivision(static_cast<int>(s.size()), 3, r);
  std::string out = s.substr(0, static_cast<size_t>(r));
  for (size_t i = static_cast<size_t>(r); i < s.size(); i += 3) {
    if (!out.empty()) out += ' ';
    out += s.substr(i, 3);
  }
  return out;
}

}  // namespace game
