// Spread and turn of two fingers between this frame and the last.
#include "game/input/pinch_detector.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_state.h"

namespace game {

float PinchDetector::Angle(engine::Vector2 pos1, engine::Vector2 pos2) {
  const engine::Vector2 d = pos2 - pos1;
  const float length = d.Length();
  // Two fingers on one spot have no direction; 0 is returned instead of dividing by zero.
  if (length <= 0) return 0;
  // The clamp keeps rounding from pushing the ratio past 1, where acos gives NaN. As acos covers
  // only 0 to 180, the sign of d.y picks the half: d = (0, -5) gives 90, then 360 - 90 = 270.
  const float a = std::acos(std::clamp(d.x / length, -1.0f, 1.0f)) * engine::kRad2Deg;
  return d.y < 0 ? 360.0f - a : a;
}

void PinchDetector::CalculatePinch() {
  // Cleared first, so an early return leaves no values from an earlier frame.
  pinchDistance = pinchDistanceDelta = turnAngle = turnAngleDelta = 0;
  const engine::InputState& input = engine::GameInput();
  if (input.TouchCount() != 2) return;
  const engine::Touch t0 = input.TouchAt(0);
  const engine::Touch t1 = input.TouchAt(1);
  if (t0.phase != engine::TouchPhase::Moved && t1.phase != engine::TouchPhase::Moved) return;

  const engine::Vector2 prev0 = t0.position - t0.deltaPosition;
  const engine::Vector2 prev1 = t1.position - t1.deltaPosition;
  pinchDistance = engine::Vector2::Distance(t0.position, t1.position);
  pinchDistanceDelta = pinchDistance - engine::Vector2::Distance(prev0, prev1);
  if (!(std::fabs(pinchDistanceDelta) > minPinchDistance)) pinchDistanceDelta = pinchDistance = 0;

  turnAngle = Angle(t0.position, t1.position);
  // Takes the short way round the circle: from 359 to 1 degree is -358, which becomes 2.
  float delta = turnAngle - Angle(prev0, prev1);
  while (delta > 180) delta -= 360;
  while (delta < -180) delta += 360;
  turnAngleDelta = delta;
  if (std::fabs(turnAngleDelta) > minTurnAngle)
    turnAngleDelta *= pinchTurnRatio;
  else
    turnAngleDelta = turnAngle = 0;
}

}  // namespace game
