// Tiling noise for the texture forge: every function repeats with the given period, so the
// textures wrap without a seam.
#pragma once

#include <cstdint>

namespace forge {

/// Smooth value noise in 0..1 at (x, y) on a lattice that repeats every `period` cells.
[[nodiscard]] float ValueNoise(float x, float y, int period, uint32_t seed);
/// Octaves of value noise, each twice as fine and half as strong; 0..1.
[[nodiscard]] float Fbm(float x, float y, int period, int octaves, uint32_t seed);

/// Distance to the nearest and second-nearest jittered feature point of a repeating cell grid, and
/// a 0..1 random value belonging to the nearest point.
struct Worley {
  float nearest;
  float second;
  float id;
};
[[nodiscard]] Worley WorleyNoise(float x, float y, int period, float jitter, uint32_t seed);

[[nodiscard]] float Hash01(int x, int y, uint32_t seed);
[[nodiscard]] float SmoothStep(float e0, float e1, float x);

}  // namespace forge
