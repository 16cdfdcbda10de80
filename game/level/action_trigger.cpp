// The tag filter, the event order and the re-arm pause.
#include "game/level/action_trigger.h"

#include "engine/data/reflection.h"
#include "engine/physics2d/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace game {

void ActionTrigger::Describe(engine::TypeBuilder<ActionTrigger>& type) {
  type.Field("OnEnter", &ActionTrigger::OnEnter)
      .Field("OnExit", &ActionTrigger::OnExit)
      .Field("allowInOut", &ActionTrigger::allowInOut)
      .Field("delay", &ActionTrigger::delay)
      .Field("tagFilter", &ActionTrigger::tagFilter)
      .Field("waitDelay", &ActionTrigger::waitDelay);
}

bool ActionTrigger::PassTagFilter(std::string_view tag) const { return tagFilter.empty() || tag == tagFilter; }

void ActionTrigger::OnEnabled() {
  // disarmedByDelay_ tells a pause's disarming from allowInOut being switched off by someone else,
  // which must stay off. A pause that is still running is left to re-arm by itself.
  if (disarmedByDelay_ && !GetWorld().Routines().IsRunning(rearm_)) {
    allowInOut = true;
    disarmedByDelay_ = false;
  }
}

void ActionTrigger::OnTriggerEntered(engine::Collider& other) {
  if (!PassTagFilter(other.Owner().Tag()) || !allowInOut) return;
  OnEnterTrigger.Invoke(other);
  ActionOnEnter(other);
  OnEnter.Invoke();
  // Started last, so the listeners and ActionOnEnter run before the pause disarms the trigger.
  if (waitDelay) StartRearm();
}

// Shares allowInOut with the enter side, so a pause begun by either event silences both.
void ActionTrigger::OnTriggerExited(engine::Collider& other) {
  if (!PassTagFilter(other.Owner().Tag()) || !allowInOut) return;
  OnExitTrigger.Invoke(other);
  ActionOnExit(other);
  OnExit.Invoke();
  if (waitDelay) StartRearm();
}

void ActionTrigger::StartRearm() { rearm_ = StartRoutine(Rearm(delay)); }

engine::Routine ActionTrigger::Rearm(float seconds) {
  // With a delay of 1.5, an enter at 10 s leaves the trigger disarmed until 11.5 s. The flag is
  // set before the wait so that OnEnabled can recognise a pause that never reached its end.
  allowInOut = !allowInOut;
  disarmedByDelay_ = true;
  co_await engine::WaitSeconds(seconds);
  allowInOut = !allowInOut;
  disarmedByDelay_ = false;
}

}  // namespace game
