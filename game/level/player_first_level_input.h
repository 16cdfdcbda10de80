// Raises a game event on the first touch of a level (the first level's hint waits for it).
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "game/foundation/game_event.h"
#include "game/level/touch_subscription.h"

namespace engine {
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

/// Fires once in the component's life: the first touch down heard (input on) disables the component
/// and raises OnFirstTouch, when it is set.
class PlayerFirstLevelInput : public engine::Component {
 public:
  GameEvent* OnFirstTouch = nullptr;

  void OnDown(engine::Vector2 curr, engine::Vector2 prev);
  [[nodiscard]] bool Done() const { return _done; }

  [[nodiscard]] std::string_view TypeName() const override { return "PlayerFirstLevelInput"; }
  static void Describe(engine::TypeBuilder<PlayerFirstLevelInput>& type);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  bool _done = false;
  TouchSubscription touches_;
};

}  // namespace game
