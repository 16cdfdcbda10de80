// Game events: shared assets that announce a moment of the game to the listeners wired in the scenes.
#pragma once

#include <vector>

#include "engine/data/asset.h"
#include "engine/data/reflection.h"
#include "engine/scene/handle.h"

namespace game {

class GameEventListener;

/// Raise() answers the listeners from the newest registration to the oldest, reading the list afresh
/// at each step: a listener that unregisters while answering does not disturb the walk, and one
/// registered during it waits for the next raise. Duplicates are allowed (called twice).
class GameEvent : public engine::Asset {
 public:
  std::vector<engine::Handle<GameEventListener>> listeners;

  void RegisterListener(GameEventListener* listener);
  /// Removes the first occurrence; nothing happens when it is absent.
  void UnregisterListener(GameEventListener* listener);
  void Raise();

  static void Describe(engine::TypeBuilder<GameEvent>& t);
};

}  // namespace game
