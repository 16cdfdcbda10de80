// The colour a graphic draws with and its rect.
#include "engine/ui/graphic.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

UiRect& Graphic::GetRect() const { return EnsureRect(Owner()); }

Color Graphic::DrawColor(float alpha) const {
  Color c = color * stateTint_;
  c.a *= alpha;
  return c;
}

void Graphic::OnCreated() { EnsureRect(Owner()); }

}  // namespace engine
