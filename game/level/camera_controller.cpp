// The camera's follow step, its screen fit and the smart mode's two timed sequences.
#include "game/level/camera_controller.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/data/reflection.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace game {

namespace {
// Height ÷ width of the portrait screen the HD reference settings were tuned on.
constexpr float kHdScreenRatio = 1.7777778f;
constexpr float kDeg2Rad = 0.017453292f;
constexpr float kRad2Deg = 57.29578f;
// Seconds for which the smart camera follows freely after the first run.
constexpr float kSmartStartPause = 2.0f;
}  // namespace

void CameraController::Describe(engine::TypeBuilder<CameraController>& type) {
  type.Field("startTarget", &CameraController::startTarget)
      .Field("_baseSettings", &CameraController::_baseSettings)
      .Field("_startSettings", &CameraController::_startSettings)
      .Field("HDbaseSettings", &CameraController::HDbaseSettings)
      .Operation("ChangeSettings", &CameraController::ChangeSettings)
      .Operation("ForceToDesiredPosition",
                 static_cast<void (CameraController::*)()>(&CameraController::ForceToDesiredPosition))
      .Operation("FreezeCamera", &CameraController::FreezeCamera);
}

// Resolved through the handle on each call, so a destroyed target gives null; callers should not
// keep the pointer across frames.
engine::Transform* CameraController::Target() const {
  engine::SceneObject* target = target_.Get();
  return target ? &target->transform() : nullptr;
}

void CameraController::ChangeSettings(CameraSettings* settings) {
  if (!settings) throw std::invalid_argument("ChangeSettings needs settings; the current ones are kept");
  currentSettings_ = settings;
}

void CameraController::ForceToDesiredPosition() { transform().SetPosition(_desiredPosition); }

void CameraController::ForceToDesiredPosition(engine::Vector3 pos) {
  _desiredPosition = pos;
  transform().SetPosition(pos);
}

// Only the target is dropped. Settings and a running SmartCheck stay, but FollowIn finds no target
// and does nothing.
void CameraController::FreezeCamera() { target_.Reset(); }

engine::Camera& CameraController::RequireCamera() const {
  engine::Camera* camera = Owner().GetComponent<engine::Camera>();
  if (!camera) throw std::logic_error("the screen fit needs a Camera on the same object");
  return *camera;
}

void CameraController::OnFirstRun() {
  // Checked before anything moves, so a scene missing one of them fails whole and says which.
  const char* missing = !startTarget ? "startTarget"
                        : !_baseSettings ? "_baseSettings"
                        : !_startSettings ? "_startSettings"
                        : !HDbaseSettings ? "HDbaseSettings"
                        : !Owner().GetComponent<engine::Camera>() ? "a Camera on the same object"
                        : nullptr;
  if (missing) throw std::logic_error(std::string(missing) + " is missing; the camera will not follow");

  target_ = startTarget;
  // The snap goes to the target itself, without the offset; the follow eases out to the offset
  // afterwards.
  _desiredPosition = startTarget->transform().Position();
  ForceToDesiredPosition();
  // Read after the snap: these are the coordinates that a locked axis holds from now on.
  _initPosition = transform().Position();

  _baseSettings->YLimits = {_initPosition.y, engine::kInfinity};
  // FitScreenRatio writes into whichever settings are current, so the base settings are made
  // current just for that call.
  currentSettings_ = _baseSettings;
  FitScreenRatio();
  currentSettings_ = _startSettings;

  if (_startSettings->useSmartCamera) {
    // Stays set through the opening pause, because ShouldMove returns before using it up; the
    // first follow call after the pause therefore still gets one step.
    _needToMove = true;
    StartRoutine(PauseSmartCamera());
    // SmartCheck reads currentSettings_ as it runs, so it must start after the start settings have
    // been put in place.
    StartRoutine(SmartCheck());
  }
}

void CameraController::FitScreenRatio() {
  if (!currentSettings_ || !HDbaseSettings) throw std::logic_error("the screen fit needs current and HD settings");
  const engine::Camera& camera = RequireCamera();
  const float height = static_cast<float>(engine::Screen::Height());
  const float width = static_cast<float>(engine::Screen::Width());
  // The height comes first in the logged pair.
  engine::Log::Info("screen res = " + engine::FormatVector(engine::Vector2(height, width)));

  CameraSettings& current = *currentSettings_;
  const CameraSettings& hd = *HDbaseSettings;
  // A screen of 2400 by 1080 has a ratio of 2.222, 1.25 times the HD one, so an HD offset of -10
  // becomes -12.5.
  current.Offset.z = height / width / kHdScreenRatio * hd.Offset.z;
  // A taller screen puts the camera further back; pulling the limits in by what the extra distance
  // shows keeps the visible edges where the designer put them on the HD screen.
  const float delta = hd.Offset.z - current.Offset.z;
  const float fov = camera.fieldOfView;
  // Half the field of view's tangent times the extra distance is what each edge gains. With delta
  // 2.5 and a field of view of 60 degrees that is about 1.44, so HD limits of -5 and 5 become
  // -3.56 and 3.56.
  const float vertical = delta * std::tan(fov * 0.5f * kDeg2Rad);
  current.YLimits = hd.YLimits + engine::Vector2(vertical, -vertical);

  // fieldOfView is used as the vertical angle, so the horizontal one is derived through the
  // aspect. At 60 degrees and an aspect of 0.45 the half-angle's tangent is about 0.26, which
  // moves each X limit in by about 0.65 for a delta of 2.5.
  const float halfHorizontal = std::atan(std::tan(fov * kDeg2Rad * 0.5f) * camera.Aspect());
  const float horizontalFov = (halfHorizontal + halfHorizontal) * kRad2Deg;
  const float horizontal = delta * std::tan(horizontalFov * 0.5f * kDeg2Rad);
  current.XLimits = hd.XLimits + engine::Vector2(horizontal, -horizontal);
}

void CameraController::OnFrame() {
  FollowIn(CameraSettings::CameraUpdateMode::EveryFrame, GetWorld().GetClock().deltaTime());
}

void CameraController::OnPhysicsStep() {
  // Uses the physics step's own length, so the smoothing matches how often this is called.
  FollowIn(CameraSettings::CameraUpdateMode::EveryPhysicsStep, GetWorld().GetClock().fixedDeltaTime());
}

void CameraController::OnAfterFrame() {
  FollowIn(CameraSettings::CameraUpdateMode::AfterFrameUpdates, GetWorld().GetClock().deltaTime());
}

// The three callbacks all come here and only the one matching UpdateMode goes on, so the camera is
// not smoothed twice in a frame. The mode is read on each call, so ChangeSettings can move the
// follow to another moment.
void CameraController::FollowIn(CameraSettings::CameraUpdateMode moment, float deltaTime) {
  if (!currentSettings_ || currentSettings_->UpdateMode != moment) return;
  if (engine::Transform* target = Target()) FollowTarget(*target, deltaTime);
}

// Needs currentSettings_ to be set; FollowIn checks that, a direct caller has to see to it.
void CameraController::FollowTarget(engine::Transform& target, float deltaTime) {
  const CameraSettings& settings = *currentSettings_;
  engine::Vector3 desired = target.Position() + settings.Offset;
  // Locks come before limits, so a locked coordinate is still clamped when limits are on.
  if (settings.LockXAxis) desired.x = _initPosition.x;
  if (settings.LockYAxis) desired.y = _initPosition.y;
  // The minimum is tested first, so limits given the wrong way round settle on the minimum.
  if (settings.useXLimits) desired.x = desired.x < settings.XLimits.x ? settings.XLimits.x
                                       : desired.x > settings.XLimits.y ? settings.XLimits.y
                                                                        : desired.x;
  if (settings.useYLimits) desired.y = desired.y < settings.YLimits.x ? settings.YLimits.x
                                       : desired.y > settings.YLimits.y ? settings.YLimits.y
                                                                        : desired.y;
  // Stored even when the camera then stays put, because SmartCheck compares it with the position
  // of the last move.
  _desiredPosition = desired;
  if (!ShouldMove()) return;

  // _velocity carries the speed from one call to the next, which keeps the motion smooth; the
  // infinite argument sets no top speed.
  transform().SetPosition(engine::SmoothDamp(transform().Position(), _desiredPosition, _velocity,
                                             settings.Smoothness, engine::kInfinity, deltaTime));
  // Recorded only on a move, so small target steps add up until they pass the threshold.
  _previousDesiredPosition = _desiredPosition;
}

// In smart mode each raised flag buys one step: it is cleared as it is used, and calls return
// false until SmartCheck raises it again.
bool CameraController::ShouldMove() {
  if (!currentSettings_->useSmartCamera || _pauseSmartCamera) return true;
  if (!_needToMove) return false;
  _needToMove = false;
  return true;
}

engine::Routine CameraController::PauseSmartCamera() {
  _pauseSmartCamera = true;
  co_await engine::WaitSeconds(kSmartStartPause);
  _pauseSmartCamera = false;
}

engine::Routine CameraController::SmartCheck() {
  for (;;) {
    // Squared lengths are compared, which spares a square root. With a threshold of 4, a wanted
    // position 2 units from the last move gives 4 and does not count; 3 units gives 9 and does.
    if ((_desiredPosition - _previousDesiredPosition).SqrLength() > currentSettings_->sqrDistanceMovingTreshold)
      _needToMove = true;
    // The delay is read afresh on each pass, so settings changed meanwhile take effect from the
    // next wait.
    co_await engine::WaitSeconds(currentSettings_->smartUpdateDelay);
  }
}

}  // namespace game
