// Text from files is repaired, never trusted: every output is valid UTF-8 and good text is untouched.
#include <gtest/gtest.h>

#include "engine/formats/utf8.h"

namespace engine {
namespace {

TEST(Utf8, SanitizeKeepsGoodTextAndReplacesEachMaximalBadSubpart) {
  const std::string r = "\xef\xbf\xbd";  // U+FFFD
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain", "plain"},
      {"Zo\xc3\xab \xf0\x9f\x8d\x84", "Zo\xc3\xab \xf0\x9f\x8d\x84"},
      {"\xc0\xaf", r + r},                 // overlong lead bytes are never valid
      {"\xed\xa0\x80", r + r + r},         // a surrogate: the second byte is out of range
      {"\xe2\x82", r},                     // truncated three-byte sequence: one replacement
      {"a\xf0\x9f\x8dz", "a" + r + "z"},   // truncated four-byte sequence inside text
      {"\xff\xfe", r + r},
      {"\x80", r},
      {"\xf4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(SanitizeUtf8(c.in), c.out) << c.in;
}

TEST(Utf8, DecodeGivesTheCodePointAndLength) {
  uint32_t cp = 0;
  EXPECT_EQ(DecodeUtf8("\xc3\xa9", cp), 2u);
  EXPECT_EQ(cp, 0xE9u);
  EXPECT_EQ(DecodeUtf8("\xf0\x9f\x8d\x84", cp), 4u);
  EXPECT_EQ(cp, 0x1F344u);
  EXPECT_EQ(DecodeUtf8("\xe2\x82", cp), 0u);
  EXPECT_EQ(DecodeUtf8("", cp), 0u);
}

}  // namespace
}  // namespace engine
