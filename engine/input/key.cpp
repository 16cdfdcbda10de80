// Key names, in the order of the enumeration.
#include "engine/input/key.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

// Converts between keys and their names through one table indexed by the enumeration's value, so
// an entry added to Key needs its name at the same position here. KeyFromName() tries its aliases
// before searching the table.
constexpr std::array<std::string_view, size_t(Key::Count)> kNames = {
    "None", "Escape", "Return", "Tab", "Space", "Backspace", "Delete", "Up", "Down", "Left", "Right", "Home", "End",
    "PageUp", "PageDown", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "BackQuote", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z", "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7",
    "Digit8", "Digit9", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};

// The casts matter: std::tolower is undefined for negative values, which a plain char can hold.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::string_view KeyName(Key key) { return size_t(key) < kNames.size() ? kNames[size_t(key)] : "None"; }

std::optional<Key> KeyFromName(std::string_view name) {
  // "7" becomes Digit0 + 7, which relies on the digits being consecutive in Key.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return Key(size_t(Key::Digit0) + size_t(name[0] - '0'));
  if (EqualNoCase(name, "Enter")) return Key::Return;
  if (EqualNoCase(name, "Back")) return Key::Escape;
  // Starts at 1 so that "None" is refused like an unknown name.
  for (size_t i = 1; i < kNames.size(); ++i)
    if (EqualNoCase(name, kNames[i])) return Key(i);
  return std::nullopt;
}

}  // namespace engine
