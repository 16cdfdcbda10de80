// Civil date and time with the tick count the save files store, plus date patterns and date stamps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind : uint8_t { Unspecified, Utc, Local };

/// A civil date and time (proleptic Gregorian, years 1 to 9999), as the save files store it.
struct DateTime {
  int year = 1, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int extraTicks = 0;  // 100 ns units beyond the millisecond, 0..9999, so ticks round-trip exactly
  DateTimeKind kind = DateTimeKind::Unspecified;

  [[nodiscard]] bool IsValid() const;
  /// 100 ns units since 0001-01-01 00:00; only meaningful when IsValid().
  [[nodiscard]] int64_t Ticks() const;
  /// nullopt for ticks outside 0001-01-01 .. 9999-12-31.
  [[nodiscard]] static std::optional<DateTime> FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  [[nodiscard]] static int DaysInMonth(int year, int month);
  bool operator==(const DateTime&) const = default;
};

[[nodiscard]] DateTime Now();
[[nodiscard]] DateTime UtcNow();

inline constexpr std::string_view kDateStampPattern = "yyyy_MM_dd_HH_mm_ss";

/// Pattern letters: yyyy (yy, y) year, MM (M) month, dd (d) day, HH (H) 24-hour, hh (h) 12-hour (0 is 12),
/// mm (m) minutes, ss (s) seconds, f..fffffff fractions of the second; '\x' and quoted text are literal,
/// every other character is copied (month and day names are not supported).
[[nodiscard]] std::string FormatDateTime(const DateTime& t, std::string_view pattern);
/// Reads text of exactly the pattern's shape: fixed-width numeric fields (yyyy MM dd HH mm ss fff) and
/// literal characters, nothing more, nothing less; an impossible date gives nullopt.
[[nodiscard]] std::optional<DateTime> ParseDateTimeExact(std::string_view text, std::string_view pattern);

}  // namespace engine
