// A button: a click event list that the designer wires (and code may add handlers to).
#pragma once

#include <string_view>

#include "engine/data/event_list.h"
#include "engine/ui/selectable.h"

namespace engine {

/// onClick runs when a finger that pressed the button is released over it, if it is interactable.
class Button : public Selectable {
 public:
  EventList onClick;

  /// Clicks from code (tests, the keyboard): the same as a finger, interactable or nothing happens.
  void Click();

  void OnPointerClick(const PointerEvent& e) override;
  [[nodiscard]] std::string_view TypeName() const override { return "Button"; }
  static void Describe(TypeBuilder<Button>& type);
};

}  // namespace engine
