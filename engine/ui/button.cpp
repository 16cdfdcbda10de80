// Button clicks.
#include "engine/ui/button.h"

namespace engine {

// Finger clicks and clicks from code pass the same enabled and interactable test before onClick
// runs.
void Button::Click() {
  if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

}  // namespace engine
