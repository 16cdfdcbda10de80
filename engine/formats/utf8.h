// UTF-8 helpers for text that comes from files: repair instead of trusting it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// Whether `bytes` is well-formed UTF-8 (fast for ASCII).
[[nodiscard]] bool IsValidUtf8(std::string_view bytes);

/// Copies `bytes`, replacing every malformed sequence by U+FFFD (one per maximal bad subpart, as the
/// Unicode standard recommends), so the result is always valid UTF-8.
[[nodiscard]] std::string SanitizeUtf8(std::string_view bytes);

/// Decodes one code point at the start of `bytes`. Returns its length in bytes, or 0 when the
/// sequence is malformed or incomplete.
[[nodiscard]] size_t DecodeUtf8(std::string_view bytes, uint32_t& codePoint);

/// Appends the UTF-8 form of a valid code point (surrogates and values above U+10FFFF become U+FFFD).
void AppendUtf8(std::string& out, uint32_t codePoint);

}  // namespace engine
