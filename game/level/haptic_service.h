// The haptics service the game's pulses go through: one local service for the whole run.
#pragma once

#include "engine/services/haptics.h"

namespace game {

/// Made on first use and kept for the run; the game starter prepares and releases it, hazards pulse
/// it. Its record of pulses is what tests and the developer read.
[[nodiscard]] engine::LocalHaptics& HapticService();

}  // namespace game
