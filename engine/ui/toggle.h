// A toggle: an on-state flipped by a click, a graphic shown while on, and a value-changed event list.
#pragma once

#include <string_view>

#include "engine/data/event_list.h"
#include "engine/scene/handle.h"
#include "engine/ui/selectable.h"

namespace engine {

/// - A click flips isOn and runs onValueChanged; handlers read IsOn() (event lists pass no value,
///   so a designer's entry passes the toggle itself as its constant when the operation wants it).
/// - `graphic` (the check mark) is enabled exactly while the toggle is on.
class Toggle : public Selectable {
 public:
  Handle<Graphic> graphic;
  EventList onValueChanged;

  [[nodiscard]] bool IsOn() const { return isOn_; }
  /// Runs onValueChanged when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(const PointerEvent& e) override;
  [[nodiscard]] std::string_view TypeName() const override { return "Toggle"; }
  static void Describe(TypeBuilder<Toggle>& type);

 protected:
  void OnEnabled() override;

 private:
  void ShowGraphic();
  bool isOn_ = true;
};

}  // namespace engine
