// Colony growth: the timing rule, the pool limit, removal at the minimum, reuse of removed cells,
// cells that cannot grow, and Init's placement and failures.
#include <gtest/gtest.h>

#include <memory>

#include "engine/data/asset_database.h"
#include "tests/game/colony/colony_fixture.h"

namespace game::testing {
namespace {

using Growth = ColonyTest;

struct TimingCase {
  float speed;
  std::vector<int> attemptsPerStep;  // the first steps of 0.02 s
};

TEST(GrowthTiming, AttemptsPerStep) {
  std::vector<int> slow(30, 0);
  slow[24] = 1;  // the 25th step is the first whose summed 0.02 s exceed 0.5 s
  const TimingCase cases[] = {
      {2, slow},
      {100, {2, 2, 2}},       // growPerFrame 2
      {125, {2, 2, 2}},       // 2.5 goes to the even neighbour
      {150, {3, 3}},
      {50, {0, 1, 0, 1}},     // exactly one per step is not more than one: the timer runs, 0.02 > 0.02 fails
      {0, {0, 0, 0, 0}},
      {-10, {0, 0, 0, 0}},
  };
  for (const TimingCase& c : cases) {
    float timer = 0;
    for (size_t step = 0; step < c.attemptsPerStep.size(); ++step)
      EXPECT_EQ(Mushroom::GrowthAttempts(c.speed, 0.02f, timer), c.attemptsPerStep[step])
          << "speed " << c.speed << ", step " << step + 1;
  }
}

TEST_F(Growth, FirstGrowthAfterHalfASecondAtSpeedTwo) {
  Mushroom& m = StartColony(1, 200);
  m.permanentGrow = true;
  ASSERT_EQ(m.activeCells().size(), 1u);
  RunSteps(24);
  EXPECT_EQ(m.activeCells().size(), 1u);
  RunSteps(1);
  EXPECT_EQ(m.activeCells().size(), 9u);  // one attempt fills all eight squares around the first cell
}

TEST_F(Growth, SharedMultiplierScalesTheSpeed) {
  auto multiplier = std::make_unique<FloatVariable>();
  multiplier->Value = 50;  // 2 · 50 = 100 attempts a second: two in every step
  Mushroom& m = StartColony(1, 200);
  m.growSpeedMultiplier.UseConstant = false;
  m.growSpeedMultiplier.Variable = multiplier.get();
  m.permanentGrow = true;
  RunSteps(1);
  // The first attempt makes 9 cells; the second grows around another of them.
  EXPECT_GT(m.activeCells().size(), 9u);
  EXPECT_LE(m.activeCells().size(), 17u);
}

TEST_F(Growth, PoolSizeBoundsTheColony) {
  Mushroom& m = StartColony(1, 10);
  m.growSpeed = 100;
  m.permanentGrow = true;
  int adds = 0;
  m.OnAdd.Add([&](MushroomCell*) { ++adds; });
  RunSteps(1);  // the first attempt finds eight free squares, the second only one cell left
  EXPECT_EQ(m.activeCells().size(), 10u);
  RunSteps(20);
  EXPECT_EQ(m.activeCells().size(), 10u);
  EXPECT_EQ(adds, 9);
  EXPECT_EQ(m.cellPool()->Count(), 10);
  EXPECT_EQ(m.AddCell(), nullptr);
  // Grown cells sit on distinct squares, each marked as taken.
  for (MushroomCell* cell : m.activeCells())
    EXPECT_EQ(grid->GetCellValue(grid->CellFromWorldPoint(cell->transform().Position())), GridGeneration::kTaken);
}

TEST_F(Growth, RemovalStopsAtTheMinimum) {
  Mushroom& m = StartColony(1, 20);
  m.minCellCount = 5;
  const auto cells = PlaceCells(Block({0, 0}, 6));
  int removed = 0;
  m.OnRemove.Add([&](MushroomCell*) { ++removed; });
  EXPECT_TRUE(m.RemoveCell(cells[5]));
  EXPECT_FALSE(cells[5]->Owner().ActiveSelf());
  EXPECT_FALSE(m.RemoveCell(cells[5])) << "a cell leaves once";
  EXPECT_FALSE(m.RemoveCell(cells[0])) << "five left, the minimum";
  EXPECT_EQ(m.activeCells().size(), 5u);
  EXPECT_EQ(removed, 1);
}

TEST_F(Growth, RemovedCellComesBackAsAMainCell) {
  Mushroom& m = StartColony(2, 20);
  const auto cells = PlaceCells(Block({0, 0}, 3));
  MushroomCell* cell = cells[2];
  cell->SetGroup(1);
  cell->Owner().SetParent(Container(1));
  EXPECT_EQ(cell->GetColor(), kOther);
  ASSERT_TRUE(m.RemoveCell(cell));
  EXPECT_EQ(cell->Owner().Parent(), Container(0));
  EXPECT_EQ(m.AddCell(), cell);  // first free cell of the pool again
  EXPECT_EQ(cell->groupIndex(), 0);
  EXPECT_EQ(cell->GetColor(), kMain);
  EXPECT_TRUE(cell->Owner().ActiveInHierarchy());
}

TEST_F(Growth, BoxedInCellsDoNotGrow) {
  MakeGrid();
  Mushroom& m = StartColony(1, 50);
  const engine::Vector2Int boxed{20, 20};
  const engine::Vector3 at = grid->WorldPointFromCell(boxed);
  for (const engine::Vector2Int offset : GridGeneration::NearCellsExtended())
    grid->SetCellValue(boxed + offset, GridGeneration::kBlocked, true);
  m.activeCells()[0]->transform().SetPosition(at);

  EXPECT_FALSE(m.GrowOneStep(at, 0));
  EXPECT_FALSE(m.GrowOneStep(grid->WorldPointFromCell({5, 5}), 1)) << "only the main group grows";
  EXPECT_EQ(m.activeCells().size(), 1u);

  // With a second cell in the open, an attempt passes over the boxed one, whichever is drawn first.
  MushroomCell* second = m.AddCell();
  ASSERT_NE(second, nullptr);
  second->transform().SetPosition(grid->WorldPointFromCell({5, 5}));
  m.TryGrowOnCell();
  EXPECT_EQ(m.activeCells().size(), 10u);
}

TEST_F(Growth, InitSnapsToTheGridAndStartsWithOneCell) {
  MakeGrid();
  MakeColony(1, 5);
  root->transform().SetPosition({0.33f, -0.1f, 0});
  int inits = 0;
  colony->OnInit.Add([&] { ++inits; });
  colony->Init();
  EXPECT_EQ(inits, 1);
  const engine::Vector3 snapped = root->transform().Position();
  EXPECT_NEAR(snapped.x, 0.2f, 1e-5f);  // the centre of the square holding x = 0.33
  EXPECT_NEAR(snapped.y, -0.2f, 1e-5f);
  ASSERT_EQ(colony->activeCells().size(), 1u);
  EXPECT_EQ(colony->activeCells()[0]->transform().LocalPosition(), (engine::Vector3{0, 0, 0}));
  EXPECT_FALSE(Container(0)->ActiveSelf()) << "containers wait for BeginSimulation";
  colony->BeginSimulation();
  EXPECT_TRUE(Container(0)->ActiveSelf());
  EXPECT_TRUE(colony->isInit());
}

TEST_F(Growth, InitWithAnEmptyPoolLogsAndWithoutAGridThrows) {
  MakeGrid();
  MakeColony(1, 0);
  colony->Init();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), "cant init first cell");
  EXPECT_TRUE(colony->activeCells().empty());

  grid->Owner().SetActive(false);
  EXPECT_THROW(colony->Init(), std::logic_error);
}

}  // namespace
}  // namespace game::testing
