// Parsing and playing input scripts.
#include "engine/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace engine {

namespace {

// Turns the text of an input script into a list of events and plays them into an InputState as
// time passes. Parse cuts the text into lines and tokens, reads the time from token 0 and leaves
// the rest to ParseCommand, which addresses its arguments by token index through LineParser; the
// first bad line ends the parse with a message. Update is then called frame by frame: it releases
// pressed keys, advances running drags and last applies the events that are due. The flags in
// applied_ and the index firstPending_ keep an event from being applied twice.
std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// Messages are built by appending: GCC 12 warns falsely (-Wrestrict) on long chains of string +.
std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}

// The whole token must be used up: "1.5s" stops at the 's' and is refused, and so is an empty
// token.
bool ParseDouble(std::string_view s, double* out) {
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && ptr == s.data() + s.size();
}

bool ParseInt(std::string_view s, int64_t* out) {
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && ptr == s.data() + s.size();
}

class LineParser {
 public:
  // Errors are written through the pointer, so the string must outlive the parser.
  LineParser(std::vector<std::string_view> tokens, std::string* error) : t_(std::move(tokens)), error_(error) {}

  // Returns false so that a caller can store the message and leave in one statement.
  bool Fail(const std::string& why) {
    *error_ = why;
    return false;
  }
  bool Has(size_t i) const { return i < t_.size(); }
  // Gives an empty view past the end, so callers can compare an optional or absent token without
  // checking the count first.
  std::string_view At(size_t i) const { return Has(i) ? t_[i] : std::string_view(); }
  size_t Count() const { return t_.size(); }

  bool Number(size_t i, const char* what, double* out) {
    if (!Has(i)) return Fail(Cat({"missing ", what}));
    if (!ParseDouble(t_[i], out)) return Fail(Cat({"'", t_[i], "' is not a number (", what, ")"}));
    return true;
  }
  // Reads tokens i and i + 1, and leaves out untouched unless both are numbers.
  bool Point(size_t i, Vector2* out) {
    double x = 0, y = 0;
    if (!Number(i, "x", &x) || !Number(i + 1, "y", &y)) return false;
    *out = {float(x), float(y)};
    return true;
  }
  bool Id(size_t i, int* out) {
    int64_t v = 0;
    if (!Has(i)) return Fail("missing touch number");
    if (!ParseInt(t_[i], &v) || v < 0 || v > 1000) return Fail(Cat({"touch number must be 0..1000, got '", t_[i], "'"}));
    *out = int(v);
    return true;
  }
  // Takes the index just past the last expected token; anything found there is an error, so stray
  // words are not silently ignored.
  bool End(size_t i) {
    if (Has(i)) return Fail(Cat({"unexpected '", t_[i], "'"}));
    return true;
  }

 private:
  std::vector<std::string_view> t_;
  std::string* error_;
};

bool ParseButton(std::string_view s, MouseButton* out) {
  if (s == "0" || s == "left") *out = MouseButton::Left;
  else if (s == "1" || s == "right") *out = MouseButton::Right;
  else if (s == "2" || s == "middle") *out = MouseButton::Middle;
  else return false;
  return true;
}

// Everything after the time and the command word: a body of tokens, already split.
bool ParseCommand(LineParser& p, std::string_view rawLine, InputScriptEvent& e) {
  using Kind = InputScriptEvent::Kind;
  // Token 0 is the time and token 1 the command. In "1.5 touch 0 down 100 200" the finger is token
  // 2, the action 3 and the point 4 and 5, hence the End(6) below.
  const std::string_view command = p.At(1);
  if (command.empty()) return p.Fail("missing command after the time");
  if (command == "touch") {
    if (!p.Id(2, &e.id)) return false;
    const std::string_view action = p.At(3);
    if (action == "down" || action == "move") {
      e.kind = action == "down" ? Kind::TouchDown : Kind::TouchMove;
      e.hasPosition = true;
      return p.Point(4, &e.position) && p.End(6);
    }
    if (action == "up") {
      e.kind = Kind::TouchUp;
      // Four tokens, as in "2 touch 0 up", mean a lift without a position; Update then calls the
      // FingerUp form that takes only the id.
      if (p.Count() == 4) return true;
      e.hasPosition = true;
      return p.Point(4, &e.position) && p.End(6);
    }
    if (action == "cancel") {
      e.kind = Kind::TouchCancel;
      return p.End(4);
    }
    return p.Fail(Cat({"touch action must be down, move, up or cancel, got '", action, "'"}));
  }
  // In "1 drag 0 100 200 -> 300 200 over 0.5 hold" the start is at tokens 3 and 4, the arrow at 5,
  // the end at 6 and 7, "over" at 8, the duration at 9 and the optional "hold" at 10.
  if (command == "drag") {
    e.kind = Kind::Drag;
    if (!p.Id(2, &e.id) || !p.Point(3, &e.position)) return false;
    if (p.At(5) != "->") return p.Fail("expected '->' between the drag's start and end");
    if (!p.Point(6, &e.position2)) return false;
    if (p.At(8) != "over") return p.Fail("expected 'over DURATION' after the drag's end");
    std::string_view d = p.At(9);
    // A leading 'f' makes the duration a frame count: "f30" is 30 frames, "0.5" half a second.
    // Zero is refused in both forms, because Update divides by the duration.
    if (d.starts_with("f")) {
      int64_t frames = 0;
      if (!ParseInt(d.substr(1), &frames) || frames <= 0) return p.Fail("drag frames must be a positive whole number");
      e.duration = double(frames);
      e.durationInFrames = true;
    } else {
      if (!p.Number(9, "drag duration", &e.duration)) return false;
      if (e.duration <= 0) return p.Fail("drag duration must be positive");
    }
    if (p.At(10) == "hold") {
      e.hold = true;
      return p.End(11);
    }
    return p.End(10);
  }
  if (command == "mouse") {
    const std::string_view a = p.At(2);
    if (a == "move") {
      e.kind = Kind::MouseMove;
      e.hasPosition = true;
      return p.Point(3, &e.position) && p.End(5);
    }
    if (a == "scroll") {
      e.kind = Kind::MouseScroll;
      // The scroll amount goes into position2, and Update passes it on without the scaling that
      // positions get.
      return p.Point(3, &e.position2) && p.End(5);
    }
    if (!ParseButton(a, &e.button))
      return p.Fail(Cat({"mouse needs a button (0/left, 1/right, 2/middle), move or scroll, got '", a, "'"}));
    const std::string_view action = p.At(3);
    if (action == "down") {
      e.kind = Kind::MouseDown;
      e.hasPosition = true;
      return p.Point(4, &e.position) && p.End(6);
    }
    if (action == "up") {
      e.kind = Kind::MouseUp;
      // Without a position the release happens wherever the mouse is when the event is applied.
      if (p.Count() == 4) return true;
      e.hasPosition = true;
      return p.Point(4, &e.position) && p.End(6);
    }
    return p.Fail(Cat({"mouse button action must be down or up, got '", action, "'"}));
  }
  if (command == "key") {
    const auto key = KeyFromName(p.At(2));
    if (!key) return p.Fail(Cat({"unknown key '", p.At(2), "'"}));
    e.key = *key;
    const std::string_view action = p.At(3);
    if (action == "down") e.kind = Kind::KeyDown;
    else if (action == "up") e.kind = Kind::KeyUp;
    else if (action == "press") e.kind = Kind::KeyPress;
    else return p.Fail(Cat({"key action must be down, up or press, got '", action, "'"}));
    return p.End(4);
  }
  if (command == "text") {
    // The text is the rest of the line after "text ", quotes removed when it is quoted.
    const size_t at = rawLine.find("text");
    // The first "text" in the line is the command itself, because the time before it has already
    // been accepted as a number.
    std::string_view rest = rawLine.substr(at + 4);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r' || rest.back() == '\t')) rest.remove_suffix(1);
    // The size test keeps a lone quote from counting as both ends. Spaces inside the quotes
    // survive, since trimming came first, and "" leaves nothing and is refused below.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    if (rest.empty()) return p.Fail("text needs something to type");
    e.kind = Kind::Text;
    e.text = std::string(rest);
    return true;
  }
  return p.Fail(Cat({"unknown command '", command, "' (touch, drag, mouse, key or text)"}));
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& name, std::string* error) {
  InputScript script;
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // After the last line this passes text.size(), which ends the loop even when that line is
    // blank and skips the break at the bottom.
    pos = end + 1;
    ++lineNo;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
      // A '#' inside a text command's quotes is typed, not a comment.
      const size_t quote = line.find('"');
      if (quote == std::string_view::npos || hash < quote) line = line.substr(0, hash);
    }
    auto tokens = Tokens(line);
    // Blank and comment-only lines yield no event but have been counted, so line numbers in
    // messages match the file.
    if (tokens.empty()) continue;

    InputScriptEvent e;
    e.line = lineNo;
    std::string why;
    // The parser gets its own copy of the tokens, as the views in tokens are still used for the
    // time below.
    LineParser p(tokens, &why);
    const std::string_view when = tokens[0];
    bool ok = true;
    if (when.starts_with("f")) {
      e.atFrame = true;
      ok = ParseInt(when.substr(1), &e.frame) && e.frame >= 0;
      if (!ok) why = Cat({"'", when, "' is not a frame number (f0, f120 ...)"});
    } else {
      ok = ParseDouble(when, &e.time) && e.time >= 0;
      if (!ok) why = Cat({"'", when, "' is not a time in seconds (0.5) or a frame (f120)"});
    }
    if (ok) ok = ParseCommand(p, line, e);
    if (!ok) {
      if (error) *error = Cat({name, ":", std::to_string(lineNo), ": ", why});
      return std::nullopt;
    }
    // Events keep the order of the script and are not sorted by time; Update copes with that.
    script.events_.push_back(std::move(e));
    if (end == text.size()) break;
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
  // Binary mode leaves any '\r' in the text, which Tokens treats as a blank.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": input script not found";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // The path doubles as the script name, so messages read "path:line: reason". An empty file gives
  // a script without events.
  return Parse(text.str(), path, error);
}

// Script positions are in reference-size units, and scale_ converts them to the render size, each
// axis on its own. applied_ is sized from script_ rather than the parameter, which has been moved
// from by then.
InputScriptPlayer::InputScriptPlayer(InputScript script, Vector2 renderSize)
    : script_(std::move(script)),
      scale_(renderSize.x / kInputScriptReferenceSize.x, renderSize.y / kInputScriptReferenceSize.y),
      applied_(script_.Events().size(), false) {}

void InputScriptPlayer::Update(InputState& input, double time, int64_t frame) {
  using Kind = InputScriptEvent::Kind;
  // Keys from a "press" go up one Update after they went down, so the two changes never fall in
  // the same call. Doing this first lets the same key be pressed anew below.
  for (Key k : releaseNextFrame_) input.KeyUp(k);
  releaseNextFrame_.clear();

  // Drags that reached their end last frame lift their finger now (unless they hold).
  const auto events = script_.Events();
  // The index advances only at the end of the body, because erasing a finished drag moves the next
  // one into its place.
  for (size_t i = 0; i < drags_.size();) {
    ActiveDrag& d = drags_[i];
    const InputScriptEvent& e = events[d.event];
    if (d.reachedEnd) {
      if (!e.hold) input.FingerUp(e.id, Scale(e.position2));
      drags_.erase(drags_.begin() + ptrdiff_t(i));
      continue;
    }
    // A 30-frame drag begun at frame 100 is at 0.5 on frame 115.
    const double progress = e.durationInFrames ? double(frame - d.startFrame) / e.duration
                                               : (time - d.startTime) / e.duration;
    // Frame times are sums of 1/60 s and come out a hair short of whole seconds.
    d.reachedEnd = progress >= 1.0 - 1e-6;
    // The last step is set to exactly 1, so the finger lands on the end point despite the
    // tolerance above. It is lifted in the next Update, after the input has seen that position.
    const float t = d.reachedEnd ? 1.0f : float(std::clamp(progress, 0.0, 1.0));
    input.FingerMove(e.id, Scale(Vector2::Lerp(e.position, e.position2, t)));
    ++i;
  }

  // The scan does not stop at an event that is not yet due, since a later line may carry an
  // earlier time. Events due together are applied in script order.
  for (size_t i = firstPending_; i < events.size(); ++i) {
    if (applied_[i]) continue;
    const InputScriptEvent& e = events[i];
    // Using >= means an event whose exact time or frame was skipped is still applied, at the next
    // Update.
    const bool due = e.atFrame ? frame >= e.frame : time >= e.time;
    if (!due) continue;
    applied_[i] = true;
    const Vector2 p = Scale(e.position);
    switch (e.kind) {
      case Kind::TouchDown: input.FingerDown(e.id, p); break;
      case Kind::TouchMove: input.FingerMove(e.id, p); break;
      case Kind::TouchUp:
        if (e.hasPosition) input.FingerUp(e.id, p);
        else input.FingerUp(e.id);
        break;
      case Kind::TouchCancel: input.FingerCancel(e.id); break;
      case Kind::Drag:
        input.FingerDown(e.id, p);
        // The drag counts from this Update, not from the time in the script, so a late start does
        // not shorten it. Its first move comes in the next Update, because the drag loop has
        // already run.
        drags_.push_back({i, time, frame, false});
        break;
      case Kind::MouseDown: input.MouseButtonDown(e.button, p); break;
      case Kind::MouseUp: input.MouseButtonUp(e.button, e.hasPosition ? p : input.MousePosition()); break;
      case Kind::MouseMove: input.MouseMove(p); break;
      case Kind::MouseScroll: input.MouseScroll(e.position2); break;
      case Kind::KeyDown: input.KeyDown(e.key); break;
      case Kind::KeyUp: input.KeyUp(e.key); break;
      case Kind::KeyPress:
        input.KeyDown(e.key);
        releaseNextFrame_.push_back(e.key);
        break;
      case Kind::Text: input.Text(e.text); break;
    }
  }
  while (firstPending_ < applied_.size() && applied_[firstPending_]) ++firstPending_;
}

bool InputScriptPlayer::Finished() const {
  // A held drag also leaves drags_ at its end, so this can be true while a finger is still down. A
  // script without events is finished at once.
  return firstPending_ == applied_.size() && drags_.empty() && releaseNextFrame_.empty();
}

}  // namespace engine
