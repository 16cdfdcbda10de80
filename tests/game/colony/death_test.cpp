// Dead cells taking a cell's place: the shrinking splash and its return to the pool, the suction legs
// and their timing, the hidden visuals, and the power-up colour wave with its flashes.
#include <gtest/gtest.h>

#include "tests/game/colony/colony_fixture.h"

namespace game::testing {
namespace {

using Death = ColonyTest;

DeadCell* FindActiveDeadCell(engine::SceneObject& container) {
  for (engine::SceneObject* o : container.Children())
    if (o->ActiveSelf()) return o->GetComponent<DeadCell>();
  return nullptr;
}

void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class ShrinkCases : public Death, public ::testing::WithParamInterface<bool> {};

TEST_P(ShrinkCases, DeadCellShrinksAndIsBackInThePoolTwoSecondsLater) {
  const bool splash = GetParam();
  StartColony(1, 20);
  const auto cells = PlaceCells(Block({1, 2}, 2));
  MushroomCell* cell = cells[1];
  cell->playSplashOnDestroy = splash;
  cell->transform().SetRotation(engine::Quaternion::Euler(0, 0, 30));

  cell->AnimDestroy();
  DeadCell* dead = FindActiveDeadCell(*colony->_deadCellContainer);
  ASSERT_NE(dead, nullptr);
  ExpectNear(dead->transform().Position(), cell->transform().Position());
  EXPECT_NEAR(dead->transform().EulerAngles().z, 30, 1e-3f);
  EXPECT_EQ(dead->splash->IsEmitting(), splash);
  EXPECT_TRUE(cell->Owner().ActiveSelf()) << "the caller removes the cell, not the hand-over";

  RunSeconds(1);
  const float halfway = dead->transform().LocalScale().x;
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 0.2f);  // OutCubic: most of the way after half the time
  EXPECT_TRUE(dead->Owner().ActiveSelf());
  RunSeconds(1);
  RunFrames(1);
  EXPECT_FALSE(dead->Owner().ActiveSelf()) << "back in the pool";

  // Taken again, it stands at full size.
  cells[0]->TurnToDeadCell();
  EXPECT_EQ(FindActiveDeadCell(*colony->_deadCellContainer), dead);
  EXPECT_EQ(dead->transform().LocalScale(), (engine::Vector3{1, 1, 1}));
}

INSTANTIATE_TEST_SUITE_P(Splash, ShrinkCases, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "WithSplash" : "Silent"; });

TEST_F(Death, SuctionLegsArriveOnTime) {
  StartColony(1, 20);
  MushroomCell* cell = PlaceCells(Block({0, 0}, 1))[0];
  DeadCell* dead = cell->TurnToDeadCell();
  ASSERT_NE(dead, nullptr);
  EXPECT_FALSE(cell->rndContainer->ActiveSelf());
  EXPECT_TRUE(cell->Owner().ActiveSelf()) << "the living cell keeps its colliders";

  const engine::Vector3 inter{2, 3, 0};
  const engine::Vector3 end{2.5f, 6.25f, 0};
  double calledAt = -1;
  engine::Vector3 whereCalled{};
  MushroomCell::SuckDeadCell(*dead, inter, end, 0.8f, 0.7f, engine::Ease::InOutSine, engine::Ease::OutCubic)
      .OnComplete([&] {
        calledAt = clock.time();
        whereCalled = dead->transform().Position();
      });
  RunFrames(47);
  EXPECT_LT(calledAt, 0);
  RunFrames(2);
  EXPECT_NEAR(calledAt, 0.8, 1.0 / 60);
  ExpectNear(whereCalled, inter);
  RunFrames(36);  // 85 frames: still on the way
  EXPECT_GT((dead->transform().Position() - end).Length(), 1e-3f);
  RunFrames(6);  // past 1.5 s
  ExpectNear(dead->transform().Position(), end, 1e-5f);
  EXPECT_TRUE(dead->Owner().ActiveSelf()) << "it stays where it arrived";
}

TEST_F(Death, TubeEntryHandOverHidesTheCell) {
  StartColony(1, 20);
  MushroomCell* cell = PlaceCells(Block({0, 0}, 1))[0];
  cell->GetSuckedFromTubeEntry({0, 5, 0}, 0.5f, engine::Ease::Linear);
  EXPECT_FALSE(cell->rndContainer->ActiveSelf());
  RunSeconds(0.6f);
  ExpectNear(FindActiveDeadCell(*colony->_deadCellContainer)->transform().Position(), {0, 5, 0});
}

TEST_F(Death, CellOutsideAColonyHasNoDeadCells) {
  StartColony(1, 20);
  MushroomCell* stray = world.CreateObject("Stray")->AddComponent<MushroomCell>();
  EXPECT_THROW(stray->AnimDestroy(), std::logic_error);
  EXPECT_EQ(ActiveDeadCells(), 0);
}

/// Four cells in a row, 0.4 apart: the wave of three radii finds only the next one on each side.
class Wave : public Death {
 protected:
  void SetUp() override {
    Death::SetUp();
    if (IsSkipped()) return;
    StartColony(2, 20);
    row = PlaceCells({{0, 0}, {kSpacing, 0}, {2 * kSpacing, 0}, {3 * kSpacing, 0}});
  }
  void StartWave(MushroomCell& touched) {
    for (MushroomCell* c : row) c->hasBeenPowerUpSpread = false;
    touched.SpreadThroughNeighbours();
  }
  std::vector<MushroomCell*> row;
};

TEST_F(Wave, FlashesRunAlongTheRowAndEndOnTheMainColour) {
  row[2]->SetGroup(1);  // reached by the wave all the same: it ends on main, not on other
  StartWave(*row[0]);
  for (MushroomCell* c : row) EXPECT_TRUE(c->hasBeenPowerUpSpread);
  RunSeconds(0.5f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(row[static_cast<size_t>(i)]->GetColor(), kMain) << i << " passes the wave on and flashes";
  }
  EXPECT_EQ(row[3]->GetColor(), kMain) << "the last cell hands the wave to nobody and does not flash";
  RunSeconds(0.6f);
  for (MushroomCell* c : row) EXPECT_EQ(c->GetColor(), kMain);
}

TEST_F(Wave, SecondPowerUpRestartsARunningFlash) {
  StartWave(*row[0]);
  RunSeconds(0.5f);
  const engine::Color halfway = row[0]->GetColor();
  EXPECT_NE(halfway, kMain);
  StartWave(*row[0]);
  EXPECT_EQ(row[0]->GetColor(), kMain) << "a new flash starts from the start colour";
  RunSeconds(0.6f);  // 1.1 s after the first wave, 0.6 s into the second flash
  EXPECT_NE(row[0]->GetColor(), kMain);
  RunSeconds(0.5f);
  EXPECT_EQ(row[0]->GetColor(), kMain);
}

TEST_F(Wave, MarkedCellsStopTheWave) {
  row[1]->hasBeenPowerUpSpread = true;  // kept from an earlier wave, not cleared for this one
  row[0]->SpreadThroughNeighbours();
  EXPECT_FALSE(row[2]->hasBeenPowerUpSpread);
  RunSeconds(0.5f);
  EXPECT_EQ(row[0]->GetColor(), kMain) << "no unmarked neighbour, no flash";
}

}  // namespace
}  // namespace game::testing
