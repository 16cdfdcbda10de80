// Timed touch, mouse, key and text events read from a file (`--input FILE`) and played into the
// input state, so headless runs can be steered. The format is described in docs/input_script.md.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_state.h"

namespace engine {

/// The screen that script coordinates refer to; they are scaled to the real render size.
inline constexpr Vector2 kInputScriptReferenceSize{540.0f, 1170.0f};

struct InputScriptEvent {
  enum class Kind : uint8_t {
    TouchDown, TouchMove, TouchUp, TouchCancel, Drag,
    MouseDown, MouseUp, MouseMove, MouseScroll,
    KeyDown, KeyUp, KeyPress,
    Text,
  };
  int line = 0;
  // When: seconds of unscaled game time, or a frame number (frames count from 0).
  bool atFrame = false;
  double time = 0;
  int64_t frame = 0;

  Kind kind = Kind::TouchDown;
  int id = 0;  // touch number
  MouseButton button = MouseButton::Left;
  Key key = Key::None;
  bool hasPosition = false;
  Vector2 position;   // reference pixels; the drag's start
  Vector2 position2;  // the drag's end; the scroll amount
  double duration = 0;  // drag: seconds, or frames when durationInFrames
  bool durationInFrames = false;
  bool hold = false;  // drag: keep the finger down at the end
  std::string text;
};

class InputScript {
 public:
  /// nullopt with "name:line: reason" in `error` at the first bad line.
  [[nodiscard]] static std::optional<InputScript> Parse(std::string_view text, const std::string& name,
                                                        std::string* error);
  [[nodiscard]] static std::optional<InputScript> Load(const std::string& path, std::string* error);
  [[nodiscard]] std::span<const InputScriptEvent> Events() const { return events_; }

 private:
  std::vector<InputScriptEvent> events_;
};

/// Call Update() once per frame, after InputState::BeginFrame() and the platform events. Every event
/// whose moment has come is applied, in file order; drags then move their finger once per frame.
class InputScriptPlayer {
 public:
  InputScriptPlayer(InputScript script, Vector2 renderSize);
  void Update(InputState& input, double unscaledTime, int64_t frame);
  /// True when every event has been applied and no drag, press or deferred release is running.
  [[nodiscard]] bool Finished() const;

 private:
  struct ActiveDrag {
    size_t event;
    double startTime;
    int64_t startFrame;
    bool reachedEnd;
  };
  Vector2 Scale(Vector2 reference) const { return Vector2::Scale(reference, scale_); }

  InputScript script_;
  Vector2 scale_;
  std::vector<bool> applied_;
  size_t firstPending_ = 0;
  std::vector<ActiveDrag> drags_;
  std::vector<Key> releaseNextFrame_;
};

}  // namespace engine
