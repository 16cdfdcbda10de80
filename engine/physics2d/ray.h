// A ray in space: what a camera makes from a screen point, for queries against the plane physics.
#pragma once

#include "engine/core/math.h"

namespace engine {

struct Ray {
  Vector3 origin{};
  Vector3 direction{0, 0, 1};  ///< need not be unit length; queries measure distance along its unit

  [[nodiscard]] Vector3 GetPoint(float distance) const { return origin + direction.Normalized() * distance; }
};

}  // namespace engine
