// The keys the game reads, in our own enumeration, with their names for scripts and the console.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Key : uint8_t {
  None,
  Escape,  // also the phone's back key
  Return,
  Tab,
  Space,
  Backspace,
  Delete,
  Up, Down, Left, Right,
  Home, End, PageUp, PageDown,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  BackQuote,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

/// "Escape", "Return", "A", "Digit0" (also accepted as "0"), "F11" ...
[[nodiscard]] std::string_view KeyName(Key key);
/// Case-insensitive; nullopt for an unknown name.
[[nodiscard]] std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
