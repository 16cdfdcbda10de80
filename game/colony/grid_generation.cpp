// Grid measurement, lookups, conversions and the neighbour stencils.
#include "game/colony/grid_generation.h"

#include <array>
#include <stdexcept>
#include <string>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/physics2d/physics_world.h"
#include "engine/scene/scene_object.h"

namespace game {
namespace {

using engine::Vector2Int;

constexpr std::array<Vector2Int, 8> kNearExtended{{{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};

// The ring at Manhattan distance 3, clockwise from up.
constexpr std::array<Vector2Int, 12> kRingOfThree{{{0, 3}, {1, 2}, {2, 1}, {3, 0}, {2, -1}, {1, -2},
                                                   {0, -3}, {-1, -2}, {-2, -1}, {-3, 0}, {-2, 1}, {-1, 2}}};

// A designer's slip of one digit should not ask for gigabytes.
constexpr long long kMaxCells = 16'000'000;

std::string IntVectorText(Vector2Int v) {
  return engine::Concat("(", std::to_string(v.x), ", ", std::to_string(v.y), ")");
}

}  // namespace

void GridGeneration::Init() {
  cellDiameter = cellRadius * 2;
  w = cellRadius > 0 ? engine::RoundToInt(gridWorldSize.x / cellDiameter) : 0;
  h = cellRadius > 0 ? engine::RoundToInt(gridWorldSize.y / cellDiameter) : 0;
  if (w < 1 || h < 1 || static_cast<long long>(w) * h > kMaxCells) {
    // A grid without cells would turn every later lookup into an error; say why once, here.
    engine::Log::Error("GridGeneration on '" + Owner().Path() + "': cellRadius " + std::to_string(cellRadius) +
                       " and gridWorldSize give a grid of " + std::to_string(w) + " by " + std::to_string(h) +
                       " cells; both must be at least 1, and at most " + std::to_string(kMaxCells) + " cells in all");
    w = h = 0;
    grid.clear();
    return;
  }
  GenerateMap();
}

void GridGeneration::GenerateMap() {
  grid.assign(static_cast<size_t>(w) * static_cast<size_t>(h), kBlocked);
  const engine::Vector3 centre = transform().Position();
  const engine::Vector2 corner{centre.x - gridWorldSize.x / 2, centre.y - gridWorldSize.y / 2};
  engine::PhysicsWorld& physics = engine::PhysicsWorld::For(GetWorld());
  engine::Collider* hit[1];
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      const engine::Vector2 at{corner.x + x * cellDiameter + cellRadius, corner.y + y * cellDiameter + cellRadius};
      const bool blocked = physics.OverlapCircle(at, cellRadius, static_cast<engine::LayerMask>(mask), hit) > 0;
      grid[static_cast<size_t>(x) * static_cast<size_t>(h) + static_cast<size_t>(y)] = blocked ? kBlocked : kFree;
    }
}

size_t GridGeneration::IndexOf(Vector2Int pos, const char* operation) const {
  if (pos.x < 0 || pos.x >= w || pos.y < 0 || pos.y >= h)
    throw std::out_of_range(std::string("GridGeneration.") + operation + ": " + IntVectorText(pos) +
                            " is outside the grid of " + std::to_string(w) + " by " + std::to_string(h) +
                            (grid.empty() ? " (Init has not run)" : ""));
  return static_cast<size_t>(pos.x) * static_cast<size_t>(h) + static_cast<size_t>(pos.y);
}

void GridGeneration::SetCellValue(Vector2Int pos, int value, bool force) {
  int& cell = grid[IndexOf(pos, "SetCellValue")];
  if (!force && cell == kBlocked) return;
  cell = value;
}

int GridGeneration::GetCellValue(Vector2Int pos) const { return grid[IndexOf(pos, "GetCellValue")]; }

bool GridGeneration::CanGrow(Vector2Int origin, std::span<const Vector2Int> cellsToGrow,
                             std::vector<Vector2Int>& effectiveGrowingResult) const {
  effectiveGrowingResult.clear();
  for (const Vector2Int offset : cellsToGrow) {
    const Vector2Int p = origin + offset;
    if (p.x < 0 || p.x >= w || p.y < 0 || p.y >= h || p == origin) continue;
    if (grid[static_cast<size_t>(p.x) * static_cast<size_t>(h) + static_cast<size_t>(p.y)] == kFree)
      effectiveGrowingResult.push_back(p);
  }
  return effectiveGrowingResult.size() == cellsToGrow.size();
}

Vector2Int GridGeneration::CellFromWorldPoint(engine::Vector3 worldPos) const {
  const float px = engine::Clamp01((worldPos.x + gridWorldSize.x * 0.5f) / gridWorldSize.x);
  const float py = engine::Clamp01((worldPos.y + gridWorldSize.y * 0.5f) / gridWorldSize.y);
  return {engine::RoundToInt(px * static_cast<float>(w - 1)), engine::RoundToInt(py * static_cast<float>(h - 1))};
}

engine::Vector3 GridGeneration::WorldPointFromCell(Vector2Int cell) const {
  // (-w) / 2 truncates towards zero: columns sit half a cell right of GenerateMap's for odd sizes.
  const float ox = static_cast<float>(cell.x + (-w) / 2) + 0.5f;
  const float oy = static_cast<float>(cell.y + (-h) / 2) + 0.5f;
  return engine::Vector3{ox * cellDiameter, oy * cellDiameter, 0} + transform().Position();
}

std::span<const Vector2Int, 8> GridGeneration::NearCellsExtended() { return kNearExtended; }

std::vector<Vector2Int> GridGeneration::GetNearCells() { return {kNearExtended.begin(), kNearExtended.begin() + 4}; }

std::vector<Vector2Int> GridGeneration::GetNearCellsExtended() { return {kNearExtended.begin(), kNearExtended.end()}; }

std::vector<Vector2Int> GridGeneration::GetNearCellsGreatlyExtended() {
  std::vector<Vector2Int> cells(kNearExtended.begin(), kNearExtended.end());
  cells.insert(cells.end(), kRingOfThree.begin(), kRingOfThree.end());
  return cells;
}

std::vector<Vector2Int> GridGeneration::GetCells(Vector2Int X, Vector2Int Y) {
  std::vector<Vector2Int> cells;
  if (X.y >= X.x && Y.y >= Y.x)
    cells.reserve(static_cast<size_t>(X.y - X.x + 1) * static_cast<size_t>(Y.y - Y.x + 1));
  for (int i = X.x; i <= X.y; ++i)
    for (int k = Y.x; k <= Y.y; ++k) cells.push_back({i, k});
  return cells;
}

std::vector<Vector2Int> GridGeneration::GetCellsFromDirection(Vector2Int dir) {
  Vector2Int X{0, 0};
  Vector2Int Y{0, 0};
  if (dir.x > 0) X.y = dir.x; else X.x = dir.x;
  if (dir.y > 0) Y.y = dir.y; else Y.x = dir.y;
  engine::Log::Info("grow to " + IntVectorText(X) + ", " + IntVectorText(Y));
  return GetCells(X, Y);
}

void GridGeneration::Describe(engine::TypeBuilder<GridGeneration>& t) {
  t.Field("cellRadius", &GridGeneration::cellRadius);
  t.Field("gridWorldSize", &GridGeneration::gridWorldSize);
  t.Field("mask", &GridGeneration::mask);
  t.Field("plane", &GridGeneration::plane);
  t.Field("showGizmos", &GridGeneration::showGizmos);
  t.Operation("Init", &GridGeneration::Init);
}

}  // namespace game
