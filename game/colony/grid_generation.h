// The hidden occupancy grid of a level: measured once against the level's colliders, then read and
// written by the colony to know where a new cell may appear.
#pragma once

#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"

namespace game {

/// Square cells over `gridWorldSize` around the component's position, in the world XY plane.
/// Values: 0 blocked (an obstacle overlaps it), 1 free, 2 taken by a colony cell.
///  - Init() rebuilds the grid from scratch; obstacles that move afterwards are not seen.
///  - GetCellValue / SetCellValue throw std::out_of_range for a position outside the grid (and before
///    Init), which ends the calling callback; CellFromWorldPoint always yields a valid position.
///  - CellFromWorldPoint measures from the world origin, WorldPointFromCell from the component's
///    position: with the component away from the origin the two disagree by that offset.
class GridGeneration : public engine::Component {
 public:
  static constexpr int kBlocked = 0;
  static constexpr int kFree = 1;
  static constexpr int kTaken = 2;

  // Designer fields.
  float cellRadius = 0;
  engine::Vector2 gridWorldSize{};
  int mask = 0;  ///< layer mask (bit n for layer n) of the colliders that block a cell
  engine::Handle<engine::SceneObject> plane;  ///< centre of the debug outline
  bool showGizmos = false;

  void Init();
  void GenerateMap();

  void SetCellValue(engine::Vector2Int pos, int value, bool force);
  [[nodiscard]] int GetCellValue(engine::Vector2Int pos) const;
  /// Keeps, in offset order, the in-range, non-zero offsets from `origin` whose cell is free; true only
  /// if every offset was kept. `effectiveGrowingResult` is cleared first (its storage is reused).
  bool CanGrow(engine::Vector2Int origin, std::span<const engine::Vector2Int> cellsToGrow,
               std::vector<engine::Vector2Int>& effectiveGrowingResult) const;

  [[nodiscard]] engine::Vector2Int CellFromWorldPoint(engine::Vector3 worldPos) const;
  [[nodiscard]] engine::Vector3 WorldPointFromCell(engine::Vector2Int cell) const;

  [[nodiscard]] int Width() const { return w; }
  [[nodiscard]] int Height() const { return h; }
  [[nodiscard]] float CellDiameter() const { return cellDiameter; }
  [[nodiscard]] bool HasGrid() const { return !grid.empty(); }

  // Neighbour stencils; each call returns a new list.
  [[nodiscard]] static std::vector<engine::Vector2Int> GetNearCells();
  [[nodiscard]] static std::vector<engine::Vector2Int> GetNearCellsExtended();
  [[nodiscard]] static std::vector<engine::Vector2Int> GetNearCellsGreatlyExtended();
  /// Every (i, k) with X.x <= i <= X.y (outer) and Y.x <= k <= Y.y, both ascending.
  [[nodiscard]] static std::vector<engine::Vector2Int> GetCells(engine::Vector2Int X, engine::Vector2Int Y);
  [[nodiscard]] static std::vector<engine::Vector2Int> GetCellsFromDirection(engine::Vector2Int dir);
  /// The eight neighbours of GetNearCellsExtended without a new list, for the growth step.
  [[nodiscard]] static std::span<const engine::Vector2Int, 8> NearCellsExtended();

  [[nodiscard]] std::string_view TypeName() const override { return "GridGeneration"; }
  static void Describe(engine::TypeBuilder<GridGeneration>& t);

 private:
  [[nodiscard]] size_t IndexOf(engine::Vector2Int pos, const char* operation) const;

  float cellDiameter = 0;
  int w = 0;
  int h = 0;
  std::vector<int> grid;  // column-major: [x * h + y]
};

}  // namespace game
