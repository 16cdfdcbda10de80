// Splitting after a cut: which pieces stay, leave as bodies of their own or die; the order of equal
// pieces; the eight-group bound; the delay between checks; merging back on contact.
#include <gtest/gtest.h>

#include "tests/game/colony/colony_fixture.h"

namespace game::testing {
namespace {

using Split = ColonyTest;

enum class Fate { Main, Split1, Split2, Dies };

struct SplitCase {
  const char* name;
  std::vector<int> pieces;  // sizes, in the order their cells were added
  int containers;
  int minViable;
  std::vector<Fate> fates;
  std::vector<size_t> groupSizes;
};

class SplitCases : public Split, public ::testing::WithParamInterface<SplitCase> {};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

TEST_P(SplitCases, PiecesStayLeaveOrDie) {
  const SplitCase& c = GetParam();
  int total = 0;
  for (int n : c.pieces) total += n;
  Mushroom& m = StartColony(c.containers, total + 10);
  m.minViableGroupCount = c.minViable;
  std::vector<std::vector<engine::Vector2>> layout;
  for (size_t p = 0; p < c.pieces.size(); ++p) layout.push_back(Block({static_cast<float>(p) * 10, 0}, c.pieces[p]));
  const auto cells = PlaceCells(Join(layout));
  ASSERT_EQ(static_cast<int>(cells.size()), total);

  m.Split = true;  // as a hazard raises it
  RunSteps(1);
  EXPECT_FALSE(m.Split);
  std::vector<size_t> sizes;
  for (const auto& g : m._subGroups()) sizes.push_back(g.size());
  EXPECT_EQ(sizes, c.groupSizes);

  RunSteps(1);  // moved colliders join their new bodies before this step
  int dying = 0;
  size_t first = 0;
  for (size_t p = 0; p < c.pieces.size(); ++p) {
    for (size_t i = first; i < first + static_cast<size_t>(c.pieces[p]); ++i) {
      MushroomCell* cell = cells[i];
      SCOPED_TRACE(std::string(c.name) + ", piece " + std::to_string(p) + ", cell " + std::to_string(i));
      switch (c.fates[p]) {
        case Fate::Main:
          EXPECT_TRUE(cell->IsInColony());
          EXPECT_EQ(cell->groupIndex(), 0);
          EXPECT_EQ(cell->Owner().Parent(), Container(0));
          EXPECT_EQ(cell->GetColor(), kMain);
          break;
        case Fate::Split1:
        case Fate::Split2: {
          const int k = c.fates[p] == Fate::Split1 ? 1 : 2;
          EXPECT_TRUE(cell->IsInColony());
          EXPECT_EQ(cell->groupIndex(), k);
          EXPECT_EQ(cell->Owner().Parent(), Container(k));
          EXPECT_EQ(cell->GetColor(), kOther);
          EXPECT_EQ(cell->mainCollider->AttachedBody(), Container(k)->GetComponent<engine::RigidBody>());
          break;
        }
        case Fate::Dies:
          ++dying;
          EXPECT_FALSE(cell->IsInColony());
          EXPECT_FALSE(cell->Owner().ActiveSelf());
          EXPECT_EQ(cell->Owner().Parent(), Container(0));
          break;
      }
    }
    first += static_cast<size_t>(c.pieces[p]);
  }
  EXPECT_EQ(ActiveDeadCells(), dying) << "each dying cell leaves a shrinking dead cell";
  EXPECT_EQ(static_cast<int>(m.activeCells().size()), total - dying);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, SplitCases,
    ::testing::Values(
        SplitCase{"Uncut", {60}, 2, 50, {Fate::Main}, {60}},
        SplitCase{"SmallPieceDies", {60, 40}, 2, 50, {Fate::Main, Fate::Dies}, {60, 40}},
        SplitCase{"LargePieceLeaves", {60, 55}, 2, 50, {Fate::Main, Fate::Split1}, {60, 55}},
        SplitCase{"NoContainerLeft", {60, 55, 52}, 2, 50, {Fate::Main, Fate::Split1, Fate::Dies}, {60, 55, 52}},
        // Found as 3, 5, 5: the five found second becomes the main group, the other five group 1.
        SplitCase{"EqualPiecesKeepTheirOrder", {3, 5, 5}, 3, 1, {Fate::Split2, Fate::Main, Fate::Split1}, {5, 5, 3}}),
    [](const ::testing::TestParamInfo<SplitCase>& p) { return std::string(p.param.name); });

TEST_F(Split, AtMostEightGroupsPerCheck) {
  Mushroom& m = StartColony(10, 20);
  m.minViableGroupCount = 1;
  std::vector<engine::Vector2> singles;
  for (int i = 0; i < 10; ++i) singles.push_back({static_cast<float>(i) * 3, 0});
  const auto cells = PlaceCells(singles);
  m.ForceCheckSplit();
  ASSERT_EQ(m._subGroups().size(), 8u);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(cells[static_cast<size_t>(i)]->groupIndex(), i);
  for (int i = 8; i < 10; ++i) {  // beyond the eighth piece: left as they were until a later check
    EXPECT_EQ(cells[static_cast<size_t>(i)]->groupIndex(), 0);
    EXPECT_EQ(cells[static_cast<size_t>(i)]->Owner().Parent(), Container(0));
    EXPECT_TRUE(cells[static_cast<size_t>(i)]->IsInColony());
  }
}

TEST_F(Split, ForcedCheckIgnoresTheSwitchAndStartsNoDelay) {
  Mushroom& m = StartColony(2, 130);
  m.canSplit = false;
  m.splitDelay = 1;
  PlaceCells(Join({Block({0, 0}, 60), Block({10, 0}, 55)}));
  m.Split = true;
  RunSteps(3);
  EXPECT_TRUE(m.Split) << "with canSplit off the flag is never consumed";
  EXPECT_EQ(m._subGroups().size(), 1u);
  m.ForceCheckSplit();
  EXPECT_EQ(infos.back(), "WARNING, you force a splitting check");
  EXPECT_EQ(m._subGroups().size(), 2u);
  EXPECT_FALSE(m.IsSplitReloading());
}

TEST_F(Split, CutDuringTheDelayIsCheckedWhenItEnds) {
  Mushroom& m = StartColony(2, 140);
  m.splitDelay = 0.5f;
  m.minCellCount = 0;
  // Two blocks held together by a bridge of five cells.
  std::vector<engine::Vector2> bridge;
  for (int i = 0; i < 5; ++i) bridge.push_back({4.0f + static_cast<float>(i) * kSpacing, 0});
  const auto cells = PlaceCells(Join({Block({0, 0}, 60), bridge, Block({6.0f, 0}, 55)}));
  MushroomCell* far = cells.back();

  m.Split = true;
  RunSteps(1);  // a check that finds one piece, and the delay begins
  EXPECT_EQ(m._subGroups().size(), 1u);
  EXPECT_TRUE(m.IsSplitReloading());

  RunSteps(5);
  for (size_t i = 60; i < 65; ++i) ASSERT_TRUE(m.RemoveCell(cells[i]));
  m.Split = true;
  RunSteps(19);  // 24 steps after the first check: still within 0.5 s
  EXPECT_EQ(far->groupIndex(), 0);
  EXPECT_TRUE(m.Split);
  RunSteps(1);
  EXPECT_FALSE(m.Split);
  EXPECT_EQ(far->groupIndex(), 1);
  EXPECT_EQ(m._subGroups().size(), 2u);
}

TEST_F(Split, SplitOffGroupMergesWhenItTouchesTheMainGroup) {
  Mushroom& m = StartColony(3, 60);
  m.minViableGroupCount = 5;
  const auto cells = PlaceCells(Join({Block({0, 0}, 20), Block({10, 0}, 10), Block({20, 0}, 10)}));
  m.ForceCheckSplit();
  ASSERT_EQ(cells[20]->groupIndex(), 1);
  ASSERT_EQ(cells[30]->groupIndex(), 2);
  RunSteps(1);

  // Group 2 against group 1: nothing changes. Its left column comes 0.25 from group 1's right one.
  Container(2)->transform().Translate({13.6f + 0.25f - 20, 0, 0});
  RunSteps(2);
  EXPECT_EQ(cells[30]->groupIndex(), 2);
  EXPECT_EQ(cells[20]->groupIndex(), 1);

  // Group 1 against the main group: every cell of group 1 joins container 0 in that step.
  Container(1)->transform().Translate({3.6f + 0.25f - 10, 0, 0});
  RunSteps(1);
  for (size_t i = 20; i < 30; ++i) {
    EXPECT_EQ(cells[i]->groupIndex(), 0) << i;
    EXPECT_EQ(cells[i]->Owner().Parent(), Container(0)) << i;
    EXPECT_EQ(cells[i]->GetColor(), kMain) << i;
  }
  EXPECT_EQ(cells[30]->groupIndex(), 2);
}

TEST_F(Split, MergeOfAGroupNotInTheListChangesNothing) {
  Mushroom& m = StartColony(2, 20);
  const auto cells = PlaceCells(Block({0, 0}, 3));
  cells[1]->SetGroup(1);  // a stale number from an older check
  m.Merge(0, 1);
  m.Merge(0, -1);
  EXPECT_EQ(cells[1]->groupIndex(), 1);
}

TEST_F(Split, GroupsAsText) {
  MushroomCell* a = world.CreateObject("a")->AddComponent<MushroomCell>();
  MushroomCell* b = world.CreateObject("b")->AddComponent<MushroomCell>();
  MushroomCell* c = world.CreateObject("c")->AddComponent<MushroomCell>();
  a->index = 3;
  b->index = 7;
  c->index = 5;
  EXPECT_EQ(Mushroom::GroupsToString({{a, b}, {c}}), "group00(3,7,)\ngroup01(5,)\n");
}

}  // namespace
}  // namespace game::testing
