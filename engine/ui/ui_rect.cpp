// Rect maths and the sync of a UI rect into its object's transform.
#include "engine/ui/ui_rect.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

// Turns anchors, pivot, sizeDelta and anchoredPosition into a size and a pivot position by
// recursing up the parent rects, then writes the result to the object's transform. Sizes are not
// cached: each call works them out again from the current fields. The screen-space calls run
// SyncChainToCanvas first, since the matrices they read are right only once the ancestors are
// placed. SyncTransform remembers the position it last wrote, so a move made on the transform
// flows back into anchoredPosition.
UiRect* UiRect::ParentRect() const {
  SceneObject* parent = Owner().Parent();
  return parent ? parent->GetComponent<UiRect>() : nullptr;
}

Canvas* UiRect::GetCanvas() const { return Owner().GetComponentInParent<Canvas>(); }

Vector2 UiRect::Size() const {
  if (const Canvas* canvas = Owner().GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) return canvas->Size();
  const UiRect* parent = ParentRect();
  const Vector2 parentSize = parent ? parent->Size() : Vector2{};
  return Vector2::Scale(parentSize, anchorMax - anchorMin) + sizeDelta;
}

Rect UiRect::LocalRect() const {
  const Vector2 size = Size();
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 UiRect::PivotInParent() const {
  const UiRect* parent = ParentRect();
  if (!parent) return anchoredPosition;
  const Rect p = parent->LocalRect();
  // With a parent spanning x -200 to 200, anchors 0 to 1 and pivot.x 0.25, the anchor is 0.25, so
  // the pivot sits at -200 + 100 = -100, plus anchoredPosition.x.
  const Vector2 anchor = anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot);
  return Vector2{p.x, p.y} + Vector2::Scale(p.size(), anchor) + anchoredPosition;
}

void UiRect::SyncTransform() {
  // PlaceOnScreen positions a root canvas, so its transform must not be overwritten here.
  if (const Canvas* canvas = Owner().GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) return;
  Transform& t = Owner().transform();
  // Read before the write below, while it still holds any outside move: if 10 was written and x is
  // now 15, anchoredPosition.x grows by 5. The first sync has no baseline, so the rect's x and y
  // replace the transform's.
  const Vector3 local = t.LocalPosition();
  // A move made by code since the last sync (a tween of the transform, a flying icon) wins.
  if (hasWritten_ && (local.x != written_.x || local.y != written_.y))
    anchoredPosition += Vector2{local.x - written_.x, local.y - written_.y};
  const Vector2 at = PivotInParent();
  if (at.x != local.x || at.y != local.y) t.SetLocalPosition({at.x, at.y, local.z});
  written_ = at;
  hasWritten_ = true;
}

void UiRect::SyncChainToCanvas() const {
  // Ancestors first, so each rect's position is written against a placed parent.
  SceneObject* chain[64];
  int count = 0;
  for (SceneObject* o = &Owner(); o && count < 64; o = o->Parent()) {
    chain[count++] = o;
    // The canvas is placed before the loop below because child positions depend on its size.
    // Objects above the root canvas are left alone.
    if (Canvas* canvas = o->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
      canvas->PlaceOnScreen();
      break;
    }
  }
  for (int i = count - 1; i >= 0; --i)
    if (UiRect* r = chain[i]->GetComponent<UiRect>()) r->SyncTransform();
}

Rect UiRect::ScreenRect() const {
  SyncChainToCanvas();
  const Rect r = LocalRect();
  const Matrix4x4& m = Owner().transform().LocalToWorld();
  const Vector3 corners[4] = {m.MultiplyPoint3x4({r.x, r.y, 0}), m.MultiplyPoint3x4({r.xMax(), r.y, 0}),
                              m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), m.MultiplyPoint3x4({r.x, r.yMax(), 0})};
  // All four corners count, since rotation can make any of them the extreme: a 100 by 20 rect
  // turned 90 degrees has bounds 20 by 100.
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vector3& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect UiRect::CanvasRect() const {
  const Rect s = ScreenRect();
  const Canvas* canvas = GetCanvas();
  const float k = canvas ? canvas->ScaleFactor() : 1.0f;
  return {s.x / k, s.y / k, s.width / k, s.height / k};
}

Vector2 UiRect::ScreenPosition() const {
  SyncChainToCanvas();
  const Vector3 p = Owner().transform().Position();
  return {p.x, p.y};
}

void UiRect::SetScreenPosition(Vector2 pixels) {
  SyncChainToCanvas();
  Transform* parent = Owner().transform().Parent();
  const Vector3 now = Owner().transform().Position();
  Vector3 target{pixels.x, pixels.y, now.z};
  Vector3 from = now;
  // Both points go into the parent's space so its scale and rotation cancel out: under a parent
  // scaled by 2, a move of 100 pixels changes anchoredPosition by 50.
  if (parent) {
    target = parent->InverseTransformPoint(target);
    from = parent->InverseTransformPoint(from);
  }
  anchoredPosition += Vector2{target.x - from.x, target.y - from.y};
  SyncTransform();
}

bool UiRect::ContainsScreenPoint(Vector2 pixels) const {
  SyncChainToCanvas();
  const Vector3 local = Owner().transform().InverseTransformPoint({pixels.x, pixels.y, 0});
  const Rect r = LocalRect();
  return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

void UiRect::SetSize(Vector2 size) {
  const UiRect* parent = ParentRect();
  const Vector2 parentSize = parent ? parent->Size() : Vector2{};
  // Inverse of Size(): for a width of 420 in an 800 wide parent with an anchor span of 0.5,
  // sizeDelta.x is 420 - 400 = 20.
  sizeDelta = size - Vector2::Scale(parentSize, anchorMax - anchorMin);
}

void UiRect::Place(Vector2 anchor, Vector2 pivotAt, Vector2 position, Vector2 size) {
  anchorMin = anchorMax = anchor;
  pivot = pivotAt;
  anchoredPosition = position;
  sizeDelta = size;
}

void UiRect::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  // With stretched anchors the pivot only decides where anchoredPosition measures from.
  sizeDelta = {-(left + right), -(bottom + top)};
  // Uses the current pivot, so set the pivot first. Margins left 10 and right 30 with pivot.x 0.5
  // give sizeDelta.x -40 and anchoredPosition.x 5 - 15 = -10.
  anchoredPosition = {left * (1 - pivot.x) - right * pivot.x, bottom * (1 - pivot.y) - top * pivot.y};
}

UiRect& EnsureRect(SceneObject& object) {
  if (UiRect* rect = object.GetComponent<UiRect>()) return *rect;
  return *object.AddComponent<UiRect>();
}

}  // namespace engine
