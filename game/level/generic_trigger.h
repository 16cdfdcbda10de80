// The designer's all-purpose trigger volume: the events of ActionTrigger, and optionally destroys
// whatever passes its filter on the way in.
#pragma once

#include <string_view>

#include "game/level/action_trigger.h"

namespace game {

class GenericTrigger : public ActionTrigger {
 public:
  bool DestroyOnEnter = false;  ///< destroy the scene object of each collider that enters

  void ActionOnEnter(engine::Collider& other) override;
  void ActionOnExit(engine::Collider& /*other*/) override {}

  [[nodiscard]] std::string_view TypeName() const override { return "GenericTrigger"; }
  static void Describe(engine::TypeBuilder<GenericTrigger>& type);
};

}  // namespace game
