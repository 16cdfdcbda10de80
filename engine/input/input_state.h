// What the player is doing this frame: touches, mouse, keys, typed text. Fed by platform events or
// by an input script, read by the game.
#pragma once

#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/key.h"

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;       // small and stable while the finger is down; freed ids are reused
  Vector2 position;       // pixels, origin at the bottom left of the screen
  Vector2 deltaPosition;  // movement since the last frame
  TouchPhase phase = TouchPhase::Began;
};

enum class MouseButton : uint8_t { Left, Right, Middle };
enum class Axis : uint8_t { Horizontal, Vertical };

/// The frame protocol:
/// - BeginFrame() first: Began and Moved touches become Stationary (movement 0), Ended and Canceled
///   ones are removed, the went-down / went-up flags, scroll and typed text are cleared.
/// - Then the frame's events are applied (the Finger*, Mouse*, Key* and Text calls).
/// - Then the game reads. A touch that begins and ends between two frames is kept as Began for one
///   frame and reported Ended in the next, so quick taps are never lost.
/// - With `mouseActsAsTouch` (the default) the left mouse button drives one finger as well.
class InputState {
 public:
  InputState();
  void BeginFrame();

  // Events. `source` identifies a finger for the device (SDL's finger id, a script's touch number).
  void FingerDown(int64_t source, Vector2 position);
  void FingerMove(int64_t source, Vector2 position);
  void FingerUp(int64_t source, Vector2 position);
  /// Lifts the finger where it is.
  void FingerUp(int64_t source);
  void FingerCancel(int64_t source);
  void MouseMove(Vector2 position);
  void MouseButtonDown(MouseButton button, Vector2 position);
  void MouseButtonUp(MouseButton button, Vector2 position);
  void MouseScroll(Vector2 delta);
  void KeyDown(Key key);
  void KeyUp(Key key);
  void Text(std::string_view utf8);
  /// Focus lost: held keys and buttons go up, fingers are cancelled, so nothing sticks.
  void ReleaseAll();

  // Touches.
  [[nodiscard]] int TouchCount() const { return int(touches_.size()); }
  /// Touches in the order they began. An index out of range returns a default touch and logs an error.
  [[nodiscard]] Touch TouchAt(int index) const;
  [[nodiscard]] std::span<const Touch> Touches() const;

  // Mouse.
  [[nodiscard]] bool ButtonWentDown(MouseButton b) const { return buttonDown_[size_t(b)]; }
  [[nodiscard]] bool ButtonHeld(MouseButton b) const { return buttonHeld_[size_t(b)]; }
  [[nodiscard]] bool ButtonWentUp(MouseButton b) const { return buttonUp_[size_t(b)]; }
  [[nodiscard]] Vector2 MousePosition() const { return mousePosition_; }
  [[nodiscard]] Vector2 ScrollDelta() const { return scroll_; }

  // Keys.
  [[nodiscard]] bool KeyWentDown(Key k) const { return keyDown_[size_t(k)]; }
  [[nodiscard]] bool KeyHeld(Key k) const { return keyHeld_[size_t(k)]; }
  [[nodiscard]] bool KeyWentUp(Key k) const { return keyUp_[size_t(k)]; }
  [[nodiscard]] bool AnyKeyWentDown() const { return keyDown_.any(); }
  /// -1, 0 or 1: Horizontal from Left/A and Right/D, Vertical from Down/S and Up/W.
  [[nodiscard]] float RawAxis(Axis axis) const;
  /// "Horizontal" or "Vertical"; 0 with an error in the log for any other name.
  [[nodiscard]] float RawAxis(std::string_view name) const;

  /// UTF-8 typed this frame, for input fields.
  [[nodiscard]] std::string_view TypedText() const { return text_; }

  bool mouseActsAsTouch = true;

 private:
  struct Finger {
    int64_t source;
    bool endPending;  // ended in the frame it began; reported Ended next frame
  };
  int FindSource(int64_t source) const;
  int FreeFingerId() const;

  static constexpr int64_t kMouseSource = INT64_MIN;
  std::vector<Touch> touches_;
  std::vector<Finger> fingers_;  // parallel to touches_
  std::bitset<3> buttonDown_, buttonHeld_, buttonUp_;
  Vector2 mousePosition_;
  Vector2 scroll_;
  std::bitset<size_t(Key::Count)> keyDown_, keyHeld_, keyUp_;
  std::string text_;
};

/// The input state the runtime feeds each frame and gameplay reads. Main thread only.
[[nodiscard]] InputState& GameInput();

}  // namespace engine
