// One-line text editing: typing, caret and selection keys with repeat, submit, and the caret's blink.
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/formats/utf8.h"
#include "engine/input/input_state.h"
#include "engine/input/platform_events.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"

namespace engine {
namespace {

// Edits one line of UTF-8 text and hands the result to a label for drawing. OnKeys turns input
// into calls to Insert, EraseSelectionOr and MoveCaret, which work on text_ and two byte offsets,
// caret_ and anchor_, with the selection between them. Edits end in Changed, which refreshes the
// label and then notifies listeners; MoveCaret refreshes the label only. OnSelect and OnDeselect
// start and stop editing, and OnAfterFrame runs the blink and ends editing once the field stops
// being interactable.
constexpr double kRepeatDelay = 0.45;
constexpr double kRepeatInterval = 0.05;

// UTF-8 bytes after a character's first have the form 10xxxxxx. In "aé", bytes 61 C3 A9, only A9
// passes, so the boundaries are 0, 1 and 3.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t PreviousBoundary(const std::string& s, size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && IsContinuation(s[i])) --i;
  return i;
}

size_t NextBoundary(const std::string& s, size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && IsContinuation(s[i])) ++i;
  return i;
}

size_t Characters(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += IsContinuation(c) ? 0 : 1;
  return n;
}

size_t ClampToBoundary(const std::string& s, size_t i) {
  if (i >= s.size()) return s.size();
  while (i > 0 && IsContinuation(s[i])) --i;
  return i;
}

}  // namespace

void InputField::OnCreated() {
  Selectable::OnCreated();
  ShowText();
}

void InputField::SetTextWithoutNotify(std::string text) {
  // One line of valid text: whatever code or data hands in is made safe to edit.
  std::string clean;
  const std::string valid = SanitizeUtf8(text);
  // The cast below matters where char is signed: bytes of 0x80 and up would be negative, fall
  // below 0x20 and be dropped with the control characters.
  for (char c : valid)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) clean += c;
  if (characterLimit > 0) {
    // Counts characters but cuts by bytes: with a limit of 3, "naïve" is cut after 4 bytes, as
    // "naï".
    size_t end = 0, count = 0;
    while (end < clean.size() && count < size_t(characterLimit)) end = NextBoundary(clean, end), ++count;
    clean.resize(end);
  }
  text_ = std::move(clean);
  // Clamped against the new text, so text_ must be assigned first; a caret at 5 in "hello" lands
  // at 2 when the text becomes "hi".
  caret_ = ClampToBoundary(text_, caret_);
  anchor_ = ClampToBoundary(text_, anchor_);
  ShowText();
}

void InputField::SetText(std::string text) {
  // Compared after cleaning, so input that reduces to the text already there raises no event.
  const std::string before = text_;
  SetTextWithoutNotify(std::move(text));
  if (text_ != before) onValueChanged.Invoke();
}

void InputField::Select(size_t anchor, size_t caret) {
  anchor_ = ClampToBoundary(text_, anchor);
  caret_ = ClampToBoundary(text_, caret);
  blinkStart_ = GetWorld().GetClock().unscaledTime();
}

void InputField::ActivateInputField() {
  if (EventSystem* events = EventSystem::Current(GetWorld())) events->SetSelected(this);
}

void InputField::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  // The event system selects the field with the press; the caret goes to the end of the text.
  Select(text_.size(), text_.size());
}

void InputField::OnSelect() {
  if (!IsInteractable()) return;
  editing_ = true;
  Select(text_.size(), text_.size());
  SetTextEntryActive(true);
  ShowText();
}

void InputField::OnDeselect() {
  if (!editing_) return;
  editing_ = false;
  anchor_ = caret_;
  SetTextEntryActive(false);
  ShowText();
}

// A press fires at once; pressed at 10.00 and held, the key fires again on the first frame at or
// after 10.45, then at least 0.05 s apart. One key is tracked, so pressing a second repeating key
// stops the first from repeating.
bool InputField::Repeats(const InputState& input, Key key) {
  const double now = GetWorld().GetClock().unscaledTime();
  if (input.KeyWentDown(key)) {
    repeatKey_ = key;
    repeatNext_ = now + kRepeatDelay;
    return true;
  }
  if (repeatKey_ == key && input.KeyHeld(key) && now >= repeatNext_) {
    repeatNext_ = now + kRepeatInterval;
    return true;
  }
  return false;
}

void InputField::OnKeys(const InputState& input) {
  if (!editing_) {
    if (!IsInteractable()) return;
    OnSelect();
  }
  if (!IsInteractable()) return;
  const bool shift = input.KeyHeld(Key::LeftShift) || input.KeyHeld(Key::RightShift);
  const bool control = input.KeyHeld(Key::LeftControl) || input.KeyHeld(Key::RightControl);

  // Typed text is applied before the editing keys, so a Backspace in the same frame erases the
  // last character just typed.
  if (!input.TypedText().empty()) Insert(input.TypedText());
  if (Repeats(input, Key::Backspace)) EraseSelectionOr(false);
  if (Repeats(input, Key::Delete)) EraseSelectionOr(true);
  if (Repeats(input, Key::Left)) {
    if (!shift && SelectionEnd() > SelectionStart()) MoveCaret(SelectionStart(), false);
    else MoveCaret(PreviousBoundary(text_, caret_), shift);
  }
  if (Repeats(input, Key::Right)) {
    if (!shift && SelectionEnd() > SelectionStart()) MoveCaret(SelectionEnd(), false);
    else MoveCaret(NextBoundary(text_, caret_), shift);
  }
  if (input.KeyWentDown(Key::Home)) MoveCaret(0, shift);
  if (input.KeyWentDown(Key::End)) MoveCaret(text_.size(), shift);
  if (control && input.KeyWentDown(Key::A)) SelectAll();

  if (input.KeyWentDown(Key::Return)) {
    // Handlers run while the field is still editing. They may move the selection elsewhere, so it
    // is checked afterwards and cleared only if it is still this field.
    onSubmit.Invoke();
    if (EventSystem* events = EventSystem::Current(GetWorld()); events && events->Selected() == this)
      events->SetSelected(nullptr);
    else
      OnDeselect();
  } else if (input.KeyWentDown(Key::Escape)) {
    if (EventSystem* events = EventSystem::Current(GetWorld()); events && events->Selected() == this)
      events->SetSelected(nullptr);
  }
}

void InputField::Insert(std::string_view typed) {
  std::string piece;
  const std::string valid = SanitizeUtf8(typed);
  for (char c : valid)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) piece += c;
  const size_t start = SelectionStart(), end = SelectionEnd();
  if (characterLimit > 0) {
    // Room is what the limit leaves once the selection is gone: limit 5, "hello" with "ell"
    // selected gives 5 - (5 - 3) = 3. The min keeps the unsigned subtraction from wrapping when
    // the text is already over the limit.
    const size_t room = size_t(characterLimit) - std::min(size_t(characterLimit), Characters(text_) - Characters(std::string_view(text_).substr(start, end - start)));
    size_t cut = 0, count = 0;
    while (cut < piece.size() && count < room) cut = NextBoundary(piece, cut), ++count;
    piece.resize(cut);
  }
  if (piece.empty() && start == end) return;
  text_.replace(start, end - start, piece);
  caret_ = anchor_ = start + piece.size();
  Changed();
}

void InputField::EraseSelectionOr(bool forward) {
  size_t start = SelectionStart(), end = SelectionEnd();
  if (start == end) {
    if (forward) end = NextBoundary(text_, caret_);
    else start = PreviousBoundary(text_, caret_);
  }
  if (start == end) return;
  text_.erase(start, end - start);
  caret_ = anchor_ = start;
  Changed();
}

void InputField::MoveCaret(size_t to, bool extend) {
  caret_ = ClampToBoundary(text_, to);
  if (!extend) anchor_ = caret_;
  blinkStart_ = GetWorld().GetClock().unscaledTime();
  ShowText();
}

void InputField::Changed() {
  blinkStart_ = GetWorld().GetClock().unscaledTime();
  ShowText();
  onValueChanged.Invoke();
}

void InputField::ShowText() {
  if (Label* label = textLabel.Get()) {
    label->richText = false;  // typed text is shown as typed, on one line
    label->wrap = false;
    label->SetText(text_);
    Label::EditMarks& marks = label->editMarks;
    marks.shown = editing_;
    marks.caret = caret_;
    marks.selectionStart = SelectionStart();
    marks.selectionEnd = SelectionEnd();
    marks.caretColor = caretColor;
    marks.selectionColor = selectionColor;
  }
  if (Label* hint = placeholder.Get()) hint->SetEnabled(text_.empty());
}

void InputField::OnAfterFrame() {
  Selectable::OnAfterFrame();
  if (editing_ && !IsInteractable()) {
    if (EventSystem* events = EventSystem::Current(GetWorld()); events && events->Selected() == this)
      events->SetSelected(nullptr);
    else
      OnDeselect();
  }
  if (Label* label = textLabel.Get()) {
    // At 0.85 blinks per second a cycle lasts about 1.18 s and the caret shows for its first half.
    // Edits and caret moves reset blinkStart_, so the caret is solid right after them.
    const double t = GetWorld().GetClock().unscaledTime() - blinkStart_;
    label->editMarks.caretOn = editing_ && (caretBlinkRate <= 0 || std::fmod(t * caretBlinkRate, 1.0) < 0.5);
  }
}

}  // namespace engine
