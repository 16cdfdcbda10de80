// SDL events into the input state: pixel coordinates from the bottom left, made-up mouse events
// dropped, window commands kept from the game. Runs on SDL's offscreen driver.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/input/input_state.h"
#include "engine/input/platform_events.h"

namespace engine {
namespace {

// Pushes hand-made SDL events into the real SDL queue and lets PumpPlatformEvents carry them into
// an InputState. The fixture owns a hidden 540 by 1170 window, whose size the expected positions
// depend on and whose id the window-related events carry. A test pushes its events, begins a
// frame, pumps, and then reads both the input state and the returned WindowEvents.
class PlatformEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads the hint when video starts, so it has to be set before the init call.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("input", 0, 0, 540, 1170, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    id_ = SDL_GetWindowID(window_);
    SDL_PumpEvents();
    // Creating the window queues events of its own; they are dropped so that a test sees just what
    // it pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after a failed assertion in SetUp, when there may be no
    // window.
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // Inside the fixture this method hides the enum of the same name, which is why the tests write
  // engine::Key.
  void Key(Uint32 type, SDL_Keycode code, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = id_;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    Push(e);
  }
  SDL_Window* window_ = nullptr;
  Uint32 id_ = 0;
};

TEST_F(PlatformEventsTest, FingersAndMouseArriveInPixelsFromTheBottomLeft) {
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 42;
  finger.tfinger.windowID = id_;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  Push(finger);
  SDL_Event fake{};  // SDL's own mouse copy of the finger
  fake.type = SDL_MOUSEBUTTONDOWN;
  fake.button.which = SDL_TOUCH_MOUSEID;
  fake.button.button = SDL_BUTTON_LEFT;
  fake.button.windowID = id_;
  Push(fake);

  InputState in;
  in.BeginFrame();
  PumpPlatformEvents(in);
  ASSERT_EQ(in.TouchCount(), 1);
  // Finger coordinates are fractions of the window from its top left: 0.5 · 540 = 270, and (1 -
  // 0.25) · 1170 = 877.5.
  EXPECT_EQ(in.TouchAt(0).position, Vector2(270, 877.5f));
  EXPECT_FALSE(in.ButtonHeld(MouseButton::Left));

  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  mouse.button.which = 0;
  mouse.button.button = SDL_BUTTON_RIGHT;
  mouse.button.windowID = id_;
  mouse.button.x = 10;
  mouse.button.y = 20;
  Push(mouse);
  in.BeginFrame();
  PumpPlatformEvents(in);
  EXPECT_TRUE(in.ButtonWentDown(MouseButton::Right));
  // Mouse coordinates are already pixels, so just y is flipped: 1170 - 20 = 1150.
  EXPECT_EQ(in.MousePosition(), Vector2(10, 1150));
}

TEST_F(PlatformEventsTest, FullscreenKeysGoToTheWindowOtherKeysToTheGame) {
  Key(SDL_KEYDOWN, SDLK_F11);
  Key(SDL_KEYDOWN, SDLK_a);
  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  InputState in;
  in.BeginFrame();
  WindowEvents w = PumpPlatformEvents(in);
  EXPECT_TRUE(w.toggleFullscreen);
  EXPECT_FALSE(in.KeyWentDown(engine::Key::F11));
  EXPECT_TRUE(in.KeyWentDown(engine::Key::A));
  EXPECT_TRUE(in.KeyWentDown(engine::Key::Escape));

  // Alt with Return is the second fullscreen shortcut, and the game must not see that Return
  // either.
  Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
  Key(SDL_KEYUP, SDLK_a);
  in.BeginFrame();
  w = PumpPlatformEvents(in);
  EXPECT_TRUE(w.toggleFullscreen);
  EXPECT_FALSE(in.KeyWentDown(engine::Key::Return));
  EXPECT_TRUE(in.KeyWentUp(engine::Key::A));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  in.BeginFrame();
  EXPECT_TRUE(PumpPlatformEvents(in).quitRequested);
}

}  // namespace
}  // namespace engine
