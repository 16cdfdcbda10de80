// SDL events to input state.
#include "engine/input/platform_events.h"

#include <SDL2/SDL.h>

#include "engine/input/input_state.h"

namespace engine {

namespace {

// Translates SDL's event queue into InputState calls and collects window news for the caller.
// Mouse and finger positions pass through SurfaceOf() to become drawable pixels with y pointing
// up, and key codes pass through ToKey(). Events are applied in queue order, so a focus loss
// releases only what was pressed before it. Letters, digits and function keys are mapped by
// distance from the first of their run, so those runs must stay consecutive in Key.
Key ToKey(SDL_Keycode code) {
  if (code >= SDLK_a && code <= SDLK_z) return Key(int(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return Key(int(Key::Digit0) + (code - SDLK_0));
  if (code >= SDLK_F1 && code <= SDLK_F12) return Key(int(Key::F1) + (code - SDLK_F1));
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_TAB: return Key::Tab;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_BACKQUOTE: return Key::BackQuote;
    // InputState ignores None, so unmapped keys need no test at the call sites.
    default: return Key::None;
  }
}

// The two sizes differ on high-density displays, where one screen unit covers several pixels.
struct Surface {
  Vector2Int window;    // screen units, as mouse events come
  Vector2Int drawable;  // pixels
};

// Falls back to the window under the mouse, then the one with keyboard focus, when the id names no
// window. With none at all the result is 1 by 1, which keeps the divisions in MousePixels() away
// from zero.
Surface SurfaceOf(Uint32 windowId) {
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  if (!w) w = SDL_GetMouseFocus();
  if (!w) w = SDL_GetKeyboardFocus();
  Surface s{{1, 1}, {1, 1}};
  if (!w) return s;
  SDL_GetWindowSize(w, &s.window.x, &s.window.y);
  SDL_GL_GetDrawableSize(w, &s.drawable.x, &s.drawable.y);
  if (s.window.x <= 0 || s.window.y <= 0) s.window = {1, 1};
  return s;
}

// Window coordinates (top-left origin, screen units) to drawable pixels from the bottom left.
Vector2 MousePixels(Uint32 windowId, int x, int y) {
  const Surface s = SurfaceOf(windowId);
  // With a 400 by 800 window and an 800 by 1600 drawable both factors are 2, so a click at (100,
  // 200) lands at (200, 1600 - 400) = (200, 1200).
  const float sx = float(s.drawable.x) / float(s.window.x), sy = float(s.drawable.y) / float(s.window.y);
  return {float(x) * sx, float(s.drawable.y) - float(y) * sy};
}

Vector2 FingerPixels(const SDL_TouchFingerEvent& e) {
  const Surface s = SurfaceOf(e.windowID);
  // Finger coordinates run from 0 to 1 with y downwards, so only the drawable size is needed: y
  // 0.25 on 1600 pixels gives 1200.
  return {e.x * float(s.drawable.x), (1.0f - e.y) * float(s.drawable.y)};
}

MouseButton ToButton(Uint8 b) {
  // Anything unrecognised becomes Left, so callers must filter with IsKnownButton() first.
  return b == SDL_BUTTON_RIGHT ? MouseButton::Right : b == SDL_BUTTON_MIDDLE ? MouseButton::Middle : MouseButton::Left;
}

bool IsKnownButton(Uint8 b) { return b == SDL_BUTTON_LEFT || b == SDL_BUTTON_RIGHT || b == SDL_BUTTON_MIDDLE; }

}  // namespace

// All events of one drain share a single result: flags stay set once raised, and after several
// resizes the last size wins.
WindowEvents PumpPlatformEvents(InputState& input) {
  WindowEvents out;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING: out.quitRequested = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          out.resized = true;
          out.drawableSize = SurfaceOf(e.window.windowID).drawable;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          out.focusLost = true;
          input.ReleaseAll();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          out.focusGained = true;
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          out.quitRequested = true;
        }
        break;
      case SDL_KEYDOWN: {
        const SDL_Keycode code = e.key.keysym.sym;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (code == SDLK_F11 || (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER))) {
          // Repeats are swallowed too but do not toggle, or holding the keys would flip the mode
          // again and again. The matching key-up still reaches KeyUp(), which ignores a key that
          // is not held.
          if (!e.key.repeat) out.toggleFullscreen = true;
          break;
        }
        // After ReleaseAll() a repeat from a key still physically down would otherwise count as a
        // new press.
        if (!e.key.repeat) input.KeyDown(ToKey(code));
        break;
      }
      case SDL_KEYUP: input.KeyUp(ToKey(e.key.keysym.sym)); break;
      case SDL_TEXTINPUT: input.Text(e.text.text); break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) input.MouseMove(MousePixels(e.motion.windowID, e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Extra side buttons stop here; ToButton() would turn them into left clicks.
        if (e.button.which == SDL_TOUCH_MOUSEID || !IsKnownButton(e.button.button)) break;
        const Vector2 p = MousePixels(e.button.windowID, e.button.x, e.button.y);
        if (e.type == SDL_MOUSEBUTTONDOWN) input.MouseButtonDown(ToButton(e.button.button), p);
        else input.MouseButtonUp(ToButton(e.button.button), p);
        break;
      }
      case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID) {
          // A flipped wheel reports opposite signs, so multiplying by -1 restores the usual
          // direction.
          const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
          input.MouseScroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
        }
        break;
      case SDL_FINGERDOWN: input.FingerDown(int64_t(e.tfinger.fingerId), FingerPixels(e.tfinger)); break;
      case SDL_FINGERMOTION: input.FingerMove(int64_t(e.tfinger.fingerId), FingerPixels(e.tfinger)); break;
      case SDL_FINGERUP: input.FingerUp(int64_t(e.tfinger.fingerId), FingerPixels(e.tfinger)); break;
      default: break;
    }
  }
  return out;
}

// SDL delivers SDL_TEXTINPUT only while text input is started, so this decides whether TypedText()
// receives anything from the platform.
void SetTextEntryActive(bool active) {
  if (active) SDL_StartTextInput();
  else SDL_StopTextInput();
}

void SetCursorLocked(bool locked) {
  // Does nothing until SDL's video subsystem is up.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

}  // namespace engine
