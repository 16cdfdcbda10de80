// Destroying scene objects safely in and out of play.
#pragma once

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace game {

class TObjectExtension {
 public:
  /// Destroys `obj` (at the end of the frame during play, at once otherwise) and returns the empty
  /// value, so a caller can write the result back into its field.
  template <class T>
  static T* SafeDestroy(T* obj) {
    if (!obj) return nullptr;
    if constexpr (std::is_same_v<T, engine::SceneObject>)
      obj->GetWorld().Destroy(obj);
    else
      obj->GetWorld().Destroy(static_cast<engine::Component*>(obj));
    return nullptr;
  }
  template <class T>
  static engine::Handle<T> SafeDestroy(engine::Handle<T> obj) {
    SafeDestroy(obj.Get());
    return {};
  }
};

/// Text helpers.
class Extension {
 public:
  /// The decimal text of n grouped by threes from the right with single spaces: 1234567 → "1 234 567".
  [[nodiscard]] static std::string ToSeparateString(int n);
};

}  // namespace game
