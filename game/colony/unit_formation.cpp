// Row-by-row formation positions.
#include "game/colony/unit_formation.h"

#include <stdexcept>
#include <string>

namespace game {

std::vector<engine::Vector3> UnitFormation::GetSquareFormation(int row, int count, engine::Vector2 space,
                                                               engine::Vector2 right, engine::Vector2 up) {
  // Checked before count, so a bad row throws even when no positions are wanted, and n % row below
  // never divides by zero.
  if (row <= 0) throw std::invalid_argument("UnitFormation.GetSquareFormation: row must be positive, got " + std::to_string(row));
  std::vector<engine::Vector3> positions;
  // Stops a negative count here, before the cast to size_t would turn it into a huge reservation.
  if (count <= 0) return positions;
  positions.reserve(static_cast<size_t>(count));
  for (int n = 0; n < count; ++n) {
    const float column = static_cast<float>(n % row);
    const float line = static_cast<float>(n / row);
    const engine::Vector2 p = right * space.x * column + up * space.y * line;
    positions.push_back({p.x, p.y, 0});
  }
  return positions;
}

}  // namespace game
