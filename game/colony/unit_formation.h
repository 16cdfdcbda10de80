// Positions for a block of units laid out in rows.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace game {

struct UnitFormation {
  /// `count` positions in rows of `row`: entry n at column n mod row and line n div row, placed at
  /// right · space.x · column + up · space.y · line (z = 0). `row` must be positive
  /// (std::invalid_argument otherwise).
  [[nodiscard]] static std::vector<engine::Vector3> GetSquareFormation(int row, int count, engine::Vector2 space,
                                                                      engine::Vector2 right, engine::Vector2 up);
};

}  // namespace game
