// Two-finger arithmetic: the spread (pinch) and the turn of the line between the fingers.
#pragma once

#include "engine/core/math.h"

namespace game {

class PinchDetector {
 public:
  static inline float pinchDistance = 0;
  static inline float pinchDistanceDelta = 0;
  static inline float turnAngle = 0;
  static inline float turnAngleDelta = 0;

  static constexpr float minPinchDistance = 0.1f;
  static constexpr float minTurnAngle = 0.1f;
  static constexpr float pinchTurnRatio = 1.5707964f;

  /// Recomputes the four values from the engine's touches of this frame.
  static void CalculatePinch();
  /// Direction of pos2 − pos1 from the x axis towards the y axis, in [0, 360).
  static float Angle(engine::Vector2 pos1, engine::Vector2 pos2);
};

}  // namespace game
