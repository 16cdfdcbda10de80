// Civil dates: tick counts, the clock, and pattern writing and exact reading.
#include "engine/core/date_time.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace engine {
namespace {

// Dates are turned into day numbers and then into 100 ns ticks, and back again by division and
// remainders. The calendar arithmetic counts days from 1970-01-01, and kDaysBeforeYearOne shifts
// that to the tick origin in year 1. The two clock readers fill the same struct, one through ticks
// and the other through the C library's local time. Writing and reading text both walk the pattern
// in runs of one repeated character, so the length of a run decides the width of a field.
constexpr int64_t kTicksPerMillisecond = 10'000;
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = kTicksPerSecond * 86'400;
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
// This is 719162 days of 864,000,000,000 ticks, the span from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil calendar algorithms).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March so that the leap day falls at the end; January and February
  // therefore belong to the year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // With March as month 0, (153 * month + 2) / 5 gives the days before that month: 0 for March, 31
  // for April, 61 for May.
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil, using the same March-based years and 400-year eras of 146097 days.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections take out the leap days so that dividing by 365 stays within 0 to 399. The last
  // day of an era, 146096, becomes 145999 and gives year 399 rather than 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// The value is -719162, so subtracting it makes 0001-01-01 day zero.
const int64_t kDaysBeforeYearOne = DaysFromCivil(1, 1, 1);

// Width is a minimum: a longer number is written whole, so year 2024 at width 3 gives 2024.
void AppendPadded(std::string& out, int64_t value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

// Needs i inside the text; the result is at least 1, which keeps the pattern loops moving forward.
size_t RunLength(std::string_view s, size_t i) {
  size_t n = 1;
  while (i + n < s.size() && s[i + n] == s[i]) ++n;
  return n;
}

}  // namespace

int DateTime::DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

bool DateTime::IsValid() const {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
         hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 && millisecond >= 0 &&
         millisecond < 1000 && extraTicks >= 0 && extraTicks < kTicksPerMillisecond;
}

// The kind does not enter the count, so a UTC and a local value with equal fields give equal
// ticks. 0001-01-02 00:00:01 gives 864,000,000,000 + 10,000,000.
int64_t DateTime::Ticks() const {
  const int64_t days = DaysFromCivil(year, month, day) - kDaysBeforeYearOne;
  const int64_t seconds = hour * 3600 + minute * 60 + second;
  return days * kTicksPerDay + seconds * kTicksPerSecond + millisecond * kTicksPerMillisecond + extraTicks;
}

std::optional<DateTime> DateTime::FromTicks(int64_t ticks, DateTimeKind kind) {
  // Refusing negative ticks here also lets the divisions and remainders below split the count
  // without rounding toward zero from the wrong side.
  if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
  DateTime t;
  CivilFromDays(ticks / kTicksPerDay + kDaysBeforeYearOne, t.year, t.month, t.day);
  int64_t rest = ticks % kTicksPerDay;
  t.hour = static_cast<int>(rest / (3600 * kTicksPerSecond));
  rest %= 3600 * kTicksPerSecond;
  t.minute = static_cast<int>(rest / (60 * kTicksPerSecond));
  rest %= 60 * kTicksPerSecond;
  t.second = static_cast<int>(rest / kTicksPerSecond);
  rest %= kTicksPerSecond;
  t.millisecond = static_cast<int>(rest / kTicksPerMillisecond);
  t.extraTicks = static_cast<int>(rest % kTicksPerMillisecond);
  t.kind = kind;
  return t;
}

DateTime UtcNow() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
  return DateTime::FromTicks(kUnixEpochTicks + ticks, DateTimeKind::Utc).value_or(DateTime{});
}

DateTime Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The fraction comes from the same clock reading as the whole seconds; a second reading could
  // fall in the next second and pair the wrong parts.
  const int64_t subSecondTicks =
      (std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() / 100) % kTicksPerSecond;
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = std::min(local.tm_sec, 59);  // a leap second reads as :59
  t.millisecond = static_cast<int>(subSecondTicks / kTicksPerMillisecond);
  t.extraTicks = static_cast<int>(subSecondTicks % kTicksPerMillisecond);
  t.kind = DateTimeKind::Local;
  return t;
}

std::string FormatDateTime(const DateTime& t, std::string_view pattern) {
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    const size_t n = RunLength(pattern, i);
    // Longer runs of H, h, m and s still write two digits, so HHH gives the same text as HH.
    const int width = n >= 2 ? 2 : 1;
    switch (c) {
      case 'y':
        if (n <= 2) {
          // The century is dropped: 2005 gives 05 for yy and 5 for y.
          AppendPadded(out, t.year % 100, static_cast<int>(n));
        } else {
          AppendPadded(out, t.year, static_cast<int>(n));
        }
        break;
      case 'M':
      case 'd':
        if (n > 2) {
          out.append(pattern.substr(i, n));  // month and day names: not ours to invent
        } else {
          AppendPadded(out, c == 'M' ? t.month : t.day, width);
        }
        break;
      case 'H': AppendPadded(out, t.hour, width); break;
      case 'h': AppendPadded(out, t.hour % 12 == 0 ? 12 : t.hour % 12, width); break;
      case 'm': AppendPadded(out, t.minute, width); break;
      case 's': AppendPadded(out, t.second, width); break;
      case 'f': {
        std::string fraction;
        AppendPadded(fraction, int64_t{t.millisecond} * kTicksPerMillisecond + t.extraTicks, 7);
        // The seven digits are cut, not rounded: 123 ms and 4567 ticks make 1234567, and fff
        // writes 123.
        out.append(fraction.substr(0, std::min<size_t>(n, 7)));
        break;
      }
      case '\\':
        if (i + 1 < pattern.size()) out.push_back(pattern[i + 1]);
        // Escapes and quotes set their own next position and continue, because adding the run
        // length after the switch would land in the wrong place.
        i += 2;
        continue;
      case '\'':
      case '"': {
        const size_t close = pattern.find(c, i + 1);
        // A quote that is not closed takes the rest of the pattern as literal text.
        const size_t end = close == std::string_view::npos ? pattern.size() : close;
        out.append(pattern.substr(i + 1, end - i - 1));
        i = end + 1;
        continue;
      }
      default: out.append(pattern.substr(i, n)); break;
    }
    i += n;
  }
  return out;
}

// Fields the pattern does not name keep their defaults, such as month 1 and hour 0, and the kind
// stays Unspecified.
std::optional<DateTime> ParseDateTimeExact(std::string_view text, std::string_view pattern) {
  DateTime t;
  size_t at = 0;
  auto readNumber = [&](size_t width, int& value) {
    if (at + width > text.size()) return false;
    value = 0;
    for (size_t k = 0; k < width; ++k) {
      const char c = text[at + k];
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    at += width;
    return true;
  };
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    const size_t n = RunLength(pattern, i);
    bool ok = true;
    switch (c) {
      case 'y': ok = n == 4 && readNumber(4, t.year); break;
      case 'M': ok = n == 2 && readNumber(2, t.month); break;
      case 'd': ok = n == 2 && readNumber(2, t.day); break;
      case 'H': ok = n == 2 && readNumber(2, t.hour); break;
      case 'm': ok = n == 2 && readNumber(2, t.minute); break;
      case 's': ok = n == 2 && readNumber(2, t.second); break;
      case 'f': {
        int fraction = 0;
        ok = n <= 7 && readNumber(n, fraction);
        // Short fractions are scaled up to ticks: 123 read by fff becomes 1230000, which splits
        // into 123 ms and 0 extra ticks.
        for (size_t k = n; k < 7; ++k) fraction *= 10;
        t.millisecond = fraction / static_cast<int>(kTicksPerMillisecond);
        t.extraTicks = fraction % static_cast<int>(kTicksPerMillisecond);
        break;
      }
      case 'h':  // a 12-hour clock needs a day half we do not read
        return std::nullopt;
      default:
        // The position does not pass the end of the text, so substr cannot throw; at the end it
        // gives an empty view, which fails the match.
        if (text.substr(at, n) != pattern.substr(i, n)) return std::nullopt;
        at += n;
        break;
    }
    if (!ok) return std::nullopt;
    i += n;
  }
  // Digits alone do not make a date: 2023-02-30 reads well field by field and is refused here.
  if (at != text.size() || !t.IsValid()) return std::nullopt;
  return t;
}

}  // namespace engine
