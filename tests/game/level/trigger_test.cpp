// Trigger volumes: the tag filter, the order of the enter events, the re-arm pause, destroying what
// enters, and a pause cut short by deactivation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics2d/physics2d.h"
#include "game/level/generic_trigger.h"
#include "tests/game/level/level_fixture.h"

namespace game::testing {
namespace {

using engine::Vector3;

/// Writes down the order in which its enter and exit steps run.
class RecordingTrigger : public ActionTrigger {
 public:
  void ActionOnEnter(engine::Collider& other) override { log.push_back("action enter " + other.Owner().Name()); }
  void ActionOnExit(engine::Collider& other) override { log.push_back("action exit " + other.Owner().Name()); }
  std::vector<std::string> log;
};

class TriggerTest : public LevelTest {
 protected:
  /// A static trigger box 2 × 2 at the origin carrying T.
  template <class T>
  T& MakeTrigger() {
    // The object gets no rigid body, which makes the box static. It spans -1 to 1 on both axes, so
    // balls parked at x = 5 or -5 are well clear of it.
    engine::SceneObject* o = world.CreateObject("Zone");
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({2, 2});
    return *o->AddComponent<T>();
  }
  /// A dynamic ball parked far to the side.
  engine::SceneObject* MakeBall(const char* name, const char* tag, float parkedX) {
    engine::SceneObject* o = world.CreateObject(name);
    o->SetTag(tag);
    o->transform().SetPosition({parkedX, 0, 0});
    // Without gravity a ball stays where it is put, so it enters and leaves only when a test moves
    // it.
    o->AddComponent<engine::RigidBody>()->SetGravityScale(0);
    o->AddComponent<engine::CircleCollider>()->SetRadius(0.25f);
    return o;
  }
  // Only sets the position; the trigger notices the change in the next physics step, so each move
  // is followed by RunSteps.
  static void MoveTo(engine::SceneObject* o, Vector3 p) { o->transform().SetPosition(p); }
  /// Counts OnEnter / OnExit (the designer-wired lists) through code handlers.
  void Count(ActionTrigger& t) {
    t.OnEnter.AddHandler([this] { ++enters; });
    t.OnExit.AddHandler([this] { ++exits; });
  }

  int enters = 0;
  int exits = 0;
};

TEST_F(TriggerTest, TheTagFilterLetsEverythingThroughWhenEmpty) {
  auto& t = MakeTrigger<GenericTrigger>();
  EXPECT_TRUE(t.PassTagFilter("Untagged"));
  t.tagFilter = "Player";
  EXPECT_TRUE(t.PassTagFilter("Player"));
  EXPECT_FALSE(t.PassTagFilter("Coin"));
  // An empty filter accepts every tag, but an empty tag does not pass a filter that is set.
  EXPECT_FALSE(t.PassTagFilter(""));
}

TEST_F(TriggerTest, OnlyCollidersWithTheTagCountAndTheirEventsRunInOrder) {
  auto& t = MakeTrigger<RecordingTrigger>();
  t.tagFilter = "Player";
  t.OnEnterTrigger.Add([&](engine::Collider& c) { t.log.push_back("trigger enter " + c.Owner().Name()); });
  t.OnExitTrigger.Add([&](engine::Collider& c) { t.log.push_back("trigger exit " + c.Owner().Name()); });
  t.OnEnter.AddHandler([&] { t.log.push_back("event enter"); });
  t.OnExit.AddHandler([&] { t.log.push_back("event exit"); });
  engine::SceneObject* cell = MakeBall("Cell", "Player", 5);
  engine::SceneObject* rock = MakeBall("Rock", "Untagged", -5);
  // One step with both balls outside, so that the moves below count as entering.
  RunSteps(1);

  MoveTo(cell, {0.5f, 0, 0});
  // Rock is inside the zone too, but about 1.1 away from Cell. With radii of 0.25 the balls do not
  // touch, and only the tag keeps Rock out of the log.
  MoveTo(rock, {-0.5f, 0.5f, 0});
  RunSteps(1);
  MoveTo(cell, {5, 0, 0});
  MoveTo(rock, {-5, 0, 0});
  RunSteps(1);
  // For both directions the order is the trigger list with the collider, then the overridden
  // action, then the designer-wired event.
  EXPECT_EQ(t.log, (std::vector<std::string>{"trigger enter Cell", "action enter Cell", "event enter",
                                             "trigger exit Cell", "action exit Cell", "event exit"}));
}

TEST_F(TriggerTest, WithWaitDelayALeaveSoonAfterTheEnterIsIgnored) {
  auto& t = MakeTrigger<GenericTrigger>();
  t.waitDelay = true;
  t.delay = 0.5f;
  Count(t);
  engine::SceneObject* ball = MakeBall("Ball", "Untagged", 5);
  RunSteps(1);

  MoveTo(ball, {0, 0, 0});
  RunSteps(1);
  EXPECT_FALSE(t.allowInOut);
  RunSteps(5);  // 0.1 s later
  MoveTo(ball, {5, 0, 0});
  RunSteps(1);
  EXPECT_EQ(enters, 1);
  // The ball left during the pause, so its exit is not counted.
  EXPECT_EQ(exits, 0);

  // A step is 0.02 s, since 5 steps make 0.1 s. By now 5 + 1 + 25 = 31 steps, or 0.62 s, have
  // passed since the enter, more than the delay of 0.5 s.
  RunSteps(25);  // past the delay
  EXPECT_TRUE(t.allowInOut);
  MoveTo(ball, {0, 0, 0});
  RunSteps(1);
  EXPECT_EQ(enters, 2);
}

TEST_F(TriggerTest, DestroyOnEnterDestroysWhatPassesTheFilter) {
  auto& t = MakeTrigger<GenericTrigger>();
  t.DestroyOnEnter = true;
  t.tagFilter = "Player";
  // Handles are used because Cell gets destroyed: a handle then tests false, where a raw pointer
  // would dangle.
  engine::Handle<engine::SceneObject> cell = MakeBall("Cell", "Player", 5);
  engine::Handle<engine::SceneObject> rock = MakeBall("Rock", "Untagged", -5);
  RunSteps(1);
  MoveTo(cell, {0.5f, 0, 0});
  MoveTo(rock, {-0.5f, 0, 0});
  RunSteps(1);
  EXPECT_FALSE(cell);
  EXPECT_TRUE(rock);
}

TEST_F(TriggerTest, APauseCutShortByDeactivationReArmsWhenTheTriggerIsBack) {
  auto& t = MakeTrigger<GenericTrigger>();
  t.waitDelay = true;
  t.delay = 0.5f;
  Count(t);
  engine::SceneObject* ball = MakeBall("Ball", "Untagged", 5);
  RunSteps(1);
  MoveTo(ball, {0, 0, 0});
  RunSteps(1);
  ASSERT_FALSE(t.allowInOut);

  t.Owner().SetActive(false);  // stops the pause's routine
  MoveTo(ball, {5, 0, 0});
  RunSteps(30);
  t.Owner().SetActive(true);
  // No step runs between SetActive(true) and this check, so the re-arming cannot depend on the
  // interrupted pause resuming.
  EXPECT_TRUE(t.allowInOut);
  MoveTo(ball, {0, 0, 0});
  RunSteps(1);
  // The first enter came before the deactivation; the second shows that the trigger really
  // responds again.
  EXPECT_EQ(enters, 2);
}

}  // namespace
}  // namespace game::testing
