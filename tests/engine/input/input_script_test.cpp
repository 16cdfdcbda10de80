// Input scripts: parsing, errors naming the line, and the phases they produce frame by frame.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/input_script.h"

namespace engine {
namespace {

// Drives InputScriptPlayer with short scripts and checks what an InputState reports frame by
// frame. Player parses the text, RunFrames advances the InputState and the script player together,
// and an observer records phases, edges and positions after both have moved on. The later tests
// leave playback aside and check that parse errors name the file and line, and that the documented
// examples parse. Time here is a frame number times 1/60 s, so a script time in seconds and one in
// frames, such as 0.5 and f30, can name the same moment.
constexpr double kFrame = 1.0 / 60.0;

// A failed parse is recorded without stopping the test, and an empty script stands in for the
// result so that nothing dereferences a missing one. With the default render size script
// coordinates come through unscaled.
InputScriptPlayer Player(const char* text, Vector2 renderSize = kInputScriptReferenceSize) {
  std::string error;
  auto script = InputScript::Parse(text, "test.input", &error);
  EXPECT_TRUE(script) << error;
  return InputScriptPlayer(script ? *script : InputScript{}, renderSize);
}

// Runs `frames` frames at 60 per second and records a per-frame observation.
template <typename Observe>
void RunFrames(InputScriptPlayer& player, InputState& in, int frames, Observe observe) {
  // BeginFrame has to come first: it ages last frame's phases and clears its edges, and Update
  // then adds this frame's events. The time is multiplied out from f instead of summed, so
  // rounding does not build up over long runs.
  for (int f = 0; f < frames; ++f) {
    in.BeginFrame();
    player.Update(in, f * kFrame, f);
    observe(f);
  }
}

std::string Phases(const InputState& in) {
  // Indexed by the value of TouchPhase, so the order must match the enum.
  static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
  std::string s;
  for (const Touch& t : in.Touches()) s += std::string(s.empty() ? "" : ",") + names[int(t.phase)];
  // A frame without touches gives "-", which keeps one visible entry per frame in the expected
  // lists.
  return s.empty() ? "-" : s;
}

TEST(InputScriptTest, TouchGoesThroughEveryPhaseScaledToTheRenderSize) {
  auto player = Player(
      "# one finger\n"
      "0.0 touch 0 down 270 585\n"
      "f2 touch 0 move 280 500   # a move\n"
      "\n"
      "f4 touch 0 up\n",
      {1080, 2340});
  InputState in;
  std::vector<std::string> seen;
  RunFrames(player, in, 6, [&](int f) {
    seen.push_back(Phases(in));
    if (f == 0) {
      // The reference size is 540 by 1170, so both axes double here: 270 becomes 540 and 585
      // becomes 1170.
      EXPECT_EQ(in.TouchAt(0).position, Vector2(540, 1170));
    } else if (f == 2) {
      // The delta is scaled as well: (280, 500) becomes (560, 1000), and from (540, 1170) that is
      // (20, -170).
      EXPECT_EQ(in.TouchAt(0).deltaPosition, Vector2(20, -170));
    } else if (f == 4) {
      EXPECT_EQ(in.TouchAt(0).position, Vector2(560, 1000));
    }
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"Began", "Stationary", "Moved", "Stationary", "Ended", "-"}));
  EXPECT_TRUE(player.Finished());
}

// The script names the left button both as 0 and as left, and two commands share frame 2, so the
// release and the scroll must both arrive in that frame.
TEST(InputScriptTest, MouseActsAsOneFinger) {
  auto player = Player(
      "f0 mouse 0 down 100 100\n"
      "f1 mouse move 120 100\n"
      "f2 mouse left up\n"
      "f2 mouse scroll 0 -3\n");
  InputState in;
  std::vector<std::string> seen;
  RunFrames(player, in, 4, [&](int f) {
    seen.push_back(Phases(in));
    EXPECT_EQ(in.ButtonWentDown(MouseButton::Left), f == 0);
    // The button no longer counts as held in the frame that releases it.
    EXPECT_EQ(in.ButtonHeld(MouseButton::Left), f < 2);
    EXPECT_EQ(in.ButtonWentUp(MouseButton::Left), f == 2);
    EXPECT_EQ(in.ScrollDelta(), f == 2 ? Vector2(0, -3) : Vector2(0, 0));
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"Began", "Moved", "Ended", "-"}));
}

// A press is a down in its own frame and an up in the next, so A goes down in frame 1 and up in
// frame 2. The # inside the quotes is typed text, not the start of a comment.
TEST(InputScriptTest, KeysGoDownStayHeldAndComeUp) {
  auto player = Player(
      "f0 key Escape down\n"
      "f1 key A press\n"
      "f1 key Right down\n"
      "f3 key Escape up\n"
      "f3 text \"a # b\"\n");
  InputState in;
  RunFrames(player, in, 5, [&](int f) {
    EXPECT_EQ(in.KeyWentDown(Key::Escape), f == 0) << f;
    EXPECT_EQ(in.KeyHeld(Key::Escape), f < 3) << f;
    EXPECT_EQ(in.KeyWentUp(Key::Escape), f == 3) << f;
    EXPECT_EQ(in.KeyWentDown(Key::A), f == 1) << f;
    EXPECT_EQ(in.KeyWentUp(Key::A), f == 2) << f;
    EXPECT_EQ(in.RawAxis(Axis::Horizontal), f == 1 ? 0.0f : f >= 2 ? 1.0f : 0.0f) << f;  // A and Right cancel
    EXPECT_EQ(in.TypedText(), f == 3 ? "a # b" : "") << f;
  });
}

TEST(InputScriptTest, DragMovesEveryFrameThenLifts) {
  auto player = Player("0.5 drag 0 270 600 -> 270 200 over 1.0\n");
  InputState in;
  float lastY = 1e9f;
  int began = -1, ended = -1, moved = 0;
  RunFrames(player, in, 100, [&](int f) {
    // No finger exists before the drag starts or after its Ended frame has passed.
    if (in.TouchCount() == 0) return;
    const Touch t = in.TouchAt(0);
    if (t.phase == TouchPhase::Began) {
      began = f;
      EXPECT_EQ(t.position, Vector2(270, 600));
    }
    if (t.phase == TouchPhase::Moved) {
      ++moved;
      // The Began frame leaves lastY at 600, so even the first move must already be lower; a
      // repeated position would fail.
      EXPECT_LT(t.position.y, lastY);
      EXPECT_EQ(t.position.x, 270);
    }
    if (t.phase == TouchPhase::Ended) {
      ended = f;
      EXPECT_EQ(t.position, Vector2(270, 200));
    }
    lastY = t.position.y;
  });
  // 0.5 s is frame 30. One second of dragging gives 60 moves, frames 31 to 90, and the lift
  // follows in frame 91.
  EXPECT_EQ(began, 30);
  EXPECT_EQ(moved, 60);
  EXPECT_EQ(ended, 91);
  EXPECT_TRUE(player.Finished());

  // With hold the finger stays down at the end point: the drag is over after 10 frames, yet after
  // 20 the touch is still listed.
  auto held = Player("f0 drag 1 0 0 -> 100 0 over f10 hold\n");
  InputState in2;
  RunFrames(held, in2, 20, [](int) {});
  ASSERT_EQ(in2.TouchCount(), 1);
  EXPECT_EQ(in2.TouchAt(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(in2.TouchAt(0).position, Vector2(100, 0));
}

TEST(InputScriptTest, ParseErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"0.5 touch 0 down 10\n", "test.input:1: missing y"},
      {"# fine\n0.5 swipe 0\n", "test.input:2: unknown command 'swipe'"},
      {"soon touch 0 down 1 2\n", "test.input:1: 'soon' is not a time"},
      {"-1 touch 0 down 1 2\n", "test.input:1: '-1' is not a time"},
      {"fx key A down\n", "test.input:1: 'fx' is not a frame number"},
      {"1 key Hyper down\n", "test.input:1: unknown key 'Hyper'"},
      {"1 key A tap\n", "test.input:1: key action must be down, up or press"},
      {"1 touch 0 down 1 2 3\n", "test.input:1: unexpected '3'"},
      {"1 touch x down 1 2\n", "test.input:1: touch number must be"},
      {"1 mouse 4 down 1 2\n", "test.input:1: mouse needs a button"},
      {"1 drag 0 1 2 3 4 over 1\n", "test.input:1: expected '->'"},
      {"1 drag 0 1 2 -> 3 4 over 0\n", "test.input:1: drag duration must be positive"},
      {"1 drag 0 1 2 -> 3 4\n", "test.input:1: expected 'over DURATION'"},
      {"1 touch 0 down 1 abc\n", "test.input:1: 'abc' is not a number"},
      {"1\n", "test.input:1: missing command"},
      {"1 text\n", "test.input:1: text needs something to type"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, "test.input", &error)) << c.text;
    // rfind from position 0 tests for a prefix, so a case may give just the start of a long
    // message.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
  }
  std::string error;
  EXPECT_FALSE(InputScript::Load("/nonexistent/run.input", &error));
  EXPECT_NE(error.find("/nonexistent/run.input"), std::string::npos);
}

// Every ```input block of the format's documentation must parse, so the examples stay true.
TEST(InputScriptTest, DocumentedExamplesParse) {
  std::ifstream in(std::string(MYCO_ASSET_DIR) + "/../docs/input_script.md");
  ASSERT_TRUE(in);
  std::stringstream doc;
  doc << in.rdbuf();
  const std::string text = doc.str();
  int blocks = 0;
  for (size_t at = text.find("```input\n"); at != std::string::npos; at = text.find("```input\n", at)) {
    // 9 is the length of the opening fence with its newline, so at now points to the block's first
    // character.
    at += 9;
    const size_t end = text.find("```", at);
    ASSERT_NE(end, std::string::npos);
    std::string error;
    EXPECT_TRUE(InputScript::Parse(text.substr(at, end - at), "input_script.md", &error)) << error;
    ++blocks;
    // Continues behind the closing fence, so that it is not taken for part of the next opening
    // one.
    at = end + 3;
  }
  // Without this the test would pass on a document in which no block was found.
  EXPECT_GT(blocks, 0);
}

}  // namespace
}  // namespace engine
