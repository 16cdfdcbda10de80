// How the game camera follows its target: when, how smoothly, with which offset, locks and limits.
// Shared assets, swapped at run time; the screen fit writes into the one it is given.
#pragma once

#include "engine/core/math.h"
#include "engine/data/asset.h"

namespace engine {
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class CameraSettings : public engine::Asset {
 public:
  /// The engine moment in which the camera follows.
  enum class CameraUpdateMode : int { EveryFrame = 0, EveryPhysicsStep = 1, AfterFrameUpdates = 2 };

  CameraUpdateMode UpdateMode = CameraUpdateMode::EveryFrame;
  /// Smooth time of the follow, in seconds.
  float Smoothness = 0;
  /// Added to the target's position; the screen fit rewrites its z.
  engine::Vector3 Offset{};
  bool LockXAxis = false;
  bool useXLimits = false;
  /// (min, max); the screen fit rewrites it.
  engine::Vector2 XLimits{};
  bool LockYAxis = false;
  bool useYLimits = false;
  /// (min, max); the screen fit rewrites it.
  engine::Vector2 YLimits{};
  /// Move only when the target has gone far enough since the last move, checked every smartUpdateDelay.
  bool useSmartCamera = false;
  /// In squared world units.
  float sqrDistanceMovingTreshold = 0.5f;
  float smartUpdateDelay = 0.25f;

  static void Describe(engine::TypeBuilder<CameraSettings>& type);
};

}  // namespace game
