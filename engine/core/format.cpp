// Number and composite formatting, and number parsing, in a number culture.
#include "engine/core/format.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// Numbers are written by first turning them into a sign, decimal digits and an exponent, so that
// rounding, scaling and grouping work on text digits instead of binary fractions. A format is
// tried as a standard letter form first, and otherwise treated as a custom picture that is split
// into sections, measured, rounded and written. Composite text finds its items in braces and sends
// their arguments through the same path. Parsing goes the other way, rewriting culture text into
// the plain form from_chars accepts. The shared culture is guarded by the mutex and handed out by
// copy.
std::mutex g_cultureMutex;
NumberCulture g_culture;

// A number as decimal digits: value = 0.d1d2d3... x 10^exponent. No leading or trailing zeros in
// `digits`; empty digits mean zero.
struct Decimal {
  // May stay true when the digits are empty, after a negative zero or a small negative rounded
  // away, so code that writes a sign checks the digits too.
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

void TrimTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  // Zero has one form, with exponent 0; a leftover exponent would make IntegerDigits pad out a run
  // of zeros.
  if (d.digits.empty()) d.exponent = 0;
}

// Needs a finite value, which the callers ensure through NonFinite. Rounding to the given digits
// hides binary noise: 0.1 + 0.2 at 15 digits leaves the single digit 3 with exponent 0.
Decimal FromFloating(double v, int significantDigits) {
  Decimal d;
  d.negative = std::signbit(v);
  if (v == 0) return d;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", significantDigits - 1, std::fabs(v));
  // "d.ddddde+XX"
  std::string_view text(buf);
  const size_t e = text.find('e');
  for (char c : text.substr(0, e))
    if (c != '.') d.digits.push_back(c);
  int exp10 = 0;
  // from_chars does not accept a leading plus, so the sign is stepped over when it is one and kept
  // when it is a minus.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exp10);
  // The printed form has one digit before the point and this one has none, hence the extra one:
  // 1234.5 prints as 1.2345e+03 and gets exponent 4.
  d.exponent = exp10 + 1;
  TrimTrailingZeros(d);
  return d;
}

Decimal FromInteger(int64_t v) {
  Decimal d;
  d.negative = v < 0;
  // Negating in unsigned arithmetic gives the right magnitude even for the lowest int64_t, whose
  // positive value does not fit the signed type.
  uint64_t magnitude = v < 0 ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  d.digits = std::to_string(magnitude);
  // Taken before the zeros are trimmed, since it must count them: 1200 becomes digits 12 with
  // exponent 4.
  d.exponent = static_cast<int>(d.digits.size());
  if (magnitude == 0) d.digits.clear();
  TrimTrailingZeros(d);
  return d;
}

// Keeps `count` leading digits, rounding half away from zero on the dropped ones.
void KeepDigits(Decimal& d, int count) {
  // The rounding place lies left of at least one zero, so the value is under half a unit: 0.004 to
  // one decimal has count -1 and becomes zero. A count of 0 can still round up, as 0.06 to one
  // decimal does, giving 0.1.
  if (count < 0) {
    d.digits.clear();
    TrimTrailingZeros(d);
    return;
  }
  if (static_cast<size_t>(count) >= d.digits.size()) return;
  const bool roundUp = d.digits[count] >= '5';
  d.digits.resize(count);
  if (roundUp) {
    int i = count - 1;
    // The carry runs left over nines. When it passes the first digit, a 1 goes in front and the
    // exponent grows: 0.999 to two decimals becomes 1.
    for (; i >= 0 && d.digits[i] == '9'; --i) d.digits[i] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  TrimTrailingZeros(d);
}

// The exponent is the number of integer digits, so adding the decimals gives how many leading
// digits to keep. 12.345 to two decimals keeps four and becomes 12.35.
void RoundToDecimals(Decimal& d, int decimals) { KeepDigits(d, d.exponent + decimals); }

// Trimmed zeros are put back, so digits 12 with exponent 4 give 1200. A value below 1 gives an
// empty string, and the callers decide whether to show a 0.
std::string IntegerDigits(const Decimal& d) {
  if (d.exponent <= 0) return {};
  std::string out = d.digits.substr(0, std::min<size_t>(d.digits.size(), d.exponent));
  out.append(d.exponent - out.size(), '0');
  return out;
}

// A negative exponent stands for zeros right after the point: 0.05 is digit 5 with exponent -1 and
// gives 05.
std::string FractionDigits(const Decimal& d) {
  if (d.digits.empty()) return {};
  if (d.exponent < 0) return std::string(-d.exponent, '0') + d.digits;
  return static_cast<size_t>(d.exponent) < d.digits.size() ? d.digits.substr(d.exponent) : std::string{};
}

void AppendGrouped(std::string& out, const std::string& intDigits, const NumberCulture& culture) {
  const size_t n = intDigits.size();
  for (size_t i = 0; i < n; ++i) {
    out.push_back(intDigits[i]);
    const size_t position = n - 1 - i;  // digits still to come
    if (position > 0 && position % 3 == 0) out += culture.groupSeparator;
  }
}

// ---- standard formats ("F2", "N0", "D3", "G") ----

struct StandardFormat {
  char letter;
  int precision;  // -1 when not given
};

// Returning nullopt hands the format to the custom writer. At most two precision digits fit, so 99
// is the highest, and an empty format means G.
std::optional<StandardFormat> ParseStandard(std::string_view format) {
  if (format.empty()) return StandardFormat{'G', -1};
  if (format.size() > 3) return std::nullopt;
  const char letter = static_cast<char>(format[0] & ~0x20);  // upper case
  if (letter != 'F' && letter != 'N' && letter != 'D' && letter != 'G') return std::nullopt;
  int precision = -1;
  if (format.size() > 1) {
    precision = 0;
    for (char c : format.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      precision = precision * 10 + (c - '0');
    }
  }
  return StandardFormat{letter, precision};
}

std::string FormatGeneral(Decimal d, int significantDigits, const NumberCulture& culture) {
  if (significantDigits > 0) KeepDigits(d, significantDigits);
  if (d.digits.empty()) return "0";
  std::string out = d.negative ? "-" : "";
  const int sciExponent = d.exponent - 1;
  const int fixedLimit = significantDigits > 0 ? significantDigits : INT_MAX;  // integers never go scientific
  // Values from 0.0001 up to the digit limit are written plainly. At 7 digits, 0.00001 becomes
  // 1E-05 and 10000000 becomes 1E+07.
  if (sciExponent > -5 && sciExponent < fixedLimit) {
    const std::string intDigits = IntegerDigits(d), fraction = FractionDigits(d);
    out += intDigits.empty() ? "0" : intDigits;
    if (!fraction.empty()) out += culture.decimalSeparator + fraction;
    return out;
  }
  out.push_back(d.digits[0]);
  if (d.digits.size() > 1) out += culture.decimalSeparator + d.digits.substr(1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "E%c%02d", sciExponent < 0 ? '-' : '+', std::abs(sciExponent));
  return out + exp;
}

std::string FormatStandard(Decimal d, StandardFormat f, int defaultDigits, const NumberCulture& culture) {
  // A precision of 0 counts as not given, and a float cannot ask for more digits than its type's
  // default.
  if (f.letter == 'G') {
    // Integers (defaultDigits 0) keep every digit; floats keep their type's precision.
    const int digits = f.precision > 0 ? (defaultDigits > 0 ? std::min(f.precision, defaultDigits) : f.precision)
                                       : defaultDigits;
    return FormatGeneral(std::move(d), digits, culture);
  }
  const int decimals = f.letter == 'D' ? 0 : (f.precision < 0 ? 2 : f.precision);
  RoundToDecimals(d, decimals);
  // The sign is decided after rounding, so -0.001 with F2 gives 0.00 without a minus.
  std::string out = d.negative && !d.digits.empty() ? "-" : "";
  std::string intDigits = IntegerDigits(d);
  // For D the precision is a minimum width: 7 with D3 gives 007. The other letters need one digit,
  // so 0.5 does not start with the point.
  const size_t minDigits = f.letter == 'D' ? static_cast<size_t>(std::max(f.precision, 1)) : 1;
  if (intDigits.size() < minDigits) intDigits.insert(0, minDigits - intDigits.size(), '0');
  if (f.letter == 'N') {
    AppendGrouped(out, intDigits, culture);
  } else {
    out += intDigits;
  }
  if (decimals > 0) {
    std::string fraction = FractionDigits(d);
    // Rounding has left at most this many fraction digits, so the unsigned subtraction cannot
    // wrap.
    fraction.append(decimals - fraction.size(), '0');
    out += culture.decimalSeparator + fraction;
  }
  return out;
}

// ---- custom formats ("0.00", "00#", "#,0", "pos;neg;zero") ----

std::vector<std::string_view> SplitSections(std::string_view format) {
  // The sections are views into the format, so they are valid while its text is. Semicolons that
  // are quoted or escaped do not split.
  std::vector<std::string_view> sections;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\\') {
      ++i;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  // The last piece is added even when empty, so there is at least one section to index.
  sections.push_back(format.substr(start));
  return sections;
}

// Facts about a whole section, gathered before writing because rounding, padding and scaling must
// be known when the first digit goes out.
struct SectionShape {
  int intPlaceholders = 0;
  int minIntDigits = 0;
  int fracPlaceholders = 0;
  int minFracDigits = 0;
  bool hasPoint = false;
  bool grouping = false;
  int scaleCommas = 0;
  int percents = 0;
};

SectionShape MeasureSection(std::string_view s) {
  SectionShape shape;
  int firstIntZero = -1;
  int pendingCommas = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\\') {
      ++i;
    } else if (c == '\'' || c == '"') {
      const size_t close = s.find(c, i + 1);
      // Quoted text is skipped just as WriteSection skips it; if the two disagreed, the
      // placeholder counts would not match the digits written.
      i = close == std::string_view::npos ? s.size() : close;
    } else if (c == '0' || c == '#') {
      if (shape.hasPoint) {
        ++shape.fracPlaceholders;
        // The rightmost 0 sets the minimum, so 0.0#0 asks for three decimals.
        if (c == '0') shape.minFracDigits = shape.fracPlaceholders;
      } else {
        // A comma means grouping once another integer placeholder follows it. Commas still pending
        // at the point or the end divide by a thousand apiece, so 12345 with the format 0, gives
        // 12.
        if (pendingCommas > 0) shape.grouping = true;
        pendingCommas = 0;
        if (c == '0' && firstIntZero < 0) firstIntZero = shape.intPlaceholders;
        ++shape.intPlaceholders;
      }
    } else if (c == ',' && !shape.hasPoint && shape.intPlaceholders > 0) {
      ++pendingCommas;
    } else if (c == '.' && !shape.hasPoint) {
      shape.hasPoint = true;
      shape.scaleCommas = pendingCommas;
      pendingCommas = 0;
    } else if (c == '%') {
      ++shape.percents;
    }
  }
  if (!shape.hasPoint) shape.scaleCommas = pendingCommas;
  // Placeholders from the first 0 onward must be filled, even those written as #: the format #0#
  // needs two digits.
  if (firstIntZero >= 0) shape.minIntDigits = shape.intPlaceholders - firstIntZero;
  return shape;
}

Decimal Prepared(Decimal d, const SectionShape& shape) {
  // Scaling moves the exponent and leaves the digits alone: 0.25 with 0% goes from exponent 0 to 2
  // and reads 25. Zero is skipped to keep its exponent at 0.
  if (!d.digits.empty()) d.exponent += 2 * shape.percents - 3 * shape.scaleCommas;
  RoundToDecimals(d, shape.fracPlaceholders);
  return d;
}

// Expects a number already scaled and rounded by Prepared with this same shape, since digits
// beyond the fraction placeholders would be dropped without rounding.
std::string WriteSection(std::string_view s, const SectionShape& shape, const Decimal& d, bool writeSign,
                         const NumberCulture& culture) {
  std::string intDigits = IntegerDigits(d);
  if (intDigits.size() < static_cast<size_t>(shape.minIntDigits))
    intDigits.insert(0, shape.minIntDigits - intDigits.size(), '0');
  std::string fraction = FractionDigits(d);
  if (fraction.size() < static_cast<size_t>(shape.minFracDigits)) fraction.append(shape.minFracDigits - fraction.size(), '0');

  std::string out = writeSign ? "-" : "";
  const int length = static_cast<int>(intDigits.size());
  auto emitDigit = [&](int index) {
    out.push_back(intDigits[index]);
    const int position = length - 1 - index;
    if (shape.grouping && position > 0 && position % 3 == 0) out += culture.groupSeparator;
  };
  int intSeen = 0, fracSeen = 0;
  bool pastPoint = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\\') {
      if (i + 1 < s.size()) out.push_back(s[++i]);
    } else if (c == '\'' || c == '"') {
      const size_t close = s.find(c, i + 1);
      const size_t end = close == std::string_view::npos ? s.size() : close;
      out.append(s.substr(i + 1, end - i - 1));
      i = end;
    } else if ((c == '0' || c == '#') && !pastPoint) {
      // The first placeholder also writes every digit the format has no room for.
      const int position = shape.intPlaceholders - 1 - intSeen;
      if (intSeen == 0) {
        // For 1234 with the format 00, the first placeholder writes 123 and the second writes 4.
        // When there are fewer digits than placeholders the loop does not run.
        for (int k = 0; k < length - position; ++k) emitDigit(k);
      } else if (position < length) {
        emitDigit(length - 1 - position);
      }
      ++intSeen;
    } else if (c == '0' || c == '#') {
      // Required zeros were already padded in, so running out of digits here means the placeholder
      // is a # with nothing to show.
      if (fracSeen < static_cast<int>(fraction.size())) out.push_back(fraction[fracSeen]);
      ++fracSeen;
    } else if (c == '.' && !pastPoint) {
      pastPoint = true;
      // A format such as .00 has no place for integer digits, so they go out before the point:
      // 12.5 gives 12.50.
      if (shape.intPlaceholders == 0)
        for (int k = 0; k < length; ++k) emitDigit(k);
      // With no fraction left the point is dropped too, so 3 with 0.## gives 3.
      if (!fraction.empty()) out += culture.decimalSeparator;
    } else if (c == ',' || c == '.') {
      // group, scale or a second point: written nowhere
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string FormatCustom(const Decimal& value, std::string_view format, const NumberCulture& culture) {
  const std::vector<std::string_view> sections = SplitSections(format);
  const bool isZero = value.digits.empty();
  size_t index = 0;
  // An empty section counts as not given, and the number falls back to the first one.
  if (isZero && sections.size() >= 3 && !sections[2].empty()) {
    index = 2;
  } else if (value.negative && !isZero && sections.size() >= 2 && !sections[1].empty()) {
    index = 1;
  }
  SectionShape shape = MeasureSection(sections[index]);
  Decimal d = Prepared(value, shape);
  // Rounded to zero by its own section: the zero section takes over when there is one.
  if (d.digits.empty() && index != 2 && sections.size() >= 3 && !sections[2].empty()) {
    index = 2;
    shape = MeasureSection(sections[index]);
    // Starts again from the original value, because d already carries the scaling of the section
    // being left. With 0.0;(0.0);none, -0.001 rounds to zero in the second section and is then
    // written by the third.
    d = Prepared(value, shape);
  }
  // The negative section is expected to show its own sign or brackets, so an automatic minus is
  // added for the first section alone.
  const bool writeSign = index == 0 && d.negative && !d.digits.empty();
  return WriteSection(sections[index], shape, d, writeSign, culture);
}

std::string FormatDecimal(const Decimal& d, std::string_view format, int defaultDigits, const NumberCulture& culture) {
  if (const auto standard = ParseStandard(format)) return FormatStandard(d, *standard, defaultDigits, culture);
  return FormatCustom(d, format, culture);
}

std::optional<std::string> NonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  return std::nullopt;
}

// ---- parsing ----

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Rewrites culture text as "[-]digits[.digits][e[-]digits]" for from_chars; false when it is not a number.
bool NormaliseFloatText(std::string_view text, const NumberCulture& culture, std::string& out) {
  text = Trimmed(text);
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    if (text[0] == '-') out.push_back('-');
    text.remove_prefix(1);
  }
  const std::string_view point = culture.decimalSeparator;
  // When both separators are the same text, grouping is switched off so that the separator is read
  // as the decimal point.
  const std::string_view group = culture.groupSeparator == culture.decimalSeparator ? std::string_view{}
                                                                                    : std::string_view(culture.groupSeparator);
  int digitsSeen = 0;
  int groupLength = 0;
  bool grouped = false;
  size_t i = 0;
  while (i < text.size()) {
    if (IsDigit(text[i])) {
      out.push_back(text[i++]);
      ++digitsSeen;
      ++groupLength;
    } else if (!group.empty() && text.substr(i).starts_with(group)) {
      // Groups of three only, so "1,5" is not quietly read as 15.
      if (groupLength == 0 || groupLength > 3 || (grouped && groupLength != 3)) return false;
      grouped = true;
      groupLength = 0;
      i += group.size();
    } else {
      break;
    }
  }
  // The last group needs three digits as well: 1,234 passes under a comma grouping culture, while
  // 12,34 stops here.
  if (grouped && groupLength != 3) return false;
  if (!point.empty() && text.substr(i).starts_with(point)) {
    i += point.size();
    out.push_back('.');
    while (i < text.size() && IsDigit(text[i])) {
      out.push_back(text[i++]);
      ++digitsSeen;
    }
  }
  // One side of the point may be empty, as in .5 or 5., but a lone sign or point is not a number.
  if (digitsSeen == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    out.push_back('e');
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      if (text[i] == '-') out.push_back('-');
      ++i;
    }
    if (i >= text.size() || !IsDigit(text[i])) return false;
    while (i < text.size() && IsDigit(text[i])) out.push_back(text[i++]);
  }
  return i == text.size();
}

// from_chars ignores the process locale, so the culture passed in is the one that counts. A value
// too large for the type, such as 1e999, gives nullopt instead of infinity.
template <typename T>
std::optional<T> ParseFloating(std::string_view text, const NumberCulture& culture) {
  std::string normal;
  if (!NormaliseFloatText(text, culture, normal)) return std::nullopt;
  T value{};
  const auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (ec != std::errc{} || end != normal.data() + normal.size()) return std::nullopt;
  return value;
}

}  // namespace

// Returns a copy made under the lock, so the caller's culture does not change while another thread
// sets a new one.
NumberCulture CurrentCulture() {
  std::lock_guard lock(g_cultureMutex);
  return g_culture;
}

void SetCurrentCulture(NumberCulture culture) {
  std::lock_guard lock(g_cultureMutex);
  g_culture = std::move(culture);
}

// 15 digits are what a double holds reliably; asking for more decimals than that adds zeros.
std::string FormatNumber(double value, std::string_view format, const NumberCulture& culture) {
  if (auto special = NonFinite(value)) return *special;
  return FormatDecimal(FromFloating(value, 15), format, 15, culture);
}

// 7 digits keep the widening to double out of sight: 0.1f is about 0.100000001 as a double and
// still prints as 0.1.
std::string FormatNumber(float value, std::string_view format, const NumberCulture& culture) {
  if (auto special = NonFinite(value)) return *special;
  return FormatDecimal(FromFloating(value, 7), format, 7, culture);
}

// Default digits of 0 tell the G format to keep the whole integer, without rounding or an
// exponent.
std::string FormatNumber(int64_t value, std::string_view format, const NumberCulture& culture) {
  return FormatDecimal(FromInteger(value), format, 0, culture);
}

// The parentheses and comma are fixed; the culture affects the numbers inside.
std::string FormatVector(Vector2 v, std::string_view format, const NumberCulture& culture) {
  return Concat("(", FormatNumber(v.x, format, culture), ", ", FormatNumber(v.y, format, culture), ")");
}

std::string FormatVector(Vector3 v, std::string_view format, const NumberCulture& culture) {
  return Concat("(", FormatNumber(v.x, format, culture), ", ", FormatNumber(v.y, format, culture), ", ",
                FormatNumber(v.z, format, culture), ")");
}

// Booleans and text ignore the format, and vectors without one use two decimals.
std::string FormatArg::ToText(std::string_view format, const NumberCulture& culture) const {
  switch (kind_) {
    case Kind::Int: return FormatNumber(i_, format, culture);
    case Kind::Float: return FormatNumber(f_, format, culture);
    case Kind::Double: return FormatNumber(d_, format, culture);
    case Kind::Bool: return i_ ? "True" : "False";
    case Kind::Text: return std::string(text_);
    case Kind::Vec2: return FormatVector(v3_.xy(), format.empty() ? "F2" : format, culture);
    case Kind::Vec3: return FormatVector(v3_, format.empty() ? "F2" : format, culture);
  }
  return {};
}

// Copies the format through and replaces items in braces. A malformed item or an index past the
// arguments does not fail: its brace is copied and scanning goes on from the next character.
std::string FormatWith(const NumberCulture& culture, std::string_view format, std::initializer_list<FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16);
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    // Doubled braces are checked before items, so {{0}} comes out as {0}. A single closing brace
    // is copied as it is.
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out.push_back(c);
      i += 2;
      continue;
    }
    if (c != '{') {
      out.push_back(c);
      ++i;
      continue;
    }
    // {index[,alignment][:format]}
    const size_t close = format.find('}', i);
    const std::string_view item =
        close == std::string_view::npos ? std::string_view{} : format.substr(i + 1, close - i - 1);
    // The first colon ends the index and alignment; later ones belong to the item's format.
    const size_t colon = item.find(':');
    const std::string_view head = item.substr(0, colon);
    const std::string_view itemFormat = colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1);
    const size_t comma = head.find(',');
    const std::optional<int> index = ParseInt(head.substr(0, comma), NumberCulture::Invariant());
    // Starts at 0, which means no padding, so that an empty value can mark an alignment that did
    // not parse.
    std::optional<int> alignment = 0;
    if (comma != std::string_view::npos) alignment = ParseInt(head.substr(comma + 1), NumberCulture::Invariant());
    if (close == std::string_view::npos || !index || *index < 0 || static_cast<size_t>(*index) >= args.size() ||
        !alignment || itemFormat.find('{') != std::string_view::npos) {
      out.push_back(c);  // not an item: leave it visible
      ++i;
      continue;
    }
    std::string text = args.begin()[*index].ToText(itemFormat, culture);
    const size_t width = static_cast<size_t>(std::abs(*alignment));
    if (text.size() < width) {
      // A positive alignment pads on the left and a negative one on the right: {0,5} with 42 puts
      // three spaces before it. Longer text is not cut.
      if (*alignment > 0) {
        text.insert(0, width - text.size(), ' ');
      } else {
        text.append(width - text.size(), ' ');
      }
    }
    // The scan moves on in the format, not in the inserted text, so braces inside an argument stay
    // plain text.
    out += text;
    i = close + 1;
  }
  return out;
}

std::optional<double> ParseDouble(std::string_view text, const NumberCulture& culture) {
  return ParseFloating<double>(text, culture);
}

std::optional<float> ParseFloat(std::string_view text, const NumberCulture& culture) {
  return ParseFloating<float>(text, culture);
}

// The culture is not used: group separators and decimal points are refused, so 1,000 gives
// nullopt. So does a number outside int, such as 2147483648.
std::optional<int> ParseInt(std::string_view text, const NumberCulture&) {
  text = Trimmed(text);
  std::string normal;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    // A plus is dropped because from_chars would refuse it. A second sign fails the digit check
    // below.
    if (text[0] == '-') normal.push_back('-');
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    normal.push_back(c);
  }
  int value = 0;
  const auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (ec != std::errc{} || end != normal.data() + normal.size()) return std::nullopt;
  return value;
}

}  // namespace engine
