// Trigger volumes that raise events when tagged colliders enter or leave them, and can disarm
// themselves for a while after each event.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/multicast.h"
#include "engine/data/event_list.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace engine {
class Collider;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

/// - An enter (or exit) counts when the collider's tag passes the filter and the trigger is armed;
///   then OnEnterTrigger(other), ActionOnEnter(other) and OnEnter run, in that order.
/// - With waitDelay, each counted event disarms the trigger for `delay` seconds of game time: an
///   exit within that time of the enter is ignored.
/// - A disarming cut short (the object was deactivated mid-way) re-arms when the trigger is enabled
///   again, so a trigger never stays deaf for good.
class ActionTrigger : public engine::Component {
 public:
  using TriggerEvent = engine::Multicast<engine::Collider&>;

  engine::EventList OnEnter;
  engine::EventList OnExit;
  TriggerEvent OnEnterTrigger;
  TriggerEvent OnExitTrigger;
  bool allowInOut = true;
  float delay = 1.5f;
  std::string tagFilter;  ///< empty lets every collider through
  bool waitDelay = false;

  [[nodiscard]] bool PassTagFilter(std::string_view tag) const;

  virtual void ActionOnEnter(engine::Collider& other) = 0;
  virtual void ActionOnExit(engine::Collider& other) = 0;
  void OnTriggerEntered(engine::Collider& other) override;
  void OnTriggerExited(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<ActionTrigger>& type);

 protected:
  void OnEnabled() override;

 private:
  void StartRearm();
  engine::Routine Rearm(float seconds);

  engine::RoutineHandle rearm_;
  bool disarmedByDelay_ = false;
};

}  // namespace game
