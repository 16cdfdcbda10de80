// What the event system tells widgets: pointer presses, releases, clicks, drags and wheel turns, and
// the keys of the selected widget.
#pragma once

#include "engine/core/math.h"

namespace engine {

class EventSystem;
class InputState;

struct PointerEvent {
  int pointerId = 0;       // the touch's finger id; the mouse arrives as a finger (InputState::mouseActsAsTouch)
  Vector2 position;        // pixels from the screen's bottom left
  Vector2 delta;           // movement since the last frame, pixels
  Vector2 pressPosition;
  Vector2 scrollDelta;     // wheel notches (OnScroll only)
  bool overPressTarget = false;  // the pointer is over the widget it pressed
};

/// Implemented by components that take the pointer. The event system walks up from the graphic hit
/// to the first component that takes each kind of event, so a button inside a scroll view gets the
/// press and click while the scroll view gets the drag. A drag that starts cancels the press: the
/// pressed widget hears OnPointerUp and no click.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  [[nodiscard]] virtual bool TakesPress() const { return false; }
  virtual void OnPointerDown(const PointerEvent&) {}
  /// Each frame while pressed (overPressTarget says whether the finger is still over it).
  virtual void OnPointerHeld(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  /// After OnPointerUp, when released over the widget without dragging.
  virtual void OnPointerClick(const PointerEvent&) {}

  [[nodiscard]] virtual bool TakesDrag() const { return false; }
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}

  [[nodiscard]] virtual bool TakesScroll() const { return false; }
  virtual void OnScroll(const PointerEvent&) {}
};

/// Implemented by widgets that can be selected and then read the keys (input fields).
class KeyHandler {
 public:
  virtual ~KeyHandler() = default;
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  /// Each frame while selected and the event system runs.
  virtual void OnKeys(const InputState& input) = 0;
};

}  // namespace engine
