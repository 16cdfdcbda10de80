// Number, composite and date formatting, and culture-aware parsing.
#include "engine/core/format.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks turning numbers, vectors and dates into text and reading them back, mostly by comparing
// exact strings. Cultures reach the formatter in two ways: as an argument to a single call, or as
// the current culture that calls without that argument pick up. The current culture is shared
// state, so the tests that change it use a fixture that puts the invariant one back. Parsers and
// FromTicks answer bad input with nullopt, while Format leaves a bad item in its output. Date
// tests pair each conversion with its inverse.
const NumberCulture kComma{",", "."};

class CultureTest : public ::testing::Test {
 protected:
  // Runs after a failed test too, so a comma culture cannot leak into later tests that expect a
  // point.
  void TearDown() override { SetCurrentCulture(NumberCulture::Invariant()); }
};

TEST(FormatNumber, CustomAndStandardTable) {
  // Each row goes through the double overload with the invariant culture. An optional # drops
  // zeros that 0 would print: 0.5 under #.## gives .5 and 0 under # gives nothing. Sections split
  // by semicolons serve positive, negative and zero. The zero section is also chosen after
  // rounding, so 0.001 under 0;(0);zero prints zero.
  const struct { double value; const char* format; const char* expected; } cases[] = {
      {5, "0", "5"},
      {75.6, "0", "76"},
      {2.5, "0", "3"},           // text rounding is half away from zero
      {-2.5, "0", "-3"},
      {0.5, "0", "1"},
      {1.005, "0.00", "1.01"},   // taken to 15 digits first
      {2.675, "0.00", "2.68"},
      {1.5, "0.00", "1.50"},
      {-0.004, "0.00", "0.00"},  // rounds to zero: no minus sign
      {-12.345, "0.00", "-12.35"},
      {5, "00#", "005"},
      {42, "00#", "042"},
      {1234, "00#", "1234"},
      {1, "0000", "0001"},
      {42, "0000", "0042"},
      {12345, "0000", "12345"},
      {3, "00", "03"},
      {1234567, "#,0", "1,234,567"},
      {-1234.5, "#,##0.0", "-1,234.5"},
      {999, "#,0", "999"},
      {0, "#", ""},
      {0.5, "#.##", ".5"},
      {12.3, "#.##", "12.3"},
      {1234567, "0,,", "1"},     // each comma before the point divides by 1000
      {0.256, "0%", "26%"},
      {5, "Level_0000", "Level_0005"},
      {5, "'#'0", "#5"},
      {5, "\\#0", "#5"},
      {-5, "0;(0)", "(5)"},
      {0, "0;(0);zero", "zero"},
      {0.001, "0;(0);zero", "zero"},
      {3.14159, "F2", "3.14"},
      {3.145, "F2", "3.15"},
      {3, "F", "3.00"},
      {-0.5, "F0", "-1"},
      {1234567.891, "N2", "1,234,567.89"},
      {1234.5, "N0", "1,235"},
      {7, "D3", "007"},
      {-7, "D3", "-007"},
      {0.1, "", "0.1"},
      {1e20, "", "1E+20"},
      {0.00001, "", "1E-05"},
      {123.456, "G4", "123.5"},
  };
  // Value and format are added to the failure text because all rows share this one line.
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value, c.format), c.expected) << c.value << " '" << c.format << "'";
}

TEST(FormatNumber, TypesKeepTheirPrecision) {
  EXPECT_EQ(FormatNumber(0.1f, ""), "0.1");  // a float reads as 7 digits, not 0.100000001490116
  EXPECT_EQ(FormatNumber(1.0f / 3.0f, ""), "0.3333333");
  EXPECT_EQ(FormatNumber(1e7f, ""), "1E+07");
  EXPECT_EQ(FormatNumber(75.6f, "0"), "76");
  // The lowest int64_t is written as a subtraction because its positive digits alone do not fit
  // the type. It has no positive counterpart, so negating it to print the digits would overflow.
  EXPECT_EQ(FormatNumber(int64_t{-9223372036854775807 - 1}, ""), "-9223372036854775808");
  EXPECT_EQ(FormatNumber(123456789, "N0"), "123,456,789");
  EXPECT_EQ(FormatNumber(7, "00#"), "007");
  // Infinity and NaN have no digits to lay out, so the pattern is ignored and a word comes back.
  EXPECT_EQ(FormatNumber(1.0 / 0.0, "0"), "Infinity");
  EXPECT_EQ(FormatNumber(std::nan(""), "0.00"), "NaN");
}

TEST_F(CultureTest, CommaDecimalCultureFormatsAndParses) {
  // The explicit culture applies to this call alone; the current one is still invariant here. The
  // comma in the pattern is a fixed symbol for grouping and the output takes the culture's own
  // point.
  EXPECT_EQ(FormatNumber(1234.5, "#,0.00", kComma), "1.234,50");
  SetCurrentCulture(kComma);
  EXPECT_EQ(FormatNumber(1.25f, "0.00"), "1,25");
  // Only the decimals follow the culture. The separator between components stays a comma and a
  // space, so both kinds of comma appear in one result.
  EXPECT_EQ(FormatVector(Vector2{1, 2}), "(1,00, 2,00)");
  EXPECT_EQ(Format("{0}", 0.5f), "0,5");
  EXPECT_EQ(ParseFloat("1,5"), 1.5f);
  EXPECT_EQ(ParseFloat("1.234,5"), 1234.5f);
  EXPECT_EQ(ParseFloat("1.5"), std::nullopt);  // "1.5" is a bad grouping here, not 15
  SetCurrentCulture(NumberCulture::Invariant());
  EXPECT_EQ(ParseFloat("1,5"), std::nullopt);
  EXPECT_EQ(ParseFloat("1,234.5"), 1234.5f);
  // An explicit culture wins over the current one, which rejected the same text two lines earlier.
  EXPECT_EQ(ParseFloat("1,5", kComma), 1.5f);
}

TEST(Parse, AcceptsNumbersAndRejectsGarbage) {
  EXPECT_EQ(ParseFloat("  -2.5  "), -2.5f);
  EXPECT_EQ(ParseFloat("+.5"), 0.5f);
  EXPECT_EQ(ParseFloat("5."), 5.0f);
  EXPECT_EQ(ParseFloat("1e3"), 1000.0f);
  EXPECT_EQ(ParseDouble("2.5E-1"), 0.25);
  // The less obvious rejects: 1e40 is beyond the float range, 1e and 1e+ have an exponent without
  // digits, and 1,23 has a group of two digits.
  for (const char* bad : {"", "  ", "abc", "1.5x", "1..5", "-", ".", "1e", "1e+", "1 2", "0x10", "1e40", "1,23"})
    EXPECT_EQ(ParseFloat(bad), std::nullopt) << bad;
  EXPECT_EQ(ParseInt(" 42 "), 42);
  EXPECT_EQ(ParseInt("-2147483648"), INT32_MIN);
  // Integers are stricter than floats: no decimal point even for a whole value and no group
  // separators. 2147483648 is one more than INT32_MAX.
  for (const char* bad : {"", "4.0", "2147483648", "1,000", "12a", "+", "--1"})
    EXPECT_EQ(ParseInt(bad), std::nullopt) << bad;
}

TEST(Format, CompositeItemsAndEscapes) {
  EXPECT_EQ(Format("{0}%", 76), "76%");
  EXPECT_EQ(Format(" This is the value {0}", 3), " This is the value 3");
  EXPECT_EQ(Format("{0:0.00} and {1}", 1.5, std::string("text")), "1.50 and text");
  EXPECT_EQ(Format("{1}{0}{1}", "a", "b"), "bab");
  // Read from the left: a doubled brace gives a literal one, {0} gives 5, and the closing pair
  // gives the last brace.
  EXPECT_EQ(Format("{{{0}}}", 5), "{5}");
  // The number after the comma is a minimum width. Positive pads on the left, negative on the
  // right.
  EXPECT_EQ(Format("[{0,4}|{0,-4}]", 7), "[   7|7   ]");
  // A vector passes its item format on to each component, so F1 gives one decimal in place of the
  // default two.
  EXPECT_EQ(Format("{0} {1:F1}", Vector2{1, 2}, Vector3{1, 2, 3}), "(1.00, 2.00) (1.0, 2.0, 3.0)");
  EXPECT_EQ(Format("{0} {1}", true, 2.5f), "True 2.5");
  EXPECT_EQ(Format("{0:00#}", 9), "009");
  // Mistakes stay visible instead of vanishing.
  EXPECT_EQ(Format("{1}", 5), "{1}");
  EXPECT_EQ(Format("{x} {0", 5), "{x} {0");
}

TEST(FormatVector, TwoDecimals) {
  EXPECT_EQ(FormatVector(Vector2{1, 2}), "(1.00, 2.00)");
  EXPECT_EQ(FormatVector(Vector3{1, -2.345f, 3}), "(1.00, -2.35, 3.00)");
}

TEST(DateTime, StampRoundTripAndRejects) {
  const DateTime t{2021, 3, 7, 18, 42, 5};
  const std::string stamp = FormatDateTime(t, kDateStampPattern);
  EXPECT_EQ(stamp, "2021_03_07_18_42_05");
  EXPECT_EQ(ParseDateTimeExact(stamp, kDateStampPattern), t);
  // The stamp must match to the character: wrong digit counts, a leading space, other separators
  // and a sign in a digit's place all fail. Well-formed text fails too when the date does not
  // exist, such as 29 February 2021 or hour 24.
  for (const char* bad : {"2021_03_07_18_42_5", "2021_03_07_18_42_055", " 2021_03_07_18_42_05", "2021-03-07_18_42_05",
                          "2021_02_29_00_00_00", "2021_13_01_00_00_00", "2021_00_10_00_00_00", "2021_01_01_24_00_00",
                          "2021_01_01_00_60_00", "0000_01_01_00_00_00", "2021_+1_01_00_00_00", ""})
    EXPECT_EQ(ParseDateTimeExact(bad, kDateStampPattern), std::nullopt) << bad;
  EXPECT_TRUE(ParseDateTimeExact("2020_02_29_23_59_59", kDateStampPattern).has_value());  // leap day
}

TEST(DateTime, PatternsAndTicks) {
  const DateTime t{2024, 1, 2, 0, 1, 5, 42};
  // Lower-case hh is the 12-hour clock, where the hour after midnight reads 12; HH keeps 00.
  EXPECT_EQ(FormatDateTime(t, "hh:mm:ss"), "12:01:05");
  EXPECT_EQ(FormatDateTime(t, "HH:mm:ss.fff"), "00:01:05.042");
  // Single letters print without padding. The quotes and the backslash make the letters they cover
  // literal, so the last h is not read as an hour.
  EXPECT_EQ(FormatDateTime(t, "d/M/yy 'at' H\\h"), "2/1/24 at 0h");
  EXPECT_EQ(DateTime{}.Ticks(), 0);
  // Ticks count from 1 January of year 1, ten million to a second. The 719162 days up to 1970
  // times 864000000000 ticks a day give this number.
  EXPECT_EQ((DateTime{1970, 1, 1}.Ticks()), 621355968000000000);
  EXPECT_EQ((DateTime{2000, 1, 1}.Ticks()), 630822816000000000);
  // Each field is at its maximum, so a carry or a lost digit in either direction would show.
  const DateTime precise{2023, 12, 31, 23, 59, 59, 999, 9999};
  EXPECT_EQ(DateTime::FromTicks(precise.Ticks()), precise);
  EXPECT_EQ(DateTime::FromTicks(-1), std::nullopt);
  // One tick past the last moment of year 9999 is out of range, just as one tick before zero is.
  EXPECT_EQ(DateTime::FromTicks(DateTime{9999, 12, 31, 23, 59, 59, 999, 9999}.Ticks() + 1), std::nullopt);
  const DateTime now = Now(), utc = UtcNow();
  EXPECT_TRUE(now.IsValid());
  EXPECT_EQ(now.kind, DateTimeKind::Local);
  EXPECT_EQ(utc.kind, DateTimeKind::Utc);
  EXPECT_LT(std::llabs(now.Ticks() - utc.Ticks()), 15 * 3600 * 10'000'000LL);  // within any time zone
}

}  // namespace
}  // namespace engine
