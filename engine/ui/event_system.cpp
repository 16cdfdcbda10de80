// Pointer routing: presses, clicks, drags and wheel turns to widgets; keys to the selected one.
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/input/input_state.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// The enabled event systems, newest last, per World.
struct EventSystems final : World::System {
  explicit EventSystems(World&) {}
  std::vector<EventSystem*> list;
};

// FindHandlerUp takes a plain function pointer, which a member function cannot be, hence these
// wrappers.
bool TakesPress(const PointerHandler& h) { return h.TakesPress(); }
bool TakesDrag(const PointerHandler& h) { return h.TakesDrag(); }
bool TakesScroll(const PointerHandler& h) { return h.TakesScroll(); }

PointerHandler* AsHandler(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

bool IsUnder(const SceneObject* object, const Component* widget) {
  return object && widget && object->IsChildOf(widget->Owner());
}

SceneObject* HitObject(const UiHit& hit) { return hit ? &hit.graphic->Owner() : nullptr; }

}  // namespace

// The nearest object wins, and on one object the first matching component. Because `takes` differs
// per call, one hit can give its press to a button and its drag to a scroll view further up. A
// null object gives null.
Component* FindHandlerUp(SceneObject* object, bool (*takes)(const PointerHandler&)) {
  for (SceneObject* o = object; o; o = o->Parent())
    for (const auto& c : o->Components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->Enabled() && takes(*h)) return c.get();
  return nullptr;
}

EventSystem* EventSystem::Current(World& world) {
  EventSystems* systems = world.FindSystem<EventSystems>();
  return systems && !systems->list.empty() ? systems->list.back() : nullptr;
}

void EventSystem::OnEnabled() { GetWorld().GetSystem<EventSystems>().list.push_back(this); }

void EventSystem::OnDisabled() {
  // Presses and drags are lifted before this system leaves the list, so widgets hearing about it
  // still find it there.
  ReleaseAll();
  if (EventSystems* systems = GetWorld().FindSystem<EventSystems>()) std::erase(systems->list, this);
}

void EventSystem::OnFrame() { Process(GameInput()); }

// The result points into pointers_, so it is good only until the list grows or shrinks.
EventSystem::Pointer* EventSystem::Find(int id) {
  for (Pointer& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

const EventSystem::Pointer* EventSystem::Find(int id) const {
  return const_cast<EventSystem*>(this)->Find(id);
}

bool EventSystem::IsPointOverUi(Vector2 point) const {
  return bool(UiSystem::For(GetWorld()).Raycast(point));
}

bool EventSystem::IsPointerOverUi(int fingerId) const {
  if (const Pointer* p = Find(fingerId)) return p->overUi;
  for (const Touch& t : GameInput().Touches())
    if (t.fingerId == fingerId) return IsPointOverUi(t.position);
  return false;
}

bool EventSystem::IsTouchOverUi(World& world, int fingerId) {
  if (const EventSystem* current = Current(world)) return current->IsPointerOverUi(fingerId);
  for (const Touch& t : GameInput().Touches())
    if (t.fingerId == fingerId) return bool(UiSystem::For(world).Raycast(t.position));
  return false;
}

void EventSystem::SetSelected(Component* widget) {
  Component* old = selected_.Get();
  if (old == widget) return;
  // Stored before the callbacks, so a widget that asks for Selected() inside OnDeselect or
  // OnSelect sees the new selection.
  selected_ = widget;
  if (auto* k = dynamic_cast<KeyHandler*>(old)) k->OnDeselect();
  if (auto* k = dynamic_cast<KeyHandler*>(widget)) k->OnSelect();
}

void EventSystem::Begin(Pointer& p, const PointerEvent& e) {
  const UiHit hit = UiSystem::For(GetWorld()).Raycast(e.position);
  SceneObject* object = HitObject(hit);
  p.overUi = bool(hit);
  p.pressPosition = e.position;
  // Both receivers are chosen once, at the start of the touch. Later movement changes only whether
  // the finger counts as over the pressed widget.
  p.press = FindHandlerUp(object, TakesPress);
  p.drag = FindHandlerUp(object, TakesDrag);
  p.dragging = false;
  // A press on something that cannot be selected clears the selection, as a tap beside a field does.
  Component* selectable = nullptr;
  // The climb stops at the first object with an enabled KeyHandler. If that object has several,
  // the last one is selected.
  for (SceneObject* o = object; o && !selectable; o = o->Parent())
    for (const auto& c : o->Components())
      if (dynamic_cast<KeyHandler*>(c.get()) && c->Enabled()) selectable = c.get();
  SetSelected(selectable);
  if (PointerHandler* h = AsHandler(p.press.Get())) {
    PointerEvent down = e;
    down.overPressTarget = true;
    h->OnPointerDown(down);
  }
}

void EventSystem::Move(Pointer& p, PointerEvent& e) {
  e.pressPosition = p.pressPosition;
  if (!p.dragging && p.drag) {
    const Vector2 moved = e.position - p.pressPosition;
    // Compares squares, which needs no root: with a threshold of 10, a move of (6, 8) gives 36 +
    // 64 = 100 and starts the drag.
    if (moved.x * moved.x + moved.y * moved.y >= dragThreshold * dragThreshold) {
      p.dragging = true;
      // The drag takes the touch over: the press ends without a click.
      if (PointerHandler* h = AsHandler(p.press.Get()); h && p.press.Get() != p.drag.Get()) {
        PointerEvent up = e;
        up.overPressTarget = false;
        h->OnPointerUp(up);
        // With the press forgotten, End() finds nothing to release a second time or to click. A
        // widget that takes both press and drag keeps its press.
        p.press.Reset();
      }
      if (PointerHandler* d = AsHandler(p.drag.Get())) d->OnBeginDrag(e);
    }
  }
  if (p.dragging) {
    // Also runs in the frame the drag begins, right after OnBeginDrag, so that frame's movement is
    // not lost. A finger at rest sends nothing.
    if (PointerHandler* d = AsHandler(p.drag.Get()); d && (e.delta.x != 0 || e.delta.y != 0)) d->OnDrag(e);
    return;
  }
  if (PointerHandler* h = AsHandler(p.press.Get())) {
    // Tested afresh each frame, so a finger may slide off the widget and back and still click it
    // on release.
    e.overPressTarget = IsUnder(HitObject(UiSystem::For(GetWorld()).Raycast(e.position)), p.press.Get());
    h->OnPointerHeld(e);
  }
}

void EventSystem::End(Pointer& p, PointerEvent& e, bool canceled) {
  e.pressPosition = p.pressPosition;
  // The drag ends before the press is released, and a click comes last.
  if (p.dragging) {
    if (PointerHandler* d = AsHandler(p.drag.Get())) d->OnEndDrag(e);
  }
  if (PointerHandler* h = AsHandler(p.press.Get())) {
    Component* pressed = p.press.Get();
    e.overPressTarget = !canceled && IsUnder(HitObject(UiSystem::For(GetWorld()).Raycast(e.position)), pressed);
    h->OnPointerUp(e);
    // The widget may have been destroyed or switched off by its own OnPointerUp.
    if (e.overPressTarget && p.press && pressed->IsActiveAndEnabled()) h->OnPointerClick(e);
  }
}

void EventSystem::ReleaseAll() {
  for (Pointer& p : pointers_) {
    PointerEvent e;
    e.pointerId = p.id;
    e.pressPosition = p.pressPosition;
    if (p.dragging)
      if (PointerHandler* d = AsHandler(p.drag.Get())) d->OnEndDrag(e);
    if (PointerHandler* h = AsHandler(p.press.Get())) h->OnPointerUp(e);
  }
  pointers_.clear();
}

// Runs a frame in a fixed order: layout, touches, lost touches, the wheel, then keys. Each touch
// is matched by finger id to its Pointer entry, which Begin() fills, Move() updates and End()
// finishes. Widget callbacks may change the pointer list or switch this component off.
void EventSystem::Process(const InputState& input) {
  UiSystem& ui = UiSystem::For(GetWorld());
  // Raycasts below need this frame's rectangles, so layout comes first.
  ui.UpdateLayout();
  // Entries still unmarked after the touch loop belong to fingers the input no longer reports.
  for (Pointer& p : pointers_) p.seen = false;

  for (const Touch& t : input.Touches()) {
    PointerEvent e;
    e.pointerId = t.fingerId;
    e.position = t.position;
    e.delta = t.deltaPosition;
    Pointer* p = Find(t.fingerId);
    if (t.phase == TouchPhase::Began) {
      if (p) End(*p, e, true);  // a finger id reused before we saw it lift
      else p = &pointers_.emplace_back();
      *p = Pointer{};
      p->id = t.fingerId;
      p->seen = true;
      Begin(*p, e);
      // Calls above may have grown the list; find the entry again.
      p = Find(t.fingerId);
      // Null when a callback in Begin() disabled this system, since ReleaseAll() then emptied the
      // list.
      if (!p) continue;
      p->seen = true;
      continue;
    }
    if (!p) continue;  // began while the event system was not running
    p->seen = true;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      // Copied and removed before End() runs: if the click handler disables this system,
      // ReleaseAll() must not find the same touch and lift it again.
      Pointer ended = *p;
      std::erase_if(pointers_, [&](const Pointer& q) { return q.id == t.fingerId; });
      End(ended, e, t.phase == TouchPhase::Canceled);
    } else {
      Move(*p, e);
    }
    if (!IsActiveAndEnabled()) return;  // a widget switched the UI input off
  }
  // Touches gone without an end (the input was reset): lift them without clicks.
  for (size_t i = 0; i < pointers_.size();) {
    // The index stays put after an erase, because the next entry has moved into its place.
    if (pointers_[i].seen) { ++i; continue; }
    Pointer gone = pointers_[i];
    pointers_.erase(pointers_.begin() + long(i));
    PointerEvent e;
    e.pointerId = gone.id;
    End(gone, e, true);
  }

  const Vector2 wheel = input.ScrollDelta();
  if (wheel.x != 0 || wheel.y != 0) {
    PointerEvent e;
    e.position = input.MousePosition();
    e.scrollDelta = wheel;
    // The search climbs from the graphic under the mouse, so a wheel turn over a list's cell
    // reaches the scroll view around it.
    if (PointerHandler* h = AsHandler(FindHandlerUp(HitObject(ui.Raycast(e.position)), TakesScroll))) h->OnScroll(e);
  }

  Component* selected = selected_.Get();
  // A selected widget that was switched off must not go on reading keys, so it is deselected
  // first. A destroyed one already reads as null.
  if (selected && !selected->IsActiveAndEnabled()) {
    SetSelected(nullptr);
    selected = nullptr;
  }
  // Keys come after touches, so a field selected by a tap reads this same frame's keys.
  if (auto* k = dynamic_cast<KeyHandler*>(selected)) k->OnKeys(input);
}

}  // namespace engine
