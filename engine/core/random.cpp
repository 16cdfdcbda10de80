// xoshiro128** streams and the global source.
#include "engine/core/random.h"

#include <algorithm>

namespace engine {
namespace {

constexpr uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// splitmix32 spreads one seed word over the four state words (never all zero).
uint32_t SplitMix32(uint32_t& state) {
  uint32_t z = (state += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

}  // namespace

void RandomStream::Seed(uint32_t seed) {
  uint32_t state = seed;
  for (uint32_t& word : s_) word = SplitMix32(state);
}

uint32_t RandomStream::NextUInt() {
  const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

float RandomStream::Value() {
  // 24 bits map exactly onto floats, and dividing by 2^24 - 1 makes both 0 and 1 reachable.
  return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float RandomStream::Range(float a, float b) {
  const float t = Value();
  // Written as a blend so t = 0 gives exactly a and t = 1 exactly b; the clamp keeps rounding inside.
  return std::clamp(a * (1.0f - t) + b * t, std::min(a, b), std::max(a, b));
}

int RandomStream::Range(int a, int b) {
  if (b <= a) return a;
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
  // Lemire's multiply-and-reject: unbiased for any span.
  uint64_t m = uint64_t{NextUInt()} * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    const uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = uint64_t{NextUInt()} * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(m >> 32));
}

Vector2 RandomStream::InsideUnitCircle() {
  for (;;) {
    const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrLength() <= 1.0f) return p;
  }
}

Vector3 RandomStream::InsideUnitSphere() {
  for (;;) {
    const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrLength() <= 1.0f) return p;
  }
}

Vector3 RandomStream::OnUnitSphere() {
  const float z = Range(-1.0f, 1.0f);
  const float phi = Range(0.0f, 2.0f * kPi);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

namespace Random {
RandomStream& Global() {
  static RandomStream stream;
  return stream;
}
void Seed(uint32_t seed) { Global().Seed(seed); }
float Value() { return Global().Value(); }
float Range(float a, float b) { return Global().Range(a, b); }
int Range(int a, int b) { return Global().Range(a, b); }
Vector2 InsideUnitCircle() { return Global().InsideUnitCircle(); }
Vector3 InsideUnitSphere() { return Global().InsideUnitSphere(); }
Vector3 OnUnitSphere() { return Global().OnUnitSphere(); }
}  // namespace Random

}  // namespace engine
