// Interactable state and the pressed / disabled tint shared by buttons, toggles and input fields.
#include "engine/ui/selectable.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_rect.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && GroupStateOf(Owner()).interactable; }

void Selectable::OnCreated() {
  EnsureRect(Owner());
  if (!targetGraphic) targetGraphic = Owner().GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEvent& e) {
  pressed_ = true;
  pressedOver_ = e.overPressTarget;
  RefreshTint();
}

void Selectable::OnPointerHeld(const PointerEvent& e) {
  pressedOver_ = e.overPressTarget;
  RefreshTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
  pressed_ = pressedOver_ = false;
  RefreshTint();
}

void Selectable::OnDisabled() {
  pressed_ = pressedOver_ = false;
  if (Graphic* g = targetGraphic.Get()) g->SetStateTint(Color::White());
}

// Each frame, since canvas groups above can change the interactable state at any time.
void Selectable::OnAfterFrame() { RefreshTint(); }

void Selectable::RefreshTint() {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  if (!IsInteractable()) g->SetStateTint(disabledColor);
  else if (IsPressed()) g->SetStateTint(pressedColor);
  else g->SetStateTint(normalColor);
}

}  // namespace engine
