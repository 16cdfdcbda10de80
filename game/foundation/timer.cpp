/*
 * Steps the timer by the game clock's frame time while it is launched.
 */
#include "game/foundation/timer.h"

#include "engine/core/time.h"

namespace game {

void Timer::UpdateTime() {
  if (!isLaunched) return;
  const float dt = engine::GameClock().deltaTime();
  currentTime_ += Type == TimerType::Down ? -dt : dt;
}

}  // namespace game
