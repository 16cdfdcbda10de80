// Alpha and input switches for a whole subtree of UI objects (fading panels, menus that ignore input).
#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace engine {

class SceneObject;
template <class T> class TypeBuilder;

/// - alpha multiplies the alpha of everything drawn below; nested groups multiply.
/// - interactable false makes every widget below non-interactable (drawn in its disabled tint).
/// - blocksRaycasts false lets the pointer pass through everything below, to what lies underneath.
/// - ignoreParentGroups starts afresh here: the groups above no longer count.
/// - A disabled group counts as absent.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  [[nodiscard]] std::string_view TypeName() const override { return "CanvasGroup"; }
  static void Describe(TypeBuilder<CanvasGroup>& type);
};

/// What the canvas groups on `object` and its ancestors (up to its root canvas) allow together.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
[[nodiscard]] GroupState GroupStateOf(const SceneObject& object);
/// The state below `object`'s own groups, given what its parent allows.
[[nodiscard]] GroupState ApplyGroups(const SceneObject& object, GroupState parent);

}  // namespace engine
