// The scene side of a game event: registered while enabled, answers with the designer's response.
#pragma once

#include "engine/data/event_list.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"
#include "game/foundation/game_event.h"

namespace game {

/// A listener with no gameEvent set does nothing (the designer left it unset).
class GameEventListener : public engine::Component {
 public:
  GameEvent* gameEvent = nullptr;
  engine::EventList response;

  void OnEventRaised() { response.Invoke(); }

  [[nodiscard]] std::string_view TypeName() const override { return "GameEventListener"; }
  static void Describe(engine::TypeBuilder<GameEventListener>& t);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace game
