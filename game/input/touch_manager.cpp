// The per-frame gesture step over the engine's touch list.
#include "game/input/touch_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"
#include "game/input/pinch_detector.h"

namespace game {

using engine::Vector2;

TouchManager::TouchManager(TouchManagerSettings& s) : settings(s) { SetRectZone(settings.touchRectArea); }

// A zone x of 0.25 on a screen 1080 pixels wide becomes 270.
void TouchManager::SetRectZone(engine::Rect zone) {
  const float w = float(engine::Screen::Width()), h = float(engine::Screen::Height());
  inputRect_ = {zone.x * w, zone.y * h, zone.width * w, zone.height * h};
}

bool TouchManager::IsTouchInRectZone(Vector2 pos) const {
  if (!settings.useRectZone) return true;
  // The inequality flips the answer when the zone is inverted: a position then passes only outside
  // the rectangle.
  return inputRect_.Contains(pos) != settings.touchZoneInverse;
}

void TouchManager::ActivateMoveTypes() {
  settings.useMoveType = true;
  SetSensitivity(settings.moveTypeSensitivity);
}

void TouchManager::DeactivateMoveTypes() { settings.useMoveType = false; }

// Higher sensitivity lowers the speed a stroke must exceed. On a screen 1080 pixels wide, 0.5 asks
// for more than 540 pixels per second sideways, 0 for more than 1080, and 1 for any movement.
void TouchManager::SetSensitivity(float s) {
  s = std::clamp(s, 0.0f, 1.0f);
  MoveTypeTresholds = {(1 - s) * float(engine::Screen::Width()), (1 - s) * float(engine::Screen::Height())};
}

// Three or more fingers also count as DOUBLE, though PinchDetector then reports nothing because it
// wants exactly two.
void TouchManager::DetectTouchState() {
  const int count = engine::GameInput().TouchCount();
  currentTouchState_ = count >= 2 ? TouchState::DOUBLE : count == 1 ? TouchState::SINGLE : TouchState::NONE;
}

void TouchManager::UpdateTouch() {
  const engine::InputState& input = engine::GameInput();
  // DOUBLE is held until the check at the end of this method sees at most one finger, so detection
  // is skipped while it lasts.
  if (currentTouchState_ != TouchState::DOUBLE) DetectTouchState();

  if (currentTouchState_ == TouchState::SINGLE && input.TouchCount() > 0) {
    const engine::Touch touch = input.TouchAt(0);
    if (!IsTouchInRectZone(touch.position)) return;
    switch (touch.phase) {
      case engine::TouchPhase::Began: OnDown(touch.position, touch.position); break;
      // previousPos is still last frame's position here; it is overwritten only after the event
      // has run.
      case engine::TouchPhase::Moved: OnHeld(touch.position, previousPos); break;
      case engine::TouchPhase::Ended:
        OnUp(touch.position, previousPos);
        currentTouchState_ = TouchState::NONE;
        break;
      case engine::TouchPhase::Stationary:
      case engine::TouchPhase::Canceled: break;
    }
    previousPos = touch.position;
  } else if (currentTouchState_ == TouchState::DOUBLE) {
    // With two-finger touch off, a DOUBLE state still keeps the single-finger events from running.
    if (settings.useTwoFingerTouch) {
      PinchDetector::CalculatePinch();
      if (PinchDetector::pinchDistanceDelta != 0) OnPinch();
      if (PinchDetector::turnAngleDelta != 0) OnTurn();
    }
    if (input.TouchCount() <= 1) currentTouchState_ = TouchState::NONE;
  }
}

void TouchManager::OnDown(Vector2 current, Vector2 previous) {
  OnTouchDown.Invoke(current, previous);
  // Allows one swipe for this touch; DetectMoveTypes takes the permission back once it has
  // reported a direction.
  oneMoveTypePerTouch = true;
  beginDragPos = current;
}

void TouchManager::OnHeld(Vector2 current, Vector2 previous) {
  OnTouchHeld.Invoke(current, previous);
  if (!settings.useMoveType || !oneMoveTypePerTouch) return;
  DetectMoveTypes(current - previous);
}

void TouchManager::OnUp(Vector2 current, Vector2 previous) {
  // Exactly one of the two specific events runs, then OnTouchUp in either case. Without the drag
  // restriction every release counts as no drag.
  if (settings.useDragRestriction && IsDragRestrictionApply(current - beginDragPos))
    OnTouchUpAfterDrag.Invoke(current, previous);
  else
    OnTouchUpNoDrag.Invoke(current, previous);
  OnTouchUp.Invoke(current, previous);
}

void TouchManager::OnPinch() { OnPinchHeld.Invoke(PinchDetector::pinchDistanceDelta); }
void TouchManager::OnTurn() { OnTurnHeld.Invoke(PinchDetector::turnAngleDelta); }

void TouchManager::DetectMoveTypes(Vector2 delta) {
  // The frame's real duration: a paused game (time scale 0) still measures strokes.
  const float dt = engine::GameClock().unscaledDeltaTime();
  if (dt <= 0) return;
  // Speed in pixels per second, so the result does not hang on the frame rate: 12 pixels in 0.02 s
  // is 600, which passes a threshold of 540 and gives Right.
  const Vector2 v = delta / dt;
  TouchMoveType direction = TouchMoveType::None;
  // The horizontal axis is tested first, so a diagonal stroke past both thresholds counts as Left
  // or Right.
  if (std::fabs(v.x) > MoveTypeTresholds.x)
    direction = v.x < 0 ? TouchMoveType::Left : TouchMoveType::Right;
  else if (std::fabs(v.y) > MoveTypeTresholds.y)
    direction = v.y < 0 ? TouchMoveType::Down : TouchMoveType::Up;
  if (direction == TouchMoveType::None) return;
  // While the OnMove listeners run, LastMoveType() still gives the earlier stroke.
  OnMove.Invoke(direction);
  lastMoveType_ = direction;
  oneMoveTypePerTouch = false;
}

// Measures from where the touch began, not along its path, so a finger that returns to its start
// counts as no drag. With 0.1 on a width of 1080, more than 108 pixels sideways is a drag; either
// axis is enough.
bool TouchManager::IsDragRestrictionApply(Vector2 delta) const {
  return std::fabs(delta.x) > settings.dragTreshold * float(engine::Screen::Width()) ||
         std::fabs(delta.y) > settings.dragTreshold * float(engine::Screen::Height());
}

}  // namespace game
