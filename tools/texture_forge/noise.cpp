// Hash-based tiling noise: value noise, fractal sums and cellular distances.
#include "tools/texture_forge/noise.h"

#include <algorithm>
#include <cmath>

namespace forge {
namespace {

// Hashes wrapped lattice coordinates, which is what makes the noise repeat with its period.
// ValueNoise blends the hashes at a cell's four corners and Fbm sums octaves of it, while
// WorleyNoise uses hashes to place one point per cell. No state is kept, so equal arguments give
// equal results.
int Wrap(int v, int period) { return ((v % period) + period) % period; }
// The slope is zero at 0 and 1, so neighbouring cells join without a crease.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

float Hash01(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float SmoothStep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

float ValueNoise(float x, float y, int period, uint32_t seed) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = Fade(x - static_cast<float>(x0)), fy = Fade(y - static_cast<float>(y0));
  auto at = [&](int dx, int dy) { return Hash01(Wrap(x0 + dx, period), Wrap(y0 + dy, period), seed); };
  const float top = at(0, 0) + (at(1, 0) - at(0, 0)) * fx;
  const float bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * fx;
  return top + (bottom - top) * fy;
}

float Fbm(float x, float y, int period, int octaves, uint32_t seed) {
  float sum = 0, weight = 0.5f, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += ValueNoise(x, y, period, seed + static_cast<uint32_t>(o) * 101u) * weight;
    total += weight;
    x *= 2;
    y *= 2;
    // The period must double with the coordinates or finer octaves would not tile: 0..4 with
    // period 4 becomes 0..8 with period 8.
    period *= 2;
    weight *= 0.5f;
  }
  return sum / total;
}

Worley WorleyNoise(float x, float y, int period, float jitter, uint32_t seed) {
  const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  Worley w{1e9f, 1e9f, 0};
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int gx = Wrap(cx + dx, period), gy = Wrap(cy + dy, period);
      // The hash takes the wrapped cell but the position the unwrapped one, so distances hold
      // across the seam: with period 5, cell -1 borrows cell 4's jitter yet stays near -0.5.
      const float px = static_cast<float>(cx + dx) + 0.5f + (Hash01(gx, gy, seed) - 0.5f) * jitter;
      const float py = static_cast<float>(cy + dy) + 0.5f + (Hash01(gx, gy, seed + 7) - 0.5f) * jitter;
      const float d = std::hypot(px - x, py - y);
      if (d < w.nearest) {
        w.second = w.nearest;
        w.nearest = d;
        w.id = Hash01(gx, gy, seed + 13);
      } else if (d < w.second) {
        w.second = d;
      }
    }
  return w;
}

}  // namespace forge
