// Combining the canvas groups above an object.
#include "engine/ui/canvas_group.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

GroupState ApplyGroups(const SceneObject& object, GroupState parent) {
  GroupState state = parent;
  for (const auto& c : object.Components()) {
    const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
    if (!group || !group->Enabled()) continue;
    if (group->ignoreParentGroups) state = GroupState{};
    state.alpha *= group->alpha;
    state.interactable = state.interactable && group->interactable;
    state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
  }
  return state;
}

GroupState GroupStateOf(const SceneObject& object) {
  // Collect the chain up to the root canvas, then apply from the top down.
  const SceneObject* chain[64];
  int count = 0;
  for (const SceneObject* o = &object; o && count < 64; o = o->Parent()) {
    chain[count++] = o;
    if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) break;
  }
  GroupState state;
  for (int i = count - 1; i >= 0; --i) state = ApplyGroups(*chain[i], state);
  return state;
}

}  // namespace engine
