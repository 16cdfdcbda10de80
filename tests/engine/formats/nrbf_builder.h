// Hand-made record streams for the reader's tests: each call appends one field in file order.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace engine::nrbf::testing {

// Grows one byte vector a field at a time and returns itself from each call, so a test can spell
// out a stream as one chain. Nothing is validated, which is what lets tests build broken streams.
struct StreamBuilder {
  std::vector<uint8_t> bytes;

  StreamBuilder& U8(int v) {
    bytes.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  StreamBuilder& I32(int32_t v) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    bytes.insert(bytes.end(), b, b + 4);
    return *this;
  }
  StreamBuilder& Str(std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    // Seven bits go out per byte, lowest first, with the top bit set while more follow: 300
    // becomes 0xAC 0x02.
    while (n >= 0x80) {
      U8(static_cast<int>((n & 0x7F) | 0x80));
      n >>= 7;
    }
    U8(static_cast<int>(n));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  StreamBuilder& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
  StreamBuilder& Library(int32_t id, std::string_view name = "Other.Build, Version=9.9.9.9") {
    return U8(12).I32(id).Str(name);
  }
  StreamBuilder& String(int32_t id, std::string_view text) { return U8(6).I32(id).Str(text); }
  StreamBuilder& End() { return U8(11); }
};

}  // namespace engine::nrbf::testing
