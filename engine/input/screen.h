// The size of the picture the game draws, in pixels, as gameplay code needs it (zones, thresholds).
#pragma once

#include "engine/core/math.h"

namespace engine {

namespace Screen {
/// 1080 × 2340 until the platform says otherwise (the headless reference screen).
[[nodiscard]] int Width();
[[nodiscard]] int Height();
[[nodiscard]] Vector2Int Size();
/// Set by the platform when it opens its surface and whenever the window is resized.
void SetSize(Vector2Int pixels);
}  // namespace Screen

}  // namespace engine
