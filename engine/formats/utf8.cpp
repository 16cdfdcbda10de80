// UTF-8 decoding with the standard's well-formedness table, so overlongs and surrogates are refused.
#include "engine/formats/utf8.h"

#include <cstring>

namespace engine {

namespace {

// Decodes one code point; on a malformed sequence returns 0 and sets `bad` to the length of its
// maximal subpart (the lead byte and the continuation bytes that were still acceptable).
size_t Decode(std::string_view bytes, uint32_t& codePoint, size_t& bad) {
  bad = 1;
  if (bytes.empty()) return 0;
  const auto at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  const uint8_t lead = at(0);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  size_t length = 0;
  uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  uint32_t cp = lead & (0xFFu >> (length + 1));
  for (size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return 0;
    const uint8_t b = at(i);
    const bool ok = i == 1 ? (b >= low && b <= high) : (b & 0xC0) == 0x80;
    if (!ok) return 0;
    cp = (cp << 6) | (b & 0x3F);
    bad = i + 1;
  }
  codePoint = cp;
  return length;
}

}  // namespace

size_t DecodeUtf8(std::string_view bytes, uint32_t& codePoint) {
  size_t bad = 0;
  return Decode(bytes, codePoint, bad);
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsValidUtf8(std::string_view bytes) {
  size_t valid = 0;
  while (valid + 8 <= bytes.size()) {  // eight ASCII bytes at a time
    uint64_t word = 0;
    std::memcpy(&word, bytes.data() + valid, 8);
    if (word & 0x8080808080808080ull) break;
    valid += 8;
  }
  while (valid < bytes.size()) {
    if (static_cast<uint8_t>(bytes[valid]) < 0x80) {
      ++valid;
      continue;
    }
    uint32_t cp = 0;
    size_t bad = 1;
    const size_t n = Decode(bytes.substr(valid), cp, bad);
    if (n == 0) return false;
    valid += n;
  }
  return true;
}

std::string SanitizeUtf8(std::string_view bytes) {
  // Nearly all text in our files is ASCII or already valid: copy it in one go.
  if (IsValidUtf8(bytes)) return std::string(bytes);

  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    uint32_t cp = 0;
    size_t bad = 1;
    const size_t n = Decode(bytes.substr(i), cp, bad);
    if (n > 0) {
      out.append(bytes.substr(i, n));
      i += n;
    } else {
      AppendUtf8(out, 0xFFFD);
      i += bad;
    }
  }
  return out;
}

}  // namespace engine
