// Text formatting as the game's texts use it: number formats ("0.00", "00#", "F2"), composite formats
// ("{0}%"), date stamps ("yyyy_MM_dd_HH_mm_ss") and a number culture shared by formatting and parsing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"  // date stamps are part of the game's text formatting
#include "engine/core/math.h"

namespace engine {

/// Joins pieces of text in one allocation. Chains of `"(" + a + ", " + b` make GCC 12 warn falsely
/// about overlapping copies at -O2; this says the same without the chain.
template <class... Parts>
[[nodiscard]] std::string Concat(const Parts&... parts) {
  const std::string_view views[] = {std::string_view(parts)...};
  size_t size = 0;
  for (std::string_view v : views) size += v.size();
  std::string out;
  out.reserve(size);
  for (std::string_view v : views) out += v;
  return out;
}

/// How numbers are written and read: invariant is '.' for decimals and ',' between groups of three.
struct NumberCulture {
  std::string decimalSeparator = ".";
  std::string groupSeparator = ",";
  static NumberCulture Invariant() { return {}; }
  bool operator==(const NumberCulture&) const = default;
};

/// The process-wide culture (invariant until set). Safe to read and set from any thread.
[[nodiscard]] NumberCulture CurrentCulture();
void SetCurrentCulture(NumberCulture culture);

/// Number formats:
/// - Empty or "G"/"Gn": general form, n significant digits (7 for float, 15 for double, all for integers),
///   scientific ("1E+07") only for very large or small values; trailing zeros dropped.
/// - "Fn" fixed with n decimals (2 when n is left out), "Nn" the same with group separators,
///   "Dn" an integer with at least n digits (a double is first rounded to an integer).
/// - Anything else is a custom format: '0' a digit or zero, '#' a digit if significant, the first '.' the
///   decimal point, ',' between digit placeholders turns on groups of three, ',' just before the point
///   divides by 1000, '%' multiplies by 100, "pos;neg;zero" sections, '\x' and quoted text literal, every
///   other character copied. "00#" of 5 gives "005"; "#" of 0 gives "" (as the format says).
///   Scientific notation ("0E+0") is not supported: the letters are copied.
/// Rounding: the value is first taken to 15 significant digits (7 for float), then rounded half away from
/// zero to the places the format shows (2.5 -> "3", 1.005 -> "1.01" with "0.00"). This is the number
/// text rule only; rounding a value to an integer in game logic is half to even (mathf.h RoundToInt).
/// A value that rounds to zero is written without a minus sign.
[[nodiscard]] std::string FormatNumber(double value, std::string_view format,
                                       const NumberCulture& culture = CurrentCulture());
[[nodiscard]] std::string FormatNumber(float value, std::string_view format,
                                       const NumberCulture& culture = CurrentCulture());
[[nodiscard]] std::string FormatNumber(int64_t value, std::string_view format,
                                       const NumberCulture& culture = CurrentCulture());
[[nodiscard]] inline std::string FormatNumber(int value, std::string_view format,
                                              const NumberCulture& culture = CurrentCulture()) {
  return FormatNumber(static_cast<int64_t>(value), format, culture);
}

/// "(1.00, 2.00)" and "(1.00, 2.00, 3.00)": each component with `format` ("F2" by default).
[[nodiscard]] std::string FormatVector(Vector2 v, std::string_view format = "F2",
                                       const NumberCulture& culture = CurrentCulture());
[[nodiscard]] std::string FormatVector(Vector3 v, std::string_view format = "F2",
                                       const NumberCulture& culture = CurrentCulture());

/// One argument of a composite format; holds strings by view, so it lives only for the call.
class FormatArg {
 public:
  enum class Kind : uint8_t { Int, Float, Double, Bool, Text, Vec2, Vec3 };
  FormatArg(int v) : kind_(Kind::Int), i_(v) {}
  FormatArg(long v) : kind_(Kind::Int), i_(v) {}
  FormatArg(long long v) : kind_(Kind::Int), i_(v) {}
  FormatArg(unsigned v) : kind_(Kind::Int), i_(v) {}
  FormatArg(unsigned long v) : kind_(Kind::Int), i_(static_cast<int64_t>(v)) {}
  FormatArg(unsigned long long v) : kind_(Kind::Int), i_(static_cast<int64_t>(v)) {}
  FormatArg(float v) : kind_(Kind::Float), f_(v) {}
  FormatArg(double v) : kind_(Kind::Double), d_(v) {}
  FormatArg(bool v) : kind_(Kind::Bool), i_(v) {}
  FormatArg(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}
  FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}
  FormatArg(const std::string& v) : kind_(Kind::Text), text_(v) {}
  FormatArg(Vector2 v) : kind_(Kind::Vec2), v3_(v) {}
  FormatArg(Vector3 v) : kind_(Kind::Vec3), v3_(v) {}

  /// The argument's text with its item's format (empty: the default text form).
  [[nodiscard]] std::string ToText(std::string_view format, const NumberCulture& culture) const;

 private:
  Kind kind_;
  int64_t i_ = 0;
  float f_ = 0;
  double d_ = 0;
  std::string_view text_;
  Vector3 v3_;
};

/// Composite format: "{0}%", " This is the value {0}", "{0:0.00}", "{1,5}" (right-aligned in 5), "{0,-5}";
/// "{{" and "}}" write braces. Bools read "True"/"False", floats default to the general form.
/// A malformed item or an index beyond the arguments is copied as written, so the mistake shows on screen.
[[nodiscard]] std::string FormatWith(const NumberCulture& culture, std::string_view format,
                                     std::initializer_list<FormatArg> args);
template <typename... Args>
[[nodiscard]] std::string Format(std::string_view format, const Args&... args) {
  return FormatWith(CurrentCulture(), format, {FormatArg(args)...});
}

/// Reading numbers in a culture: spaces around the text allowed, a leading sign, group separators only
/// between correct groups of three ("1,234.5" but not "1,5"), an exponent for floats; anything else, an
/// empty text or a value out of range gives nullopt.
[[nodiscard]] std::optional<double> ParseDouble(std::string_view text, const NumberCulture& culture = CurrentCulture());
[[nodiscard]] std::optional<float> ParseFloat(std::string_view text, const NumberCulture& culture = CurrentCulture());
/// Decimal digits only (no groups, no point), 32-bit range.
[[nodiscard]] std::optional<int> ParseInt(std::string_view text, const NumberCulture& culture = CurrentCulture());

}  // namespace engine
