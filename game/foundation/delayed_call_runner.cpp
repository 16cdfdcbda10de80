/*
 * Waits in a routine on the component, calls the action if there is one, then ends every routine
 * and destroys the component.
 */
#include "game/foundation/delayed_call_runner.h"

#include "engine/scene/world.h"

namespace game {

void DelayedCallRunner::WaitDelayAndCall(float delay, Action action) {
  StartRoutine(DelayThenCall(delay, std::move(action)));
}

// Takes action by value, so the suspended routine owns it throughout the wait.
engine::Routine DelayedCallRunner::DelayThenCall(float delay, Action action) {
  co_await engine::WaitSeconds(delay);
  if (action) action();
  EndAll();
}

void DelayedCallRunner::EndAll() {
  StopAllRoutines();
  GetWorld().Destroy(this);
}

void DelayedCallRunner::Describe(engine::TypeBuilder<DelayedCallRunner>& t) { t.Operation("EndAll", &DelayedCallRunner::EndAll); }

}  // namespace game
