// Scrolling: content bounds against the viewport, drags with inertia, the wheel, and positions 0..1.
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/core/time.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Turns drags, wheel notches and leftover velocity into shifts of the content's anchoredPosition.
// Measure compares content and viewport in viewport units, and its overflow and offset drive Clamp
// and the 0..1 positions; MoveContent applies each shift. Drag, wheel and glide move first and
// clamp afterwards. OnDrag builds the velocity that OnFrame spends once the finger is up.
UiRect* ScrollView::Viewport() const {
  if (UiRect* v = viewport.Get()) return v;
  return Owner().GetComponent<UiRect>();
}

void ScrollView::OnCreated() { EnsureRect(Owner()); }
void ScrollView::OnEnabled() { UiSystem::For(GetWorld()).AddScrollView(*this); }
void ScrollView::OnDisabled() {
  UiSystem::For(GetWorld()).RemoveScrollView(*this);
  velocity_ = {};
  dragging_ = false;
}

ScrollView::Extents ScrollView::Measure() const {
  Extents e;
  UiRect* view = Viewport();
  UiRect* c = content.Get();
  if (!view || !c) return e;
  const Rect vp = view->LocalRect();
  const Rect cr = c->LocalRect();
  const Matrix4x4& toWorld = c->Owner().transform().LocalToWorld();
  const Transform& vt = view->Owner().transform();
  // Both corners pass through world space into the viewport's local space, so any scale between
  // the two is counted. Two corners are enough only while the content is not rotated against the
  // viewport.
  const Vector3 lo = vt.InverseTransformPoint(toWorld.MultiplyPoint3x4({cr.x, cr.y, 0}));
  const Vector3 hi = vt.InverseTransformPoint(toWorld.MultiplyPoint3x4({cr.xMax(), cr.yMax(), 0}));
  e.overflow = {std::max(0.0f, (hi.x - lo.x) - vp.width), std::max(0.0f, (hi.y - lo.y) - vp.height)};
  // Both offsets grow as the view moves towards the end: x when content goes left, y when it goes
  // up. Content 500 tall in a viewport of 200 overflows by 300; with its top 120 above the
  // viewport's, offset.y is 120 and the vertical position 1 - 120/300 = 0.6.
  e.offset = {vp.x - lo.x, hi.y - vp.yMax()};
  return e;
}

void ScrollView::MoveContent(Vector2 delta) {
  UiRect* view = Viewport();
  UiRect* c = content.Get();
  if (!view || !c || (delta.x == 0 && delta.y == 0)) return;
  const Transform& vt = view->Owner().transform();
  // Subtracting two transformed points cancels the translation, leaving only scale and rotation on
  // the delta.
  Vector3 a = vt.TransformPoint({0, 0, 0}), b = vt.TransformPoint({delta.x, delta.y, 0});
  if (const Transform* parent = c->Owner().transform().Parent()) {
    a = parent->InverseTransformPoint(a);
    b = parent->InverseTransformPoint(b);
  }
  c->anchoredPosition += Vector2{b.x - a.x, b.y - a.y};
  // Measure reads the transform, not anchoredPosition, so a Clamp right after a move relies on
  // this sync.
  c->SyncTransform();
}

void ScrollView::Clamp() {
  const Extents e = Measure();
  Vector2 move{};
  // With overflow 300, an offset of -10 moves the content up 10 and one of 320 moves it down 20.
  // Content that fits has overflow 0, so it is pulled back to offset 0.
  if (e.offset.y < 0) move.y = -e.offset.y;
  else if (e.offset.y > e.overflow.y) move.y = -(e.offset.y - e.overflow.y);
  if (e.offset.x < 0) move.x = e.offset.x;
  else if (e.offset.x > e.overflow.x) move.x = e.offset.x - e.overflow.x;
  if (move.x != 0) velocity_.x = 0;
  if (move.y != 0) velocity_.y = 0;
  MoveContent(move);
}

float ScrollView::VerticalPosition() const {
  const Extents e = Measure();
  return e.overflow.y > 0 ? std::clamp(1 - e.offset.y / e.overflow.y, 0.0f, 1.0f) : 1.0f;
}

void ScrollView::SetVerticalPosition(float position) {
  const Extents e = Measure();
  // Moves by target offset minus current: overflow 300, position 0.25 and offset 120 give 225 -
  // 120 = 105 up. Velocity is left alone, so a glide goes on from the new place.
  MoveContent({0, (1 - std::clamp(position, 0.0f, 1.0f)) * e.overflow.y - e.offset.y});
}

float ScrollView::HorizontalPosition() const {
  const Extents e = Measure();
  return e.overflow.x > 0 ? std::clamp(e.offset.x / e.overflow.x, 0.0f, 1.0f) : 0.0f;
}

void ScrollView::SetHorizontalPosition(float position) {
  const Extents e = Measure();
  MoveContent({e.offset.x - std::clamp(position, 0.0f, 1.0f) * e.overflow.x, 0});
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
  dragging_ = true;
  velocity_ = {};
}

void ScrollView::OnDrag(const PointerEvent& e) {
  UiRect* view = Viewport();
  if (!view) return;
  const Transform& vt = view->Owner().transform();
  const Vector3 now = vt.InverseTransformPoint({e.position.x, e.position.y, 0});
  const Vector3 before = vt.InverseTransformPoint({e.position.x - e.delta.x, e.position.y - e.delta.y, 0});
  const Vector2 delta{horizontal ? now.x - before.x : 0, vertical ? now.y - before.y : 0};
  MoveContent(delta);
  Clamp();
  const float dt = GetWorld().GetClock().unscaledDeltaTime();
  // Averaging with the old velocity evens out jerky frames: from rest, 10 units in 0.02 s is 500
  // per second, stored as 250.
  if (dt > 0) velocity_ = Vector2::Lerp(velocity_, delta / dt, 0.5f);
}

void ScrollView::OnEndDrag(const PointerEvent&) {
  dragging_ = false;
  if (!inertia) velocity_ = {};
}

void ScrollView::OnScroll(const PointerEvent& e) {
  // The wheel turns away from the player to see what lies above: the content moves down.
  const float notches = e.scrollDelta.y != 0 ? e.scrollDelta.y : -e.scrollDelta.x;
  if (vertical) MoveContent({0, -notches * scrollSensitivity});
  else if (horizontal) MoveContent({notches * scrollSensitivity, 0});
  velocity_ = {};
  Clamp();
}

void ScrollView::OnFrame() {
  if (dragging_ || !inertia || (velocity_.x == 0 && velocity_.y == 0)) return;
  const float dt = GetWorld().GetClock().unscaledDeltaTime();
  MoveContent(velocity_ * dt);
  // The power of dt makes slowing independent of frame rate: at 0.135, a speed of 1000 is 135
  // after one second however many frames that took.
  velocity_ = velocity_ * std::pow(decelerationRate, dt);
  // Decay alone only creeps towards zero; this cut-off lets the early return above take over.
  if (std::fabs(velocity_.x) < 1 && std::fabs(velocity_.y) < 1) velocity_ = {};
  Clamp();
}

}  // namespace engine
