// Preferred sizes, vertical and horizontal stacking, and the content-size fitter.
#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

// Measures objects from their contents and places a group's children in a row or column.
// LayoutSubtree walks from parent to child: a fitter sizes the object, its group sets the
// children's rects, and only then are the children visited, so they lay out within their new size.
// Measuring recurses through nested groups instead. Within a group, Collect fills items_, then
// Widths runs before Heights because wrapped text needs its width first. A disabled element or
// group counts as absent.
const LayoutElement* ElementOf(const SceneObject& object) {
  const LayoutElement* e = object.GetComponent<LayoutElement>();
  return e && e->Enabled() ? e : nullptr;
}

LayoutGroup* GroupOf(const SceneObject& object) {
  LayoutGroup* g = object.GetComponent<LayoutGroup>();
  return g && g->Enabled() ? g : nullptr;
}

// Spare room share along an axis: the element's own wish, else the box's force-expand.
float FlexOf(const SceneObject& object, bool vertical, bool forceExpand) {
  if (const LayoutElement* e = ElementOf(object)) {
    const float f = vertical ? e->flexibleHeight : e->flexibleWidth;
    // Zero is a wish too: it keeps the child out of force-expand, while a negative value leaves
    // the choice to the group.
    if (f >= 0) return f;
  }
  return forceExpand ? 1.0f : 0.0f;
}

}  // namespace

// The element's preferred width wins over a group's, and a group's over the widest enabled
// graphic. The minimum applies to whichever was used, so preferred 50 with minimum 80 gives 80; an
// object with none of these gives 0.
float PreferredWidthOf(SceneObject& object) {
  const LayoutElement* e = ElementOf(object);
  float w = 0;
  if (e && e->preferredWidth >= 0) w = e->preferredWidth;
  else if (LayoutGroup* g = GroupOf(object)) w = g->PreferredWidth();
  else
    for (const auto& c : object.Components())
      if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->Enabled())
        w = std::max(w, graphic->PreferredSize(0).x);
  return e ? std::max(w, e->minWidth) : w;
}

float PreferredHeightOf(SceneObject& object, float width) {
  const LayoutElement* e = ElementOf(object);
  float h = 0;
  if (e && e->preferredHeight >= 0) h = e->preferredHeight;
  else if (LayoutGroup* g = GroupOf(object)) h = g->PreferredHeight(width);
  else
    for (const auto& c : object.Components())
      if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->Enabled())
        h = std::max(h, graphic->PreferredSize(width).y);
  return e ? std::max(h, e->minHeight) : h;
}

void LayoutGroup::Collect() {
  items_.clear();
  for (SceneObject* child : Owner().Children()) {
    if (!child->ActiveSelf()) continue;
    UiRect* rect = child->GetComponent<UiRect>();
    if (!rect) continue;
    if (const LayoutElement* e = ElementOf(*child); e && e->ignoreLayout) continue;
    // The current size is the starting value and stays in force on an axis the group does not
    // control.
    const Vector2 size = rect->Size();
    items_.push_back({rect, size.x, size.y, 0});
  }
}

void LayoutGroup::Share(float spare, bool alongWidth) {
  float total = 0;
  for (const Item& item : items_) total += item.flex;
  // Negative spare shrinks nothing, so children may overflow; otherwise 90 spare over flex 1 and 2
  // adds 30 and 60.
  if (spare <= 0 || total <= 0) return;
  for (Item& item : items_) (alongWidth ? item.width : item.height) += spare * item.flex / total;
}

void LayoutGroup::Widths(float inner) {
  if (!controlChildWidth) return;
  // The max keeps size() - 1 from wrapping round when there are no items.
  float used = spacing * float(std::max<size_t>(items_.size(), 1) - 1);
  for (Item& item : items_) {
    SceneObject& o = item.rect->Owner();
    item.width = IsVertical() && childForceExpandWidth ? inner : PreferredWidthOf(o);
    // Heights overwrites flex with the vertical wish, so widths must be shared out before it runs.
    item.flex = FlexOf(o, false, childForceExpandWidth);
    used += item.width;
  }
  if (!IsVertical()) Share(inner - used, true);
}

void LayoutGroup::Heights(float inner) {
  if (!controlChildHeight) return;
  float used = spacing * float(std::max<size_t>(items_.size(), 1) - 1);
  for (Item& item : items_) {
    SceneObject& o = item.rect->Owner();
    item.height = !IsVertical() && childForceExpandHeight && inner >= 0 ? inner : PreferredHeightOf(o, item.width);
    item.flex = FlexOf(o, true, childForceExpandHeight);
    used += item.height;
  }
  if (IsVertical() && inner >= 0) Share(inner - used, false);
}

float LayoutGroup::PreferredWidth() {
  Collect();
  float result = 0;
  for (Item& item : items_) {
    const float w = controlChildWidth ? PreferredWidthOf(item.rect->Owner()) : item.width;
    result = IsVertical() ? std::max(result, w) : result + w;
  }
  // Gaps fall between items only: three 50-wide children with spacing 10 and padding 5 each side
  // come to 150 + 20 + 10 = 180.
  if (!IsVertical() && !items_.empty()) result += spacing * float(items_.size() - 1);
  return result + padding.left + padding.right;
}

float LayoutGroup::PreferredHeight(float width) {
  Collect();
  Widths(width - padding.left - padding.right);
  Heights(-1);  // preferred heights only: no spare room to share
  float result = 0;
  for (const Item& item : items_) result = IsVertical() ? result + item.height : std::max(result, item.height);
  if (IsVertical() && !items_.empty()) result += spacing * float(items_.size() - 1);
  return result + padding.top + padding.bottom;
}

void LayoutGroup::Arrange() {
  const Vector2 size = EnsureRect(Owner()).Size();
  const float innerW = size.x - padding.left - padding.right;
  const float innerH = size.y - padding.top - padding.bottom;
  Collect();
  Widths(innerW);
  Heights(innerH);

  const float alignX = float(int(childAlignment) % 3) * 0.5f;
  const float alignY = float(int(childAlignment) / 3) * 0.5f;
  // Along the stacking axis, alignment moves the whole run by what is left over: 200 used of 300
  // with middle alignment starts 50 further in.
  float used = items_.empty() ? 0 : spacing * float(items_.size() - 1);
  for (const Item& item : items_) used += IsVertical() ? item.height : item.width;
  // x from the left edge, y down from the top edge.
  float cursor = IsVertical() ? padding.top + (innerH - used) * alignY : padding.left + (innerW - used) * alignX;
  for (const Item& item : items_) {
    float x, y;
    if (IsVertical()) {
      x = padding.left + (innerW - item.width) * alignX;
      y = cursor;
      cursor += item.height + spacing;
    } else {
      x = cursor;
      y = padding.top + (innerH - item.height) * alignY;
      cursor += item.width + spacing;
    }
    UiRect& r = *item.rect;
    r.anchorMin = r.anchorMax = {0, 1};
    r.sizeDelta = {item.width, item.height};
    // The anchor is the parent's top left corner with y pointing up, hence the minus sign. A 100
    // by 40 child at x 10, y 20 with a centred pivot gets (60, -40).
    r.anchoredPosition = {x + r.pivot.x * item.width, -(y + (1 - r.pivot.y) * item.height)};
  }
}

void ContentSizeFitter::Fit() {
  UiRect& rect = EnsureRect(Owner());
  if (horizontalFit == FitMode::PreferredSize) rect.SetWidth(PreferredWidthOf(Owner()));
  // Width goes first because this line reads it back: a wrapped label's height depends on it.
  if (verticalFit == FitMode::PreferredSize) rect.SetHeight(PreferredHeightOf(Owner(), rect.Size().x));
}

void ContentSizeFitter::ForceRebuild() {
  EnsureRect(Owner()).SyncChainToCanvas();
  LayoutSubtree(Owner());
}

void LayoutSubtree(SceneObject& object) {
  if (!object.ActiveInHierarchy()) return;
  if (auto* fitter = object.GetComponent<ContentSizeFitter>(); fitter && fitter->Enabled()) fitter->Fit();
  if (UiRect* rect = object.GetComponent<UiRect>()) rect->SyncTransform();
  if (LayoutGroup* group = GroupOf(object)) group->Arrange();
  for (SceneObject* child : object.Children()) LayoutSubtree(*child);
}

}  // namespace engine
