// Adding and taking back touch handlers.
#include "game/level/touch_subscription.h"

#include <stdexcept>

#include "game/input/user_input.h"

namespace game {

void TouchSubscription::Add(Event event, Handler handler) {
  TouchManager* manager = UserInput::TOUCH_MANAGER();
  if (!manager) return;
  if (manager_ && manager_ != manager) RemoveAll();
  if (count_ == static_cast<int>(entries_.size()))
    throw std::logic_error("TouchSubscription holds at most three handlers; remove them before adding more");
  manager_ = manager;
  entries_[static_cast<size_t>(count_++)] = {event, (manager->*event).Add(std::move(handler))};
}

void TouchSubscription::RemoveAll() {
  // A manager replaced since (tests start from a fresh one) took its handlers with it.
  if (manager_ && manager_ == UserInput::TOUCH_MANAGER())
    for (int i = 0; i < count_; ++i) (manager_->*entries_[static_cast<size_t>(i)].event).Remove(entries_[static_cast<size_t>(i)].id);
  manager_ = nullptr;
  count_ = 0;
}

}  // namespace game
