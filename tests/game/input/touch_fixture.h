// Drives the game's input state frame by frame on a 1000 × 2000 screen and records gesture events.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"
#include "game/input/touch_manager.h"

namespace game::testing {

// Feeds finger events to the global input state and keeps what a TouchManager reports as short
// texts in the order of the calls. A test calls Record first, then for each simulated frame
// Frame(), the finger events and its own update of the manager. Screen, clock and input are shared
// by the whole process, so the constructor sets all three.
class TouchTest : public ::testing::Test {
 protected:
  TouchTest() {
    engine::Screen::SetSize({1000, 2000});
    engine::GameClock().Reset();
    // input is a reference, so this assignment resets the global state itself.
    input = engine::InputState();
  }
  ~TouchTest() override { input = engine::InputState(); }

  /// Starts a frame of 1/60 s: the events of the frame follow, then Step() runs the manager.
  void Frame() {
    engine::GameClock().BeginFrame(1.0f / 60.0f);
    input.BeginFrame();
  }
  void Record(TouchManager& m) {
    // The handlers capture this; a manager that is a member of a derived test is destroyed before
    // events, which they write to.
    m.OnTouchDown.Add([this](engine::Vector2 c, engine::Vector2 p) { Log("down", c, p); });
    m.OnTouchHeld.Add([this](engine::Vector2 c, engine::Vector2 p) { Log("held", c, p); });
    m.OnTouchUp.Add([this](engine::Vector2 c, engine::Vector2 p) { Log("up", c, p); });
    m.OnTouchUpNoDrag.Add([this](engine::Vector2 c, engine::Vector2 p) { Log("tap", c, p); });
    m.OnTouchUpAfterDrag.Add([this](engine::Vector2 c, engine::Vector2 p) { Log("drag", c, p); });
    m.OnMove.Add([this](TouchMoveType t) { events.push_back("move" + std::to_string(int(t))); });
    m.OnPinchHeld.Add([this](float) { events.push_back("pinch"); });
    m.OnTurnHeld.Add([this](float) { events.push_back("turn"); });
  }
  void Log(const char* what, engine::Vector2 c, engine::Vector2 p) {
    // The casts cut off fractions, so 300.05 is logged as 300.
    events.push_back(std::string(what) + " " + std::to_string(int(c.x)) + "," + std::to_string(int(c.y)) + " from " +
                     std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
  }

  engine::InputState& input = engine::GameInput();
  std::vector<std::string> events;
};

}  // namespace game::testing
