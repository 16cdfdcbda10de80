// The designer's settings of the touch manager, loaded as the resource "touchSettings".
#pragma once

#include "engine/core/math.h"
#include "engine/data/asset.h"
#include "engine/data/reflection.h"

namespace game {

class TouchManagerSettings : public engine::Asset {
 public:
  bool useRectZone = true;
  bool touchZoneInverse = false;
  engine::Rect touchRectArea{0, 0, 1, 1};  // fractions of the screen
  bool useTwoFingerTouch = false;
  bool useMoveType = false;
  float moveTypeSensitivity = 0.5f;
  bool useDragRestriction = false;
  float dragTreshold = 0.1f;

  static void Describe(engine::TypeBuilder<TouchManagerSettings>& t);
};

}  // namespace game
