// The occupancy grid: sizes and centres, conversions, the blocked-cell rule, growth candidates,
// measurement against colliders, the stencils and the formation helper.
#include <gtest/gtest.h>

#include "game/colony/unit_formation.h"
#include "tests/game/colony/colony_fixture.h"

namespace game::testing {
namespace {

using engine::Vector2Int;
using engine::Vector3;

// Compares component by component, within 1e-5, because the expected centres are reached through
// float arithmetic.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// The grid needs no copies of cells.
class Grid : public ColonyTest {
 protected:
  // Replaces the fixture's check that skips a test when a cell component has no data form, so the
  // grid tests run regardless.
  void SetUp() override {}
};

// Sets position and sizes before Init, which builds the squares from them. The mask keeps its
// default, so a test that needs obstacles sets it and calls Init again. The fixture's own grid
// pointer stays null.
GridGeneration& BareGrid(engine::World& world, float cellRadius, engine::Vector2 size, Vector3 at = {}) {
  engine::SceneObject* o = world.CreateObject("Grid");
  o->transform().SetPosition(at);
  auto* g = o->AddComponent<GridGeneration>();
  g->cellRadius = cellRadius;
  g->gridWorldSize = size;
  g->Init();
  return *g;
}

TEST_F(Grid, SizesCentresAndConversions) {
  GridGeneration& g = BareGrid(world, 0.5f, {10, 20});
  EXPECT_EQ(g.Width(), 10);
  EXPECT_EQ(g.Height(), 20);
  // Squares are 1 wide, so column 0 is centred at 0 - 5 + 0.5 = -4.5 and row 0 at 0 - 10 + 0.5 =
  // -9.5.
  ExpectNear(g.WorldPointFromCell({0, 0}), {-4.5f, -9.5f, 0});
  ExpectNear(g.WorldPointFromCell({9, 19}), {4.5f, 9.5f, 0});
  EXPECT_EQ(g.CellFromWorldPoint({-4.5f, -9.5f, 0}), Vector2Int(0, 0));
  EXPECT_EQ(g.GetCellValue({3, 4}), GridGeneration::kFree);

  // Outside the grid: clamped to the border columns and rows.
  EXPECT_EQ(g.CellFromWorldPoint({-100, 3, 0}).x, 0);
  EXPECT_EQ(g.CellFromWorldPoint({100, 3, 0}).x, 9);
  EXPECT_EQ(g.CellFromWorldPoint({0, -100, 0}).y, 0);
  EXPECT_EQ(g.CellFromWorldPoint({0, 100, 0}).y, 19);
}

TEST_F(Grid, OddWidthTruncatesTowardsZero) {
  GridGeneration& g = BareGrid(world, 0.5f, {5, 4});
  EXPECT_EQ(g.Width(), 5);
  // (-5) / 2 is -2: column 0 sits at -1.5, half a cell right of where the measurement tested it.
  EXPECT_NEAR(g.WorldPointFromCell({0, 0}).x, -1.5f, 1e-6f);
}

TEST_F(Grid, HalfCellCountsRoundToEven) {
  // 2.5 and 3.5 cells: rounded half to even.
  EXPECT_EQ(BareGrid(world, 0.5f, {2.5f, 3.5f}).Width(), 2);
  // The two sizes together pin the rule: rounding halves up would give 3 and 4, truncation 2 and
  // 3.
  EXPECT_EQ(BareGrid(world, 0.5f, {2.5f, 3.5f}).Height(), 4);
}

TEST_F(Grid, ConversionsDisagreeByTheComponentOffset) {
  GridGeneration& g = BareGrid(world, 0.5f, {10, 10}, {3, 0, 0});
  const Vector2Int cell{4, 4};
  const Vector3 world_ = g.WorldPointFromCell(cell);
  // Column 4 is centred at 4 - 5 + 0.5 = -0.5 before the object's x of 3 is added. The way back
  // ignores that offset, and 2.5 is the centre of column 7 in a grid at the origin.
  EXPECT_NEAR(world_.x, -0.5f + 3, 1e-6f);
  EXPECT_EQ(g.CellFromWorldPoint(world_ - Vector3{3, 0, 0}), cell);  // measured from the origin
  EXPECT_NE(g.CellFromWorldPoint(world_), cell);
}

TEST_F(Grid, BlockedCellsResistAllButForcedWrites) {
  GridGeneration& g = BareGrid(world, 0.5f, {4, 4});
  g.SetCellValue({1, 1}, GridGeneration::kBlocked, true);
  // The last argument forces the write. Without it a write to a blocked square is dropped
  // silently, while a free square accepts it.
  g.SetCellValue({1, 1}, GridGeneration::kTaken, false);
  EXPECT_EQ(g.GetCellValue({1, 1}), GridGeneration::kBlocked);
  g.SetCellValue({1, 1}, GridGeneration::kTaken, true);
  EXPECT_EQ(g.GetCellValue({1, 1}), GridGeneration::kTaken);
  g.SetCellValue({2, 2}, GridGeneration::kTaken, false);
  EXPECT_EQ(g.GetCellValue({2, 2}), GridGeneration::kTaken);
}

TEST_F(Grid, OutOfRangeAndUninitialisedAccessThrow) {
  GridGeneration& g = BareGrid(world, 0.5f, {4, 4});
  EXPECT_THROW((void)g.GetCellValue({4, 0}), std::out_of_range);
  // Forcing overrides the blocked state only, not the range check.
  EXPECT_THROW(g.SetCellValue({0, -1}, 1, true), std::out_of_range);
  // Without Init there are no squares, so even {0, 0} is out of range.
  auto* fresh = world.CreateObject("Fresh")->AddComponent<GridGeneration>();
  EXPECT_THROW((void)fresh->GetCellValue({0, 0}), std::out_of_range);
}

TEST_F(Grid, DesignerValuesThatMakeNoGridAreReported) {
  // A width of 0.4 in squares 1 wide rounds to no columns. Init logs this as an error instead of
  // throwing, and leaves the component without a grid.
  GridGeneration& g = BareGrid(world, 0.5f, {0.4f, 10});
  EXPECT_FALSE(g.HasGrid());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("at least 1"), std::string::npos);
  BareGrid(world, 0, {10, 10});
  EXPECT_EQ(errors.size(), 2u);
}

// The result is true only when every candidate is kept. The output list is refilled on each call,
// so it can be reused, and it is filled even when the result is false.
TEST_F(Grid, CanGrowKeepsFreeInRangeCellsInStencilOrder) {
  GridGeneration& g = BareGrid(world, 0.5f, {4, 4});
  std::vector<Vector2Int> kept;
  EXPECT_FALSE(g.CanGrow({0, 0}, GridGeneration::NearCellsExtended(), kept));  // a corner
  EXPECT_EQ(kept, (std::vector<Vector2Int>{{0, 1}, {1, 0}, {1, 1}}));

  // This square is straight above {2, 2}, which therefore keeps seven of eight neighbours. It lies
  // outside the neighbourhood of {1, 1}, which keeps all eight.
  g.SetCellValue({2, 3}, GridGeneration::kTaken, false);
  EXPECT_FALSE(g.CanGrow({2, 2}, GridGeneration::NearCellsExtended(), kept));
  EXPECT_EQ(kept.size(), 7u);
  EXPECT_TRUE(g.CanGrow({1, 1}, GridGeneration::NearCellsExtended(), kept));
  EXPECT_EQ(kept.front(), Vector2Int(1, 2));

  const std::vector<Vector2Int> withZero{{0, 0}, {1, 0}};
  EXPECT_FALSE(g.CanGrow({1, 1}, withZero, kept));  // the origin itself is never kept
  EXPECT_EQ(kept, (std::vector<Vector2Int>{{2, 1}}));
}

TEST_F(Grid, MeasurementBlocksCellsUnderObstaclesOfTheMask) {
  // The colliders must exist before Init, since that is when the squares are measured.
  engine::SceneObject* wall = world.CreateObject("Wall");
  wall->SetLayer(kObstacleLayer);
  wall->transform().SetPosition({1, 0, 0});
  wall->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 10});
  engine::SceneObject* ignored = world.CreateObject("Decor");  // layer 0, not in the mask
  ignored->transform().SetPosition({-1, 0, 0});
  ignored->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 10});

  GridGeneration& g = BareGrid(world, 0.25f, {4, 4});
  // The first Init ran with the default mask, so the new one takes effect only through another
  // Init.
  g.mask = static_cast<int>(engine::LayerBit(kObstacleLayer));
  g.Init();
  ASSERT_EQ(g.Width(), 8);
  for (int y = 0; y < g.Height(); ++y) {
    // The wall spans x = 0.75 to 1.25, so this column's centre lies on its right edge. Column 2
    // lies the same way against the decor, and only the mask keeps it free.
    EXPECT_EQ(g.GetCellValue({6, y}), GridGeneration::kBlocked) << y;  // centred at x = 1.25
    EXPECT_EQ(g.GetCellValue({2, y}), GridGeneration::kFree) << y;
  }
  EXPECT_EQ(g.GetCellValue({4, 0}), GridGeneration::kFree);  // x = 0.25: clear of the wall
  // A second Init measures again from scratch.
  g.SetCellValue({0, 0}, GridGeneration::kTaken, false);
  g.Init();
  EXPECT_EQ(g.GetCellValue({0, 0}), GridGeneration::kFree);
}

TEST(Stencils, OffsetsInTheirOrder) {
  EXPECT_EQ(GridGeneration::GetNearCells(), (std::vector<Vector2Int>{{0, 1}, {0, -1}, {1, 0}, {-1, 0}}));
  const auto extended = GridGeneration::GetNearCellsExtended();
  ASSERT_EQ(extended.size(), 8u);
  EXPECT_EQ(extended[4], Vector2Int(1, 1));
  EXPECT_EQ(extended[7], Vector2Int(-1, -1));
  const auto great = GridGeneration::GetNearCellsGreatlyExtended();
  ASSERT_EQ(great.size(), 20u);
  EXPECT_TRUE(std::equal(extended.begin(), extended.end(), great.begin()));
  EXPECT_EQ(great[8], Vector2Int(0, 3));
  EXPECT_EQ(great[11], Vector2Int(3, 0));
  EXPECT_EQ(great[19], Vector2Int(-1, 2));
  // After the eight adjacent offsets come twelve whose horizontal and vertical steps add up to
  // three.
  for (size_t i = 8; i < great.size(); ++i) EXPECT_EQ(std::abs(great[i].x) + std::abs(great[i].y), 3);

  // Both ranges include their ends, and y runs fastest.
  EXPECT_EQ(GridGeneration::GetCells({-1, 0}, {2, 3}),
            (std::vector<Vector2Int>{{-1, 2}, {-1, 3}, {0, 2}, {0, 3}}));
}

TEST_F(Grid, CellsFromDirectionSpanFromTheOriginAndLog) {
  const auto cells = GridGeneration::GetCellsFromDirection({2, -1});
  // Each component becomes a range between 0 and itself, lower end first: 2 gives 0 to 2, -1 gives
  // -1 to 0. That makes 3 x 2 = 6 offsets, the origin included.
  EXPECT_EQ(cells, GridGeneration::GetCells({0, 2}, {-1, 0}));
  EXPECT_EQ(cells.size(), 6u);
  ASSERT_FALSE(infos.empty());
  EXPECT_EQ(infos.back(), "grow to (0, 2), (-1, 0)");
}

TEST(UnitFormationTest, RowsOfEntries) {
  // Entry i stands in column i % 3 and row i / 3, with columns 2 apart and rows 1 apart. Entry 6
  // opens a third row that stays incomplete.
  const auto p = UnitFormation::GetSquareFormation(3, 7, {2, 1}, {1, 0}, {0, 1});
  ASSERT_EQ(p.size(), 7u);
  ExpectNear(p[0], {0, 0, 0});
  ExpectNear(p[2], {4, 0, 0});
  ExpectNear(p[3], {0, 1, 0});
  ExpectNear(p[6], {0, 2, 0});
  // With turned axes the second entry moves along the first axis given, here upwards.
  ExpectNear(UnitFormation::GetSquareFormation(2, 2, {1, 1}, {0, 1}, {-1, 0})[1], {0, 1, 0});
  EXPECT_THROW(UnitFormation::GetSquareFormation(0, 3, {1, 1}, {1, 0}, {0, 1}), std::invalid_argument);
}

}  // namespace
}  // namespace game::testing
