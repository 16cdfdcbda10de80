// Calls a function once after a delay of game time, then removes itself from its object.
#pragma once

#include <functional>

#include "engine/data/reflection.h"
#include "engine/scene/component.h"

namespace game {

class DelayedCallRunner : public engine::Component {
 public:
  using Action = std::function<void()>;

  /// Starts the wait on this component. If the object is deactivated first, neither the call nor
  /// the removal happens.
  void WaitDelayAndCall(float delay, Action action);
  /// Stops every routine of the component and destroys the component (not its object).
  void EndAll();

  static void Describe(engine::TypeBuilder<DelayedCallRunner>& t);

 private:
  engine::Routine DelayThenCall(float delay, Action action);
};

}  // namespace game
