// Gestures from touches: zone, held only on movement, tap or drag, one direction per touch, pinch.
#include "game/input/pinch_detector.h"
#include "tests/game/input/touch_fixture.h"

namespace game::testing {
namespace {

using V = engine::Vector2;

// Plays finger scripts through a TouchManager, mostly one line per frame, and compares the
// fixture's log or the manager's state. A line starts the frame, applies the finger events and
// then calls Step, so the manager sees the input of that same frame. The settings are declared
// before the manager because it is built from them, and cases change them afterwards, counting on
// the manager to read the current values. The touch zone is the exception: it is handed over again
// with SetRectZone.
class TouchManagerTest : public TouchTest {
 protected:
  void Step() { manager.UpdateTouch(); }
  TouchManagerSettings settings;
  TouchManager manager{settings};
};

TEST_F(TouchManagerTest, RestingFingerSendsNoHeldAndTapEndsWithUp) {
  Record(manager);
  Frame(); input.FingerDown(1, V(100, 100)); Step();
  Frame(); Step();  // resting: stationary
  Frame(); input.FingerMove(1, V(110, 100)); Step();
  Frame(); input.FingerUp(1, V(110, 100)); Step();
  // The tap comes before the up, and both name the previous position, 110,100, not the point where
  // the finger went down.
  EXPECT_EQ(events, (std::vector<std::string>{"down 100,100 from 100,100", "held 110,100 from 100,100",
                                              "tap 110,100 from 110,100", "up 110,100 from 110,100"}));
  EXPECT_EQ(manager.CurrentTouchState(), TouchState::NONE);
}

TEST_F(TouchManagerTest, CancelledTouchSendsNoUp) {
  Record(manager);
  Frame(); input.FingerDown(1, V(100, 100)); Step();
  Frame(); input.FingerCancel(1); Step();
  Frame(); Step();
  EXPECT_EQ(events, std::vector<std::string>{"down 100,100 from 100,100"});
  EXPECT_EQ(manager.CurrentTouchState(), TouchState::NONE);
}

TEST_F(TouchManagerTest, TouchFromOutsideTheZoneIsPickedUpWhenItSlidesIn) {
  // The zone is given in fractions of the screen: 0.5 of the height of 2000 is 1000.
  settings.touchRectArea = {0, 0, 1, 0.5f};  // the lower half: y < 1000
  manager.SetRectZone(settings.touchRectArea);
  Record(manager);
  Frame(); input.FingerDown(1, V(100, 1500)); Step();
  Frame(); input.FingerMove(1, V(100, 900)); Step();
  Frame(); input.FingerMove(1, V(100, 800)); Step();
  // The press outside the zone leaves no down and no stored position, so the first held reports
  // 0,0 as its origin. Code that uses the difference would see a jump there.
  EXPECT_EQ(events, (std::vector<std::string>{"held 100,900 from 0,0", "held 100,800 from 100,900"}));

  settings.touchZoneInverse = true;
  EXPECT_TRUE(manager.IsTouchInRectZone(V(0, 1000)));  // the zone's top edge is outside it
  EXPECT_FALSE(manager.IsTouchInRectZone(V(0, 999)));
}

TEST_F(TouchManagerTest, OneDirectionPerTouchWithZeroThresholdsUntilActivated) {
  settings.useMoveType = true;  // set in the asset, ActivateMoveTypes never called
  Record(manager);
  Frame(); input.FingerDown(1, V(500, 500)); Step();
  // While the thresholds are zero, a single pixel is enough to settle the direction as Up. The
  // much longer stroke to the lower left in the next frame must not add a second one.
  Frame(); input.FingerMove(1, V(500, 501)); Step();
  Frame(); input.FingerMove(1, V(400, 300)); Step();
  // The down and the first held fill places 0 and 1, so the direction is third.
  EXPECT_EQ(events[2], "move" + std::to_string(int(TouchMoveType::Up)));
  EXPECT_EQ(std::count_if(events.begin(), events.end(), [](auto& e) { return e.starts_with("move"); }), 1);
}

TEST_F(TouchManagerTest, DiagonalStrokeIsHorizontal) {
  manager.ActivateMoveTypes();  // sensitivity 0.5: 500 px/s across, 1000 px/s up
  Record(manager);
  Frame(); input.FingerDown(1, V(500, 500)); Step();
  // In 1/60 s, 20 px become 1200 px/s and 30 px become 1800. Both are over their thresholds, and
  // although the upward speed is higher, the stroke is reported as Left.
  Frame(); input.FingerMove(1, V(480, 530)); Step();  // -1200 px/s across, 1800 up
  EXPECT_EQ(manager.LastMoveType(), TouchMoveType::Left);
}

// One way to lift a finger that went down at 100,100: where it ends, and how the text just before
// the final up must begin.
struct ReleaseCase {
  const char* name;
  bool restriction;
  V end;
  const char* expected;
};

class DragRestriction : public TouchManagerTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(DragRestriction, TellsTapFromDrag) {
  settings.useDragRestriction = GetParam().restriction;
  Record(manager);
  Frame(); input.FingerDown(1, V(100, 100)); Step();
  Frame(); input.FingerMove(1, V(300, 300)); Step();  // the path does not count, only the end
  Frame(); input.FingerUp(1, GetParam().end); Step();
  EXPECT_TRUE(events[events.size() - 2].starts_with(GetParam().expected)) << events[events.size() - 2];
  EXPECT_TRUE(events.back().starts_with("up"));
}

// Measured from 100,100, a distance of 100 across is still a tap and 101 is a drag; upwards, 201
// is a drag. Without the restriction even 800 both ways is a tap. The names become part of the
// test names, where GoogleTest accepts no spaces.
INSTANTIATE_TEST_SUITE_P(Releases, DragRestriction,
                         ::testing::Values(ReleaseCase{"NoRestriction", false, V(900, 900), "tap"},
                                           ReleaseCase{"ExactlyTheThreshold", true, V(200, 150), "tap"},
                                           ReleaseCase{"PastItAcross", true, V(201, 100), "drag"},
                                           ReleaseCase{"PastItUp", true, V(100, 301), "drag"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(TouchManagerTest, PinchNeedsMovementAboveATenthOfAPixel) {
  settings.useTwoFingerTouch = true;
  Record(manager);
  Frame(); input.FingerDown(1, V(100, 100)); input.FingerDown(2, V(300, 100)); Step();
  Frame(); Step();  // both rest
  // A move of 0.05 px stays under the limit of 0.1, while the next one, of 49.95 px, passes it.
  Frame(); input.FingerMove(2, V(300.05f, 100)); Step();
  EXPECT_EQ(std::count(events.begin(), events.end(), "pinch"), 0);
  Frame(); input.FingerMove(2, V(350, 100)); Step();
  EXPECT_EQ(std::count(events.begin(), events.end(), "pinch"), 1);
  // Both fingers stay at y = 100, so the line between them never turns.
  EXPECT_EQ(std::count(events.begin(), events.end(), "turn"), 0);
}

TEST_F(TouchManagerTest, LiftingOneOfTwoFingersHandsBackToOneWithoutADown) {
  settings.useTwoFingerTouch = true;
  Record(manager);
  Frame(); input.FingerDown(1, V(100, 100)); Step();
  Frame(); input.FingerMove(1, V(120, 100)); Step();
  Frame(); input.FingerDown(2, V(400, 400)); Step();
  EXPECT_EQ(manager.CurrentTouchState(), TouchState::DOUBLE);
  // The lifted finger is still listed in this frame, so the change back to one finger shows in the
  // next, where the resting finger 1 leaves the state at NONE.
  Frame(); input.FingerUp(2); Step();  // still two this frame (ended)
  Frame(); Step();
  EXPECT_EQ(manager.CurrentTouchState(), TouchState::NONE);
  Frame(); input.FingerMove(1, V(150, 100)); Step();
  // The position from before the second finger, 120,100, is kept, so the stroke goes on from there
  // without a jump.
  EXPECT_EQ(events.back(), "held 150,100 from 120,100");
  EXPECT_EQ(std::count_if(events.begin(), events.end(), [](auto& e) { return e.starts_with("down"); }), 1);
}

TEST(PinchDetectorAngle, MeasuredFromTheXAxisTowardsY) {
  EXPECT_FLOAT_EQ(PinchDetector::Angle(V(0, 0), V(1, 0)), 0);
  EXPECT_FLOAT_EQ(PinchDetector::Angle(V(0, 0), V(0, 1)), 90);
  EXPECT_FLOAT_EQ(PinchDetector::Angle(V(0, 0), V(-1, 0)), 180);
  // The result runs from 0 up to 360 degrees, so straight down is 270 and not the -90 that atan2
  // would give.
  EXPECT_FLOAT_EQ(PinchDetector::Angle(V(0, 0), V(0, -1)), 270);
}

}  // namespace
}  // namespace game::testing
