// The designer's fields of the camera settings.
#include "game/level/camera_settings.h"

#include "engine/data/reflection.h"

namespace game {

// Binds each public field of the settings asset, through a member pointer, to the name reflection
// knows it by. The names are plain strings, so renaming a member does not change them, while
// editing a string, odd spelling included, changes what data files must write.
void CameraSettings::Describe(engine::TypeBuilder<CameraSettings>& type) {
  type.Field("UpdateMode", &CameraSettings::UpdateMode)
      .Field("Smoothness", &CameraSettings::Smoothness)
      .Field("Offset", &CameraSettings::Offset)
      .Field("LockXAxis", &CameraSettings::LockXAxis)
      .Field("useXLimits", &CameraSettings::useXLimits)
      .Field("XLimits", &CameraSettings::XLimits)
      .Field("LockYAxis", &CameraSettings::LockYAxis)
      .Field("useYLimits", &CameraSettings::useYLimits)
      .Field("YLimits", &CameraSettings::YLimits)
      .Field("useSmartCamera", &CameraSettings::useSmartCamera)
      .Field("sqrDistanceMovingTreshold", &CameraSettings::sqrDistanceMovingTreshold)
      .Field("smartUpdateDelay", &CameraSettings::smartUpdateDelay);
}

}  // namespace game
