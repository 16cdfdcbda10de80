// A one-line text input field: typing through the platform's text input, a caret and a selection,
// the editing keys, and submit on Return.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/data/event_list.h"
#include "engine/scene/handle.h"
#include "engine/input/key.h"
#include "engine/ui/label.h"
#include "engine/ui/selectable.h"

namespace engine {

class UiImage;

/// - A press selects the field (the event system's selection), which turns the platform's text entry
///   on (the on-screen keyboard on phones); losing the selection turns it off.
/// - While selected: typed text replaces the selection or goes in at the caret (line breaks and
///   control characters are dropped, characterLimit counts characters, 0 is no limit); Backspace and
///   Delete remove the selection or one character; Left/Right move the caret (with Shift they extend
///   the selection); Home/End jump; Ctrl+A selects all. Held editing keys repeat.
/// - Return runs onSubmit and ends editing (the field is deselected); Escape ends editing only.
/// - onValueChanged runs after every change of the text, from typing or from SetText.
/// - The caret and positions are byte offsets into the UTF-8 text, always on character boundaries.
/// - textLabel shows the text (rich text off), placeholder while the text is empty; caret and
///   selection are drawn by the field itself over its textLabel's rect.
class InputField : public Selectable, public KeyHandler {
 public:
  Handle<Label> textLabel;
  Handle<Label> placeholder;
  int characterLimit = 0;
  Color caretColor{0.15f, 0.17f, 0.2f, 1};
  Color selectionColor{0.45f, 0.65f, 1.0f, 0.45f};
  float caretBlinkRate = 0.85f;  // blinks per second; 0 keeps it on
  EventList onValueChanged;
  EventList onSubmit;

  [[nodiscard]] const std::string& Text() const { return text_; }
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);

  [[nodiscard]] bool IsEditing() const { return editing_; }
  [[nodiscard]] size_t Caret() const { return caret_; }
  [[nodiscard]] size_t SelectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  [[nodiscard]] size_t SelectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
  /// Places the caret (and the selection's other end, equal to it for no selection).
  void Select(size_t anchor, size_t caret);
  void SelectAll() { Select(0, text_.size()); }
  /// Makes this field the selected widget of the current event system.
  void ActivateInputField();

  void OnPointerDown(const PointerEvent& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnKeys(const InputState& input) override;

  [[nodiscard]] std::string_view TypeName() const override { return "InputField"; }
  static void Describe(TypeBuilder<InputField>& type);

 protected:
  void OnCreated() override;
  void OnAfterFrame() override;

 private:
  friend class InputFieldCaret;
  void Insert(std::string_view typed);
  void EraseSelectionOr(bool forward);
  void MoveCaret(size_t to, bool extend);
  void Changed();
  void ShowText();
  [[nodiscard]] bool Repeats(const InputState& input, Key key);

  std::string text_;
  size_t caret_ = 0, anchor_ = 0;
  bool editing_ = false;
  double blinkStart_ = 0;
  Key repeatKey_ = Key::None;
  double repeatNext_ = 0;
};

}  // namespace engine
