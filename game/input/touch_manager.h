// Turns the engine's touches into gesture events: down, held, up (tap or drag), one swipe direction
// per touch, pinch and turn. One instance for the whole run, stepped by the input switch.
#pragma once

#include "engine/core/math.h"
#include "engine/core/multicast.h"
#include "game/input/touch_manager_settings.h"

namespace game {

enum class TouchState { NONE = 0, SINGLE = 1, DOUBLE = 2 };
enum class TouchMoveType { None = 0, Up = 1, Down = 2, Right = 3, Left = 4 };

/// (currentTouch, previousTouch) in screen pixels.
using TouchMoveAction = engine::Multicast<engine::Vector2, engine::Vector2>;
using TouchMoveEvent = engine::Multicast<TouchMoveType>;
using TwoFingerAction = engine::Multicast<float>;

class TouchManager {
 public:
  explicit TouchManager(TouchManagerSettings& settings);

  TouchManagerSettings& settings;

  [[nodiscard]] const engine::Rect& InputRect() const { return inputRect_; }
  [[nodiscard]] TouchState CurrentTouchState() const { return currentTouchState_; }
  [[nodiscard]] TouchMoveType LastMoveType() const { return lastMoveType_; }
  engine::Vector2 MoveTypeTresholds{0, 0};  // pixels per second: x horizontal, y vertical

  TouchMoveAction OnTouchDown, OnTouchHeld, OnTouchUp, OnTouchUpNoDrag, OnTouchUpAfterDrag;
  TouchMoveEvent OnMove;
  TwoFingerAction OnPinchHeld, OnTurnHeld;

  /// The zone in screen pixels, from fractions of the screen as it is now (not followed on resize).
  void SetRectZone(engine::Rect rectZone);
  [[nodiscard]] bool IsTouchInRectZone(engine::Vector2 pos) const;
  void ActivateMoveTypes();
  void DeactivateMoveTypes();
  void SetSensitivity(float s);
  /// The per-frame step; the input switch calls it while input is on.
  void UpdateTouch();

 private:
  void DetectTouchState();
  void OnDown(engine::Vector2 current, engine::Vector2 previous);
  void OnHeld(engine::Vector2 current, engine::Vector2 previous);
  void OnUp(engine::Vector2 current, engine::Vector2 previous);
  void OnPinch();
  void OnTurn();
  void DetectMoveTypes(engine::Vector2 delta);
  [[nodiscard]] bool IsDragRestrictionApply(engine::Vector2 delta) const;

  engine::Rect inputRect_;
  TouchState currentTouchState_ = TouchState::NONE;
  TouchMoveType lastMoveType_ = TouchMoveType::None;
  engine::Vector2 previousPos;
  engine::Vector2 beginDragPos;
  bool oneMoveTypePerTouch = false;
};

}  // namespace game
