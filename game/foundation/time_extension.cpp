// Splitting seconds into h, m, s and the text forms of the result.
#include "game/foundation/time_extension.h"

#include <cmath>

#include "engine/core/date_time.h"
#include "engine/core/format.h"
#include "game/foundation/t_math_extension.h"

namespace game {

// For 3725.5, t is 3725: 62 whole minutes with 5 s over, then 2 minutes past the hour, and 1 hour;
// the fraction goes back onto the seconds, giving {1, 2, 5.5}.
TimeExtension::HMS_Time TimeExtension::SecondToHMS(float seconds) {
  const int t = static_cast<int>(std::floor(seconds));
  int secondsInMinute = 0, minutes = 0, ignored = 0;
  const int totalMinutes = TMathExtension::EuclidianDivision(t, 60, secondsInMinute);
  TMathExtension::EuclidianDivision(totalMinutes, 60, minutes);
  const int hours = TMathExtension::EuclidianDivision(t, 3600, ignored);
  return {hours, minutes, (seconds - float(t)) + float(secondsInMinute)};
}

// Hours and minutes are summed as integers before the float step: {1, 2, 5.5} gives 3720 + 5.5.
float TimeExtension::HMSToSecond(HMS_Time hms) { return float((hms.h * 60 + hms.m) * 60) + hms.s; }

std::string TimeExtension::HMS_Time::ToCustomString(std::string_view format) const {
  constexpr int64_t kDayMs = 24 * 3600 * 1000;
  // Rounds to whole milliseconds before splitting, so 59.9996 s carries into the next minute.
  const int64_t ms = (int64_t(h) * 3600 + int64_t(m) * 60) * 1000 + std::llround(double(s) * 1000.0);
  // Wraps into one day, negatives included: 25 h becomes 01:00, and -1 s becomes 23:59:59.
  const int64_t ofDay = (ms % kDayMs + kDayMs) % kDayMs;
  engine::DateTime t = engine::Now();  // today's date at that time of day
  t.hour = int(ofDay / 3600000);
  t.minute = int(ofDay / 60000 % 60);
  t.second = int(ofDay / 1000 % 60);
  t.millisecond = int(ofDay % 1000);
  // Clears what Now() left there, so no part of the present moment stays in t.
  t.extraTicks = 0;
  return engine::FormatDateTime(t, format);
}

std::string TimeExtension::HMS_Time::ToCustomString(bool displayHoursZeroes, bool displayMinuteZeroes,
                                                    bool displaySecondZeroes) const {
  const std::string hours = (h == 0 && !displayHoursZeroes) ? std::string() : engine::FormatNumber(h, "00");
  std::string minutes;
  if (m != 0)
    minutes = engine::FormatNumber(m, "00");
  else if (h == 0)
    minutes = displayMinuteZeroes ? "00" : "";
  else
    minutes = "00";  // hours shown with no minutes would read "01 :  : 03"
  // The flag only picks the number format; seconds appear in every result.
  const std::string secs = displaySecondZeroes ? engine::FormatNumber(s, "00") : engine::FormatNumber(s, "G");
  if (hours.empty()) return minutes.empty() ? secs : minutes + " : " + secs;
  return hours + " : " + minutes + " : " + secs;
}

std::string TimeExtension::HMS_Time::ToCustomStringWithoutSpaces(bool displayHoursZeroes, bool displayMinuteZeroes,
                                                                 bool displaySecondZeroes) const {
  std::string text = ToCustomString(displayHoursZeroes, displayMinuteZeroes, displaySecondZeroes);
  // Removes every space, so "01 : 02 : 03" becomes "01:02:03".
  std::erase(text, ' ');
  return text;
}

}  // namespace game
