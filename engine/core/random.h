// Random numbers for gameplay: a seedable process-wide source and local streams with the same API.
// Bounds: float Range(a, b) may return a or b; int Range(a, b) returns a .. b - 1 (a when b <= a).
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

/// xoshiro128**: fast, small state, and the same sequence for the same seed on every platform.
class RandomStream {
 public:
  static constexpr uint32_t kDefaultSeed = 0x6D79636F;

  explicit RandomStream(uint32_t seed = kDefaultSeed) { Seed(seed); }

  void Seed(uint32_t seed);
  /// Uniform in [0, 1], both ends possible.
  [[nodiscard]] float Value();
  /// Uniform between a and b, both ends possible (b < a is fine).
  [[nodiscard]] float Range(float a, float b);
  /// Uniform in a .. b - 1; a when b <= a.
  [[nodiscard]] int Range(int a, int b);
  /// A point inside (or on) the unit circle, uniform over its area.
  [[nodiscard]] Vector2 InsideUnitCircle();
  /// A point inside (or on) the unit sphere, uniform over its volume.
  [[nodiscard]] Vector3 InsideUnitSphere();
  /// A point on the unit sphere, uniform over its surface.
  [[nodiscard]] Vector3 OnUnitSphere();
  /// The raw 32-bit output.
  [[nodiscard]] uint32_t NextUInt();

 private:
  uint32_t s_[4];
};

/// The global source, seeded with RandomStream::kDefaultSeed at start so runs repeat. Main thread only.
namespace Random {
void Seed(uint32_t seed);
[[nodiscard]] float Value();
[[nodiscard]] float Range(float a, float b);
[[nodiscard]] int Range(int a, int b);
[[nodiscard]] Vector2 InsideUnitCircle();
[[nodiscard]] Vector3 InsideUnitSphere();
[[nodiscard]] Vector3 OnUnitSphere();
/// The stream behind the functions above.
[[nodiscard]] RandomStream& Global();
}  // namespace Random

}  // namespace engine
