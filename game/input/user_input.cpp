// The input switch: newest instance wins, delayed switches run in scaled game time.
#include "game/input/user_input.h"

#include <memory>

#include "engine/data/asset_database.h"
#include "engine/input/platform_events.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace game {
namespace {
// Lives for the run, across scene loads, like the settings asset it reads.
std::unique_ptr<TouchManager>& TouchManagerSlot() {
  static std::unique_ptr<TouchManager> slot;
  return slot;
}
}  // namespace

TouchManager* UserInput::TOUCH_MANAGER() {
  auto& slot = TouchManagerSlot();
  // A failed load leaves the slot empty, so the next call tries again. The manager keeps a
  // reference to the settings, which must therefore outlive it.
  if (!slot) {
    if (auto* settings = engine::LoadResource<TouchManagerSettings>("touchSettings"))
      slot = std::make_unique<TouchManager>(*settings);
  }
  return slot.get();
}

void UserInput::ResetTouchManagerForTests() { TouchManagerSlot().reset(); }

void UserInput::OnCreated() {
  // The older switch goes together with its whole owning object, not just this component.
  if (UserInput* older = INSTANCE.Get(); older && older != this) GetWorld().Destroy(&older->Owner());
  INSTANCE = this;
}

void UserInput::OnFrame() {
  // Input starts off, so no touch is handled until Initialise or SetActive(true).
  if (!isInputActive_) return;
  if (TouchManager* manager = TOUCH_MANAGER()) manager->UpdateTouch();
}

void UserInput::CancelPending() {
  if (!pending_.IsNull()) StopRoutine(pending_);
  pending_ = {};
}

void UserInput::Initialise() {
  CancelPending();
  isInputActive_ = true;
}

void UserInput::SetActive(bool value) {
  CancelPending();
  isInputActive_ = value;
}

// A new call replaces the waiting one: off after 5 s followed by on after 2 s leaves only the
// second.
void UserInput::SetActiveWithDelay(bool value, float delay) {
  CancelPending();
  pending_ = StartRoutine(DelayInputActivation(value, delay));
}

engine::Routine UserInput::DelayInputActivation(bool value, float delay) {
  co_await engine::WaitSeconds(delay);
  // This routine is the pending one. Its handle is cleared first, or SetActive would go through
  // CancelPending and stop the routine that is calling it.
  pending_ = {};
  SetActive(value);
}

void UserInput::SetCursorMode(CursorMode mode) {
  // NAV3D locks the cursor and MENU frees it; without USE_CURSOR_MODE the cursor is left alone.
  if (USE_CURSOR_MODE) engine::SetCursorLocked(mode == CursorMode::NAV3D);
}

void UserInput::Describe(engine::TypeBuilder<UserInput>& t) {
  t.Operation("Initialise", &UserInput::Initialise)
      .Operation("SetActive", &UserInput::SetActive)
      .Operation("ResetControls", &UserInput::ResetControls);
}

}  // namespace game
