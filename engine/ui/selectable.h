// The shared part of buttons, toggles and input fields: interactable, and the tint of the target
// graphic in the normal, pressed and disabled states.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"

namespace engine {

template <class T> class TypeBuilder;

/// - A widget is interactable when `interactable` is set and the canvas groups above allow it; a
///   widget that is not keeps taking the pointer (it stops it) but does nothing.
/// - targetGraphic (default: the graphic on the same object) is tinted each frame: normalColor,
///   pressedColor while a finger holds it and is over it, disabledColor when not interactable.
class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Handle<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  [[nodiscard]] bool IsInteractable() const;
  [[nodiscard]] bool IsPressed() const { return pressed_ && pressedOver_; }

  [[nodiscard]] bool TakesPress() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerHeld(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

  static void Describe(TypeBuilder<Selectable>& type);

 protected:
  void OnCreated() override;
  void OnDisabled() override;
  void OnAfterFrame() override;
  void RefreshTint();

 private:
  bool pressed_ = false;
  bool pressedOver_ = false;
};

}  // namespace engine
