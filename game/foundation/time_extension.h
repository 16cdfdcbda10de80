// Seconds to hours, minutes and seconds and back, and their text for the chronometer display.
#pragma once

#include <string>
#include <string_view>

namespace game {

class TimeExtension {
 public:
  struct HMS_Time {
    int h = 0;
    int m = 0;
    float s = 0;

    HMS_Time() = default;
    HMS_Time(int h_, int m_, float s_) : h(h_), m(m_), s(s_) {}

    /// The time of day h:m:s written with a date pattern: hh (12-hour, 0 is 12), HH, mm, ss, fff.
    /// Hours past a day wrap round, as a time of day does.
    [[nodiscard]] std::string ToCustomString(std::string_view format) const;
    [[nodiscard]] std::string ToCustomString(bool displayHoursZeroes, bool displayMinuteZeroes, bool displaySecondZeroes) const;
    [[nodiscard]] std::string ToCustomStringWithoutSpaces(bool displayHoursZeroes, bool displayMinuteZeroes,
                                                          bool displaySecondZeroes) const;
  };

  [[nodiscard]] static HMS_Time SecondToHMS(float seconds);
  [[nodiscard]] static float HMSToSecond(HMS_Time hms);
};

}  // namespace game
