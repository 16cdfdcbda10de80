// A scroll view: long content moved inside a viewport by dragging and the mouse wheel, clamped to its
// ends, with a scroll position 0..1.
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_rect.h"

namespace engine {

template <class T> class TypeBuilder;

/// - content is a child of the viewport (default: this object's rect), usually anchored at the top
///   and sized by a ContentSizeFitter; put a RectMask on the viewport to clip it.
/// - Dragging moves the content with the finger; on release it keeps gliding (inertia), slowing by
///   decelerationRate per second. The content never leaves the viewport's ends: content shorter
///   than the viewport sits at the top (vertical) or left (horizontal).
/// - Positions: vertical 1 is the top, 0 the bottom; horizontal 0 is the left, 1 the right. Content
///   that fits reads 1 vertically and 0 horizontally.
class ScrollView : public Component, public PointerHandler {
 public:
  Handle<UiRect> content;
  Handle<UiRect> viewport;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 40;  // canvas units per wheel notch

  [[nodiscard]] float VerticalPosition() const;
  void SetVerticalPosition(float position);
  [[nodiscard]] float HorizontalPosition() const;
  void SetHorizontalPosition(float position);
  [[nodiscard]] Vector2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }

  /// Keeps the content inside its bounds; the layout pass calls it after sizing the content.
  void Clamp();

  [[nodiscard]] bool TakesDrag() const override { return true; }
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  [[nodiscard]] bool TakesScroll() const override { return true; }
  void OnScroll(const PointerEvent& e) override;

  [[nodiscard]] std::string_view TypeName() const override { return "ScrollView"; }
  static void Describe(TypeBuilder<ScrollView>& type);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  struct Extents {
    Vector2 overflow;  // how much longer than the viewport the content is (0 when it fits)
    Vector2 offset;    // content top-left minus viewport top-left, in viewport units (y measured down)
  };
  [[nodiscard]] Extents Measure() const;
  [[nodiscard]] UiRect* Viewport() const;
  /// Moves the content by `delta` viewport units (y up).
  void MoveContent(Vector2 delta);

  Vector2 velocity_{};  // viewport units per second
  bool dragging_ = false;
};

}  // namespace engine
