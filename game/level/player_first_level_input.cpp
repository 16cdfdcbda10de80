// The first touch of a level, once.
#include "game/level/player_first_level_input.h"

#include "engine/data/reflection.h"

namespace game {

// Listens for touch downs while enabled and raises an event for the first one only.
void PlayerFirstLevelInput::Describe(engine::TypeBuilder<PlayerFirstLevelInput>& type) {
  type.Field("OnFirstTouch", &PlayerFirstLevelInput::OnFirstTouch);
}

void PlayerFirstLevelInput::OnEnabled() {
  touches_.Add(&TouchManager::OnTouchDown, [this](engine::Vector2 c, engine::Vector2 p) { OnDown(c, p); });
}

void PlayerFirstLevelInput::OnDisabled() { touches_.RemoveAll(); }

void PlayerFirstLevelInput::OnDown(engine::Vector2 /*curr*/, engine::Vector2 /*prev*/) {
  if (_done) return;
  // Set before the event is raised and kept through disabling, so enabling the component again
  // subscribes it but cannot raise the event twice.
  _done = true;
  SetEnabled(false);
  if (OnFirstTouch) OnFirstTouch->Raise();
}

}  // namespace game
