// The run's haptics service.
#include "game/level/haptic_service.h"

namespace game {

engine::LocalHaptics& HapticService() {
  static engine::LocalHaptics service;
  return service;
}

}  // namespace game
