/*
 * Lists the touch settings' fields for the engine's reflection. The names are strings separate
 * from the members, so renaming a member does not change the name that data uses; both have to be
 * kept in step.
 */
#include "game/input/touch_manager_settings.h"

namespace game {

void TouchManagerSettings::Describe(engine::TypeBuilder<TouchManagerSettings>& t) {
  t.Field("useRectZone", &TouchManagerSettings::useRectZone)
      .Field("touchZoneInverse", &TouchManagerSettings::touchZoneInverse)
      .Field("touchRectArea", &TouchManagerSettings::touchRectArea)
      .Field("useTwoFingerTouch", &TouchManagerSettings::useTwoFingerTouch)
      .Field("useMoveType", &TouchManagerSettings::useMoveType)
      .Field("moveTypeSensitivity", &TouchManagerSettings::moveTypeSensitivity)
      .Field("useDragRestriction", &TouchManagerSettings::useDragRestriction)
      .Field("dragTreshold", &TouchManagerSettings::dragTreshold);
}

}  // namespace game
