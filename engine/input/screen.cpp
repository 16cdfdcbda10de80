// The process-wide screen size, fed by the platform.
#include "engine/input/screen.h"

namespace engine {
namespace {
Vector2Int screenSize{1080, 2340};
}

int Screen::Width() { return screenSize.x; }
int Screen::Height() { return screenSize.y; }
Vector2Int Screen::Size() { return screenSize; }
void Screen::SetSize(Vector2Int pixels) {
  if (pixels.x > 0 && pixels.y > 0) screenSize = pixels;
}

}  // namespace engine
