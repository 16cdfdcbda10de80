// Adding and taking back touch handlers.
#include "game/level/touch_subscription.h"

#include <stdexcept>

#include "game/input/user_input.h"

namespace game {

void TouchSubscription::Add(Event event, Handler handler) {
  // Asked once per subscription: a missing settings resource is then reported once, not per handler.
  if (!asked_) {
    manager_ = UserInput::TOUCH_MANAGER();
    asked_ = true;
  }
  if (!manager_) return;
  if (count_ == static_cast<int>(entries_.size()))
    throw std::logic_error("TouchSubscription holds at most three handlers; remove them before adding more");
  entries_[static_cast<size_t>(count_++)] = {event, (manager_->*event).Add(std::move(handler))};
}

void TouchSubscription::RemoveAll() {
  // A manager replaced since (tests start from a fresh one) took its handlers with it.
  if (manager_ && manager_ == UserInput::TOUCH_MANAGER())
    for (int i = 0; i < count_; ++i) {
      const Entry& e = entries_[static_cast<size_t>(i)];
      (manager_->*e.event).Remove(e.id);
    }
  manager_ = nullptr;
  asked_ = false;
  count_ = 0;
}

}  // namespace game
