// Registration of the UI classes under the names designers write.
#include "game/ui/ui_types.h"

#include "engine/data/reflection.h"
#include "game/ui/fade_screen.h"
#include "game/ui/faders.h"

namespace game {

void RegisterUiTypes() {
  engine::RegisterType<ImageFader>("ImageFader");
  engine::RegisterType<CanvasFader>("CanvasFader");
  engine::RegisterType<RendererFader>("RendererFader");
  engine::RegisterType<FadeScreen>("FadeScreen");
}

}  // namespace game
