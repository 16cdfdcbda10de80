// Routes the pointer (touches, or the mouse as one finger) to the topmost widget under it and the keys
// to the selected widget. Deactivating its object stops all UI input.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/pointer.h"

namespace engine {

class InputState;
class SceneObject;
template <class T> class TypeBuilder;

/// - In its frame step it runs the UI layout pass, then, for each touch of the input state: a touch
///   that begins over a widget presses it (and selects it, or clears the selection when it selects
///   nothing); a release over the pressed widget clicks it; moving beyond dragThreshold pixels hands
///   the touch to the drag handler above the hit (a scroll view). Wheel turns go to the scroll view
///   under the mouse. Then the selected widget reads the keys.
/// - Only touches that began while the event system ran can press, click or drag: while its object
///   is inactive nothing reaches any widget, and deactivating it mid-press lifts the press without a
///   click (so a menu's input block also swallows a tap that straddles it).
/// - UI and gameplay touches: gameplay code asks IsPointerOverUi(fingerId) and leaves alone a touch
///   that the UI took. The input state's touch list is not changed.
/// - Several event systems may exist; Current() is the last one enabled that is still enabled.
class EventSystem : public Component {
 public:
  float dragThreshold = 10;  // pixels

  [[nodiscard]] static EventSystem* Current(World& world);

  /// True when the finger's touch began on a UI graphic that stops the pointer (the UI took it), or,
  /// for a touch the event system has not seen begin, when it is over such a graphic now. Answers
  /// from the canvases even while the event system's object is inactive (the UI still covers the
  /// screen there). False for a finger that is not down.
  [[nodiscard]] bool IsPointerOverUi(int fingerId) const;
  /// The same for a screen point.
  [[nodiscard]] bool IsPointOverUi(Vector2 screenPoint) const;
  /// For gameplay code: asks the current event system, or, when none runs (a menu's input block),
  /// the canvases directly.
  [[nodiscard]] static bool IsTouchOverUi(World& world, int fingerId);

  [[nodiscard]] Component* Selected() const { return selected_.Get(); }
  /// Selects a widget (a KeyHandler component, or null to clear): the old one hears OnDeselect, the new
  /// one OnSelect.
  void SetSelected(Component* widget);

  /// Runs one frame of routing from `input` (the frame step does it with GameInput()).
  void Process(const InputState& input);

  [[nodiscard]] std::string_view TypeName() const override { return "EventSystem"; }
  static void Describe(TypeBuilder<EventSystem>& type);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  struct Pointer {
    int id = 0;
    bool seen = false;        // touched this frame
    bool overUi = false;      // began on a UI graphic
    Handle<Component> press;  // PointerHandler that took the press
    Handle<Component> drag;   // PointerHandler that takes a drag
    bool dragging = false;
    Vector2 pressPosition;
  };
  void Begin(Pointer& p, const PointerEvent& e);
  void Move(Pointer& p, PointerEvent& e);
  void End(Pointer& p, PointerEvent& e, bool canceled);
  void ReleaseAll();
  Pointer* Find(int id);
  [[nodiscard]] const Pointer* Find(int id) const;

  std::vector<Pointer> pointers_;
  Handle<Component> selected_;
};

/// The first enabled PointerHandler component on `object` or its ancestors for which `takes` holds.
[[nodiscard]] Component* FindHandlerUp(SceneObject* object, bool (*takes)(const PointerHandler&));

}  // namespace engine
