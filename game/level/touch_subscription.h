// Handlers a level component keeps on the run's touch manager while it is enabled.
#pragma once

#include <array>
#include <functional>

#include "engine/core/math.h"
#include "game/input/touch_manager.h"

namespace game {

/// - Add subscribes to one of the manager's (current, previous) events; without a manager (no
///   "touchSettings" resource) nothing is added and nothing is heard.
/// - RemoveAll takes back what this subscription added, from the manager it added to, as long as
///   that manager is still the run's one.
class TouchSubscription {
 public:
  using Event = TouchMoveAction TouchManager::*;
  using Handler = std::function<void(engine::Vector2, engine::Vector2)>;

  void Add(Event event, Handler handler);
  void RemoveAll();

 private:
  struct Entry {
    Event event = nullptr;
    TouchMoveAction::Id id = 0;
  };
  TouchManager* manager_ = nullptr;
  bool asked_ = false;
  std::array<Entry, 3> entries_{};  // down, held and up at most
  int count_ = 0;
};

}  // namespace game
