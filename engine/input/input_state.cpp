// Touch phases, button and key edges, and the mouse standing in for a finger.
#include "engine/input/input_state.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

// Keeps one frame's input for the game to read. Finger events edit touches_ and fingers_, two
// parallel vectors that must grow, shrink and compact together, since an index found in one is
// used in the other. The mouse feeds the same path through a reserved source id, while keys and
// buttons keep a held bit plus down and up bits that BeginFrame() clears. BeginFrame() must run
// before a frame's events, or old edges and finished touches would still be reported.
InputState::InputState() {
  touches_.reserve(16);
  fingers_.reserve(16);
  text_.reserve(64);
}

void InputState::BeginFrame() {
  // Survivors are moved towards the front in place, which keeps the order in which touches began.
  size_t kept = 0;
  for (size_t i = 0; i < touches_.size(); ++i) {
    Touch& t = touches_[i];
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    t.deltaPosition = {};
    // A tap lifted in its first frame turns from Began to Ended here, stays readable for this
    // frame and is dropped by the next BeginFrame().
    t.phase = fingers_[i].endPending ? TouchPhase::Ended : TouchPhase::Stationary;
    fingers_[i].endPending = false;
    touches_[kept] = t;
    fingers_[kept] = fingers_[i];
    ++kept;
  }
  touches_.resize(kept);
  fingers_.resize(kept);
  buttonDown_.reset();
  buttonUp_.reset();
  keyDown_.reset();
  keyUp_.reset();
  scroll_ = {};
  text_.clear();
}

// Finished and end-pending touches are skipped, so a source that taps twice in one frame gets a
// second touch while the first is still listed.
int InputState::FindSource(int64_t source) const {
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i].source == source && touches_[i].phase != TouchPhase::Ended &&
        touches_[i].phase != TouchPhase::Canceled && !fingers_[i].endPending)
      return int(i);
  return -1;
}

// Picks the lowest unused id: with 0 and 2 taken it returns 1. Ended touches hold their id until
// BeginFrame() removes them.
int InputState::FreeFingerId() const {
  for (int id = 0;; ++id) {
    const bool used = std::any_of(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; });
    if (!used) return id;
  }
}

void InputState::FingerDown(int64_t source, Vector2 position) {
  if (FindSource(source) >= 0) {
    FingerMove(source, position);  // a repeated down is a move, not a second finger
    return;
  }
  touches_.push_back({FreeFingerId(), position, {}, TouchPhase::Began});
  fingers_.push_back({source, false});
}

void InputState::FingerMove(int64_t source, Vector2 position) {
  const int i = FindSource(source);
  if (i < 0) return;
  Touch& t = touches_[size_t(i)];
  // Adds up, so moves of 3 and 4 pixels in one frame report 7.
  t.deltaPosition += position - t.position;
  t.position = position;
  // Began must survive a move in the same frame, or the game would miss the start of the touch.
  if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
}

void InputState::FingerUp(int64_t source, Vector2 position) {
  const int i = FindSource(source);
  if (i < 0) return;
  FingerMove(source, position);
  Touch& t = touches_[size_t(i)];
  if (t.phase == TouchPhase::Began) fingers_[size_t(i)].endPending = true;
  else t.phase = TouchPhase::Ended;
}

void InputState::FingerUp(int64_t source) {
  const int i = FindSource(source);
  if (i >= 0) FingerUp(source, touches_[size_t(i)].position);
}

void InputState::FingerCancel(int64_t source) {
  const int i = FindSource(source);
  if (i < 0) return;
  touches_[size_t(i)].phase = TouchPhase::Canceled;
}

void InputState::MouseMove(Vector2 position) {
  mousePosition_ = position;
  // Without the left button held the mouse is only a pointer and there is no finger to move.
  if (mouseActsAsTouch && buttonHeld_[size_t(MouseButton::Left)]) FingerMove(kMouseSource, position);
}

void InputState::MouseButtonDown(MouseButton button, Vector2 position) {
  mousePosition_ = position;
  if (buttonHeld_[size_t(button)]) return;
  buttonDown_[size_t(button)] = true;
  buttonHeld_[size_t(button)] = true;
  if (mouseActsAsTouch && button == MouseButton::Left) FingerDown(kMouseSource, position);
}

void InputState::MouseButtonUp(MouseButton button, Vector2 position) {
  mousePosition_ = position;
  if (!buttonHeld_[size_t(button)]) return;
  buttonUp_[size_t(button)] = true;
  buttonHeld_[size_t(button)] = false;
  // Does not test mouseActsAsTouch, so a finger put down before the flag was cleared is still
  // lifted; with no such finger the call does nothing.
  if (button == MouseButton::Left) FingerUp(kMouseSource, position);
}

void InputState::MouseScroll(Vector2 delta) { scroll_ += delta; }

void InputState::KeyDown(Key key) {
  // The range test comes first because the bitset's operator[] does not check its index.
  if (key == Key::None || key >= Key::Count || keyHeld_[size_t(key)]) return;
  keyDown_[size_t(key)] = true;
  keyHeld_[size_t(key)] = true;
}

void InputState::KeyUp(Key key) {
  if (key == Key::None || key >= Key::Count || !keyHeld_[size_t(key)]) return;
  keyUp_[size_t(key)] = true;
  keyHeld_[size_t(key)] = false;
}

void InputState::Text(std::string_view utf8) { text_.append(utf8); }

void InputState::ReleaseAll() {
  for (size_t k = 0; k < size_t(Key::Count); ++k)
    if (keyHeld_[k]) KeyUp(Key(k));
  for (size_t b = 0; b < 3; ++b)
    if (buttonHeld_[b]) {
      // Cleared directly instead of through MouseButtonUp(), so the mouse's finger reaches the
      // loop below and is cancelled, not ended as a normal lift.
      buttonUp_[b] = true;
      buttonHeld_[b] = false;
    }
  for (size_t i = 0; i < touches_.size(); ++i)
    if (touches_[i].phase != TouchPhase::Ended) {
      touches_[i].phase = TouchPhase::Canceled;
      fingers_[i].endPending = false;
    }
}

Touch InputState::TouchAt(int index) const {
  if (index < 0 || index >= TouchCount()) {
    Log::Error("Input: touch index " + std::to_string(index) + " out of range (touch count " +
               std::to_string(TouchCount()) + ")");
    return {};
  }
  return touches_[size_t(index)];
}

std::span<const Touch> InputState::Touches() const { return touches_; }

float InputState::RawAxis(Axis axis) const {
  auto held = [this](Key a, Key b) { return KeyHeld(a) || KeyHeld(b); };
  // Each side counts once however many of its keys are held: Right with D gives 1, Right with A
  // gives 0.
  if (axis == Axis::Horizontal) return float(held(Key::Right, Key::D)) - float(held(Key::Left, Key::A));
  return float(held(Key::Up, Key::W)) - float(held(Key::Down, Key::S));
}

float InputState::RawAxis(std::string_view name) const {
  if (name == "Horizontal") return RawAxis(Axis::Horizontal);
  if (name == "Vertical") return RawAxis(Axis::Vertical);
  Log::Error("Input: unknown axis '" + std::string(name) + "' (Horizontal or Vertical)");
  return 0;
}

InputState& GameInput() {
  static InputState input;
  return input;
}

}  // namespace engine
