// Touch phases across frames, the mouse as a finger, key and button edges, axes.
#include <gtest/gtest.h>

#include "engine/input/input_state.h"
#include "engine/input/key.h"

namespace engine {
namespace {

// Feeds finger, mouse, key and text events straight into an InputState and checks what it reports
// within a frame and after the next. BeginFrame is the clock: events that follow it belong to the
// new frame, while edges, movement deltas and typed text from the frame before are dropped.
// Touches and held keys live on across frames until they are released. The last test leaves the
// state aside and checks the mapping between keys and their names.
TEST(InputStateTest, TouchPhasesAgeFrameByFrame) {
  InputState in;
  in.BeginFrame();
  in.FingerDown(77, {10, 20});
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Began);
  // The platform's id 77 is not passed on; the first finger gets number 0.
  EXPECT_EQ(in.TouchAt(0).fingerId, 0);

  in.BeginFrame();
  EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Stationary);
  in.FingerMove(77, {15, 20});
  in.FingerMove(77, {18, 25});
  EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Moved);
  // The two moves add (5, 0) and (3, 5).
  EXPECT_EQ(in.TouchAt(0).deltaPosition, Vector2(8, 5));  // summed over the frame's events

  in.BeginFrame();
  EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(in.TouchAt(0).deltaPosition, Vector2(0, 0));
  in.FingerUp(77, {18, 25});
  // A lifted finger stays in the list for the rest of its frame, so that readers can see it end;
  // the next BeginFrame removes it.
  EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Ended);

  in.BeginFrame();
  EXPECT_EQ(in.TouchCount(), 0);
}

// Both events fall into one frame, but a touch has one phase at a time. The end is held back a
// frame, so code that waits for Began does not miss a quick tap.
TEST(InputStateTest, TapBetweenTwoFramesIsSeenBeganThenEnded) {
  InputState in;
  in.BeginFrame();
  in.FingerDown(1, {5, 5});
  in.FingerUp(1, {6, 5});
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Began);
  in.BeginFrame();
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Ended);
  // The delayed Ended still carries the position of the release, not that of the press.
  EXPECT_EQ(in.TouchAt(0).position, Vector2(6, 5));
  in.BeginFrame();
  EXPECT_EQ(in.TouchCount(), 0);
}

// A new finger takes the lowest free number. 1000 and 2000 get 0 and 1; once 1000 has ended and a
// frame has passed, 3000 gets 0 again.
TEST(InputStateTest, FingerIdsAreSmallAndReused) {
  InputState in;
  in.BeginFrame();
  in.FingerDown(1000, {0, 0});
  in.FingerDown(2000, {1, 1});
  EXPECT_EQ(in.TouchAt(1).fingerId, 1);
  in.BeginFrame();
  in.FingerUp(1000, {0, 0});
  in.BeginFrame();
  in.FingerDown(3000, {2, 2});
  ASSERT_EQ(in.TouchCount(), 2);
  // The list keeps the order of arrival, so an index is not a finger number: the older finger 1
  // now comes before the new finger 0.
  EXPECT_EQ(in.TouchAt(0).fingerId, 1);
  EXPECT_EQ(in.TouchAt(1).fingerId, 0);
  EXPECT_EQ(in.TouchAt(5).phase, TouchPhase::Began);  // out of range: a default touch, logged
}

TEST(InputStateTest, LeftMouseButtonActsAsOneFingerUnlessTurnedOff) {
  for (const bool asTouch : {true, false}) {
    InputState in;
    in.mouseActsAsTouch = asTouch;
    in.BeginFrame();
    in.MouseButtonDown(MouseButton::Left, {100, 100});
    EXPECT_TRUE(in.ButtonWentDown(MouseButton::Left));
    EXPECT_TRUE(in.ButtonHeld(MouseButton::Left));
    // Turning the setting off removes just the touch; the button's own edges and held state are
    // checked in both passes.
    EXPECT_EQ(in.TouchCount(), asTouch ? 1 : 0);
    in.BeginFrame();
    in.MouseMove({120, 90});
    EXPECT_FALSE(in.ButtonWentDown(MouseButton::Left));
    EXPECT_EQ(in.MousePosition(), Vector2(120, 90));
    if (asTouch) {
      EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Moved);
      // From (100, 100) to (120, 90).
      EXPECT_EQ(in.TouchAt(0).deltaPosition, Vector2(20, -10));
    }
    in.BeginFrame();
    in.MouseButtonUp(MouseButton::Left, {120, 90});
    EXPECT_TRUE(in.ButtonWentUp(MouseButton::Left));
    EXPECT_FALSE(in.ButtonHeld(MouseButton::Left));
    if (asTouch) {
      EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Ended);
    }
    in.BeginFrame();
    EXPECT_EQ(in.TouchCount(), 0);
    // Moving without the button is no finger.
    in.MouseMove({10, 10});
    EXPECT_EQ(in.TouchCount(), 0);
  }
}

TEST(InputStateTest, KeysHaveEdgesAndAxesCombineArrowsAndLetters) {
  InputState in;
  in.BeginFrame();
  in.KeyDown(Key::Escape);
  in.KeyDown(Key::Escape);  // repeats do not make a second edge
  EXPECT_TRUE(in.KeyWentDown(Key::Escape));
  EXPECT_TRUE(in.KeyHeld(Key::Escape));
  EXPECT_TRUE(in.AnyKeyWentDown());
  in.BeginFrame();
  EXPECT_FALSE(in.KeyWentDown(Key::Escape));
  EXPECT_TRUE(in.KeyHeld(Key::Escape));
  in.KeyUp(Key::Escape);
  EXPECT_TRUE(in.KeyWentUp(Key::Escape));
  // The key stops being held at once, in the same frame that reports its up edge.
  EXPECT_FALSE(in.KeyHeld(Key::Escape));
  in.BeginFrame();
  EXPECT_FALSE(in.KeyWentUp(Key::Escape));

  struct Case {
    std::vector<Key> held;
    float horizontal, vertical;
  };
  // Opposite keys cancel even when one is an arrow and the other a letter, and two keys for the
  // same direction do not add up: Left with A gives -1, not -2.
  const Case cases[] = {
      {{}, 0, 0},
      {{Key::Right}, 1, 0},
      {{Key::A}, -1, 0},
      {{Key::Left, Key::D}, 0, 0},
      {{Key::Left, Key::A}, -1, 0},
      {{Key::W}, 0, 1},
      {{Key::Down, Key::Right}, 1, -1},
  };
  for (const Case& c : cases) {
    InputState keys;
    keys.BeginFrame();
    for (Key k : c.held) keys.KeyDown(k);
    EXPECT_EQ(keys.RawAxis(Axis::Horizontal), c.horizontal);
    EXPECT_EQ(keys.RawAxis("Vertical"), c.vertical);
  }
  // An unknown axis name reads as 0.
  EXPECT_EQ(in.RawAxis("Sideways"), 0);
}

// The key and the button report ordinary up edges, but the finger ends as Canceled, not Ended, so
// a reader can tell a forced release from a real lift.
TEST(InputStateTest, ReleaseAllLetsNothingStick) {
  InputState in;
  in.BeginFrame();
  in.KeyDown(Key::Space);
  in.FingerDown(3, {1, 1});
  in.MouseButtonDown(MouseButton::Right, {0, 0});
  in.BeginFrame();
  in.ReleaseAll();
  EXPECT_TRUE(in.KeyWentUp(Key::Space));
  EXPECT_TRUE(in.ButtonWentUp(MouseButton::Right));
  EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Canceled);
  in.BeginFrame();
  EXPECT_EQ(in.TouchCount(), 0);
  EXPECT_FALSE(in.KeyHeld(Key::Space));
}

TEST(InputStateTest, TypedTextLastsOneFrame) {
  InputState in;
  in.BeginFrame();
  in.Text("ab");
  in.Text("\xc3\xa9");
  // Several text events in one frame are joined in order, and a multi-byte character arrives
  // whole.
  EXPECT_EQ(in.TypedText(), "ab\xc3\xa9");
  in.BeginFrame();
  EXPECT_EQ(in.TypedText(), "");
}

TEST(KeyTest, NamesRoundTrip) {
  // Starts at 1, so the key with value 0 is left out. Two keys sharing a name would fail here,
  // since a name leads back to a single key.
  for (int k = 1; k < int(Key::Count); ++k) EXPECT_EQ(KeyFromName(KeyName(Key(k))), Key(k)) << KeyName(Key(k));
  // Lookup ignores case here, and a key may have a second name, as 7 and Enter do.
  EXPECT_EQ(KeyFromName("escape"), Key::Escape);
  EXPECT_EQ(KeyFromName("7"), Key::Digit7);
  EXPECT_EQ(KeyFromName("Enter"), Key::Return);
  EXPECT_EQ(KeyFromName("Hyper"), std::nullopt);
}

}  // namespace
}  // namespace engine
