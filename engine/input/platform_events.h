// Reading the platform's (SDL's) event queue into the input state, and telling the caller about the
// window. SDL stays inside the .cpp.
#pragma once

#include "engine/core/math.h"

namespace engine {

class InputState;

struct WindowEvents {
  bool quitRequested = false;     // the window was closed or the system asked the app to quit
  bool resized = false;           // `drawableSize` holds the new size
  Vector2Int drawableSize;
  bool toggleFullscreen = false;  // F11 or Alt+Return; those keys are not passed to the game
  bool focusLost = false;         // held keys, buttons and fingers were released
  bool focusGained = false;
};

/// Drains the event queue into `input` (call InputState::BeginFrame() first). Positions are pixels
/// of the drawable with the origin at the bottom left; touches from SDL's normalised coordinates.
/// Mouse events that SDL makes up from touches are dropped, so a finger is never counted twice.
WindowEvents PumpPlatformEvents(InputState& input);

/// Turns the platform's text entry (on-screen keyboard, IME) on for an input field, or off.
void SetTextEntryActive(bool active);

/// Hides the system cursor and keeps it in the window (relative mouse mode), or frees it.
void SetCursorLocked(bool locked);

}  // namespace engine
