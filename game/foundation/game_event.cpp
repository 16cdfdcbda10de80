// Game events and their listeners.
#include "game/foundation/game_event.h"

#include <algorithm>

#include "game/foundation/game_event_listener.h"

namespace game {

// Appends, which is what makes the newest listener the first that Raise() reaches.
void GameEvent::RegisterListener(GameEventListener* listener) { listeners.emplace_back(listener); }

void GameEvent::UnregisterListener(GameEventListener* listener) {
  const engine::Handle<GameEventListener> wanted(listener);
  // Searches from the front, so of several registrations of one listener the oldest goes.
  auto it = std::find_if(listeners.begin(), listeners.end(),
                         [&](const auto& h) { return h.Id() == wanted.Id(); });
  if (it != listeners.end()) listeners.erase(it);
}

// Walks by index because answers may change the vector, which would invalidate iterators. With A,
// B, C registered, C answers first; if B then unregisters itself, C slides into B's place and the
// walk goes on to A.
void GameEvent::Raise() {
  for (int i = static_cast<int>(listeners.size()) - 1; i >= 0; --i) {
    // Answers may remove several listeners at once; an index past the end has nobody left to call.
    if (i >= static_cast<int>(listeners.size())) continue;
    if (GameEventListener* listener = listeners[static_cast<size_t>(i)].Get()) listener->OnEventRaised();
  }
}

void GameEvent::Describe(engine::TypeBuilder<GameEvent>& t) { t.Operation("Raise", &GameEvent::Raise); }

void GameEventListener::OnEnabled() {
  if (gameEvent) gameEvent->RegisterListener(this);
}

// Reads gameEvent again, so the field must still hold the event that OnEnabled registered with.
void GameEventListener::OnDisabled() {
  if (gameEvent) gameEvent->UnregisterListener(this);
}

void GameEventListener::Describe(engine::TypeBuilder<GameEventListener>& t) {
  t.Field("gameEvent", &GameEventListener::gameEvent);
  t.Field("response", &GameEventListener::response);
  t.Operation("OnEventRaised", &GameEventListener::OnEventRaised);
}

}  // namespace game
