// The game camera: follows a target with an offset, optional axis locks and limits, critically damped;
// fits its distance and limits to the screen's shape when it first runs; an optional smart mode that
// only moves once the target has gone far enough.
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"
#include "game/level/camera_settings.h"

namespace engine {
class Camera;
class SceneObject;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

/// - Sits on the object of the game camera (an engine::Camera on the same object gives the field of
///   view and aspect for the screen fit).
/// - First run: snaps to the start target, fits the base settings to the screen (they are written, the
///   HD reference settings only read), then uses the start settings. The settings, the HD reference,
///   the start target and the camera must be there; a missing one ends the first run with an error
///   naming it, and the camera then never follows.
/// - The follow runs in the moment UpdateMode selects, while Target() is alive; a destroyed target or
///   FreezeCamera() stops it for good (only a fresh first run sets a target).
/// - Smart mode (start settings with useSmartCamera): follows on every call for the first 2 s, then
///   takes one smoothing step each time the check (every smartUpdateDelay) finds the target has moved
///   more than sqrt(sqrDistanceMovingTreshold) since the last move. Switching settings later neither
///   starts nor stops that check.
class CameraController : public engine::Component {
 public:
  /// Followed from the first run on.
  engine::Handle<engine::SceneObject> startTarget;

  /// The transform followed now; null when frozen, before the first run, or once the target is gone.
  [[nodiscard]] engine::Transform* Target() const;
  [[nodiscard]] CameraSettings* CurrentSettings() const { return currentSettings_; }

  /// Only the settings change: the smart mode's check is neither started nor stopped.
  void ChangeSettings(CameraSettings* settings);
  /// Puts the camera exactly where it wants to be.
  void ForceToDesiredPosition();
  /// Makes `pos` the wanted position and puts the camera exactly there (the level's spawn snap; the
  /// follow then eases on to the target plus the offset).
  void ForceToDesiredPosition(engine::Vector3 pos);
  /// Stops following; the camera stays where it is.
  void FreezeCamera();

  /// Writes the current settings' Offset.z, YLimits and XLimits from the HD reference for this
  /// screen, and logs the screen's size.
  void FitScreenRatio();

  /// One follow step towards `target` plus the offset; the smoothing steps by `deltaTime`.
  void FollowTarget(engine::Transform& target, float deltaTime);

  [[nodiscard]] engine::Vector3 DesiredPosition() const { return _desiredPosition; }
  [[nodiscard]] engine::Vector3 InitPosition() const { return _initPosition; }

  [[nodiscard]] std::string_view TypeName() const override { return "CameraController"; }
  static void Describe(engine::TypeBuilder<CameraController>& type);

 protected:
  void OnFirstRun() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnAfterFrame() override;

 private:
  void FollowIn(CameraSettings::CameraUpdateMode moment, float deltaTime);
  [[nodiscard]] bool ShouldMove();
  [[nodiscard]] engine::Camera& RequireCamera() const;
  engine::Routine PauseSmartCamera();
  engine::Routine SmartCheck();

  CameraSettings* _baseSettings = nullptr;
  CameraSettings* _startSettings = nullptr;
  CameraSettings* HDbaseSettings = nullptr;
  CameraSettings* currentSettings_ = nullptr;
  engine::Handle<engine::SceneObject> target_;

  engine::Vector3 _initPosition{};
  engine::Vector3 _desiredPosition{};
  engine::Vector3 _previousDesiredPosition{};
  engine::Vector3 _velocity{};
  bool _pauseSmartCamera = false;
  bool _needToMove = false;
};

}  // namespace game
