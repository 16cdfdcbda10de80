// Hazards: removal of main-group cells only, the split flag, pulses and sounds held back per hazard,
// the sound's chance, and the scale taken at creation.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics2d/physics2d.h"
#include "game/audio/sound_repeater.h"
#include "game/level/haptic_service.h"
#include "game/level/mushroom_destroyer.h"
#include "tests/game/level/level_fixture.h"

namespace game::testing {
namespace {

/// Counts plays instead of sounding (no Sound on its object).
class CountingRepeater : public SoundRepeater {
 public:
  void Play() override { ++plays; }
  int plays = 0;

 protected:
  void OnFirstRun() override {}
};

class HazardTest : public LevelTest {
 protected:
  /// A hazard whose trigger box covers `size` around `centre`, inactive until the test shows it.
  MushroomDestroyer& MakeHazard(engine::Vector2 centre, engine::Vector2 size) {
    engine::SceneObject* o = world.CreateObject("Saw");
    o->SetActive(false);
    o->transform().SetPosition({centre.x, centre.y, 0});
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize(size);
    hazard = o->AddComponent<MushroomDestroyer>();
    repeater = world.CreateObject("SawSound")->AddComponent<CountingRepeater>();
    hazard->sound = repeater;
    hazard->useSoundOnDestroy = true;
    return *hazard;
  }

  /// The cell's own trigger volume, as the physics hands it over.
  static engine::Collider& TriggerOf(MushroomCell* cell) { return *cell->Owner().GetComponent<engine::CircleCollider>(); }
  [[nodiscard]] int Pulses() const { return static_cast<int>(HapticService().PulseCount() - pulsesAtStart_); }

  MushroomDestroyer* hazard = nullptr;
  CountingRepeater* repeater = nullptr;

 private:
  uint64_t pulsesAtStart_ = HapticService().PulseCount();
};

TEST_F(HazardTest, ManyCellsInOneStepAreAllRemovedWithOnePulseAndOneSound) {
  StartColonyWithCells(Row(12));
  colony->minCellCount = 5;
  MakeHazard({1.8f, 0}, {4.0f, 1});  // over the first ten cells
  hazard->Owner().SetActive(true);
  RunSteps(1);

  // Ten removal requests; the colony honours them down to its minimum of five, and is flagged anyway.
  EXPECT_EQ(colony->activeCells().size(), 5u);
  EXPECT_TRUE(colony->Split);
  EXPECT_EQ(Pulses(), 1);
  EXPECT_EQ(repeater->plays, 1);
  EXPECT_TRUE(hazard->waithaptic);
  EXPECT_TRUE(hazard->reloadSound);
  RunSteps(3);
  EXPECT_FALSE(hazard->waithaptic);
  EXPECT_FALSE(hazard->reloadSound);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(HazardTest, CellsOutsideTheMainGroupOrInTheEndZonePassUnharmed) {
  struct Case {
    const char* name;
    void (*prepare)(MushroomCell&);
  };
  const Case cases[] = {
      {"split-off group", [](MushroomCell& c) { c.SetGroup(1); }},
      {"in the end zone", [](MushroomCell& c) { c.IsInEndZone = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.DestroyImmediate(colony ? &colony->Owner() : nullptr);
    auto cells = StartColonyWithCells({{0, 0}, {5, 0}});
    c.prepare(*cells[0]);
    MakeHazard({0, 0}, {1, 1});
    hazard->Owner().SetActive(true);
    RunSteps(2);
    EXPECT_TRUE(cells[0]->IsInColony());
    EXPECT_EQ(colony->activeCells().size(), 2u);
    EXPECT_FALSE(colony->Split);
    EXPECT_EQ(Pulses(), 0);
    EXPECT_EQ(repeater->plays, 0);
    world.DestroyImmediate(&hazard->Owner());
    world.DestroyImmediate(world.FindObject("Grid"));
  }
}

TEST_F(HazardTest, PulsesAndSoundsAreHeldBackByTheirOwnPausesAndEnablingEndsThem) {
  auto cells = StartColonyWithCells(Row(8));
  MakeHazard({-10, 0}, {1, 1});
  hazard->hapticPulseMinDelay = 0.1f;
  hazard->Owner().SetActive(true);
  int next = 0;
  auto touch = [&] { hazard->OnTriggerEntered(TriggerOf(cells[static_cast<size_t>(next++)])); };

  touch();  // t = 0
  EXPECT_EQ(Pulses(), 1);
  EXPECT_EQ(repeater->plays, 1);
  RunSteps(2);  // 0.04 s: both pauses run
  touch();
  EXPECT_EQ(Pulses(), 1);
  EXPECT_EQ(repeater->plays, 1);
  RunSteps(1);  // 0.06 s: the sound's 0.05 s are over, the pulse's 0.1 s are not
  touch();
  EXPECT_EQ(Pulses(), 1);
  EXPECT_EQ(repeater->plays, 2);
  RunSteps(3);  // 0.12 s
  touch();
  EXPECT_EQ(Pulses(), 2);
  EXPECT_EQ(repeater->plays, 3);

  // Every contact removed its cell, paused or not.
  EXPECT_EQ(colony->activeCells().size(), 4u);

  RunSteps(2);  // 0.16 s: the pulse paused until 0.22 s
  hazard->SetEnabled(false);
  hazard->SetEnabled(true);
  touch();
  EXPECT_EQ(Pulses(), 3);
  EXPECT_EQ(repeater->plays, 4);
  // The pause from before the re-enable would have ended at 0.22 s; the new one runs to 0.26 s.
  RunSteps(4);
  EXPECT_TRUE(hazard->waithaptic);
}

TEST_F(HazardTest, TheSoundPlaysWhenTheDrawIsAboveTheProbability) {
  struct Case {
    float probability;
    int plays;
  };
  for (const Case c : {Case{1, 0}, Case{0, 5}}) {
    SCOPED_TRACE(c.probability);
    world.DestroyImmediate(colony ? &colony->Owner() : nullptr);
    world.DestroyImmediate(world.FindObject("Grid"));
    auto cells = StartColonyWithCells(Row(6));
    MakeHazard({-10, 0}, {1, 1});
    hazard->playSoundProbability = c.probability;
    hazard->Owner().SetActive(true);
    for (int i = 0; i < 5; ++i) {
      hazard->OnTriggerEntered(TriggerOf(cells[static_cast<size_t>(i)]));
      RunSteps(3);  // past the sound pause
    }
    EXPECT_EQ(repeater->plays, c.plays);
    world.DestroyImmediate(&hazard->Owner());
  }
}

TEST_F(HazardTest, ASoundWithoutItsRepeaterIsReportedAndTheCellStillGoes) {
  auto cells = StartColonyWithCells(Row(2));
  MakeHazard({0, 0}, {0.3f, 0.3f});
  hazard->sound = nullptr;
  hazard->Owner().SetActive(true);
  RunSteps(1);
  EXPECT_FALSE(cells[0]->IsInColony());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("`sound` is not"), std::string::npos) << errors[0];
}

TEST_F(HazardTest, TheScaleBecomesUniformFromItsXTimesTheMultiplier) {
  MushroomDestroyer::SCALE_MULTIPLIER = 1.5f;
  engine::SceneObject* o = world.CreateObject("Saw");
  o->SetActive(false);
  o->transform().SetLocalScale({2, 1, 3});
  auto* made = o->AddComponent<MushroomDestroyer>();
  o->SetActive(true);
  MushroomDestroyer::SCALE_MULTIPLIER = 1;
  EXPECT_FLOAT_EQ(made->baseScale, 2);
  EXPECT_EQ(o->transform().LocalScale(), (engine::Vector3{3, 3, 3}));
}

}  // namespace
}  // namespace game::testing
