// The rectangle of a UI object inside its parent's: anchors, pivot, size and anchored position, and the
// rect that results in the object's own units, on the canvas and on the screen.
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Canvas;
template <class T> class TypeBuilder;

/// - Anchors are fractions (0..1) of the parent's rect, from its bottom left; the pivot is a fraction
///   of this rect. The rect's size is the parent's size × (anchorMax − anchorMin) + sizeDelta, and
///   its pivot sits `anchoredPosition` away from the anchor point (the anchors' box, blended by the pivot).
/// - The scene Transform stays the object's pose: the UI system writes its local position from the
///   rect (in the layout pass, and when a rect is read), so world positions of UI objects are screen
///   pixels and rotations, scales and position tweens of the transform still apply. A move of the
///   transform made by code is taken into anchoredPosition at the next sync.
/// - An object without a UiRect parent (a canvas, or a rect outside any canvas) measures from nothing:
///   its size is sizeDelta, except on a canvas, where it is the canvas's size.
class UiRect : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};
  Vector2 sizeDelta{100, 100};

  /// The rect in the object's local units, the pivot at the origin.
  [[nodiscard]] Rect LocalRect() const;
  [[nodiscard]] Vector2 Size() const;
  /// Axis-aligned bounds of the rect in screen pixels, from the bottom left.
  [[nodiscard]] Rect ScreenRect() const;
  /// The same in canvas units (screen pixels ÷ the canvas's scale factor).
  [[nodiscard]] Rect CanvasRect() const;
  /// Where the pivot is on the screen, in pixels; for tweens and flying icons.
  [[nodiscard]] Vector2 ScreenPosition() const;
  /// Moves anchoredPosition so the pivot lands on `pixels`.
  void SetScreenPosition(Vector2 pixels);
  /// True when the screen point (pixels) lies inside the rect, through any rotation or scale.
  [[nodiscard]] bool ContainsScreenPoint(Vector2 pixels) const;

  /// Sets sizeDelta so the rect is `size` big with the current anchors.
  void SetSize(Vector2 size);
  void SetWidth(float width) { SetSize({width, Size().y}); }
  void SetHeight(float height) { SetSize({Size().x, height}); }
  /// Anchors and pivot in one call; with equal anchors `size` is the rect's size.
  void Place(Vector2 anchor, Vector2 pivotAt, Vector2 position, Vector2 size);
  /// Fills the parent, inset by the given margins (canvas units).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  /// The canvas this rect draws on (the nearest Canvas among itself and its ancestors), or null.
  [[nodiscard]] Canvas* GetCanvas() const;
  /// The parent's UiRect, or null.
  [[nodiscard]] UiRect* ParentRect() const;

  /// Writes the transform's local position from the rect, after taking in a move made by code.
  /// The layout pass calls it top-down; the readers above call it for this rect and its ancestors.
  void SyncTransform();
  void SyncChainToCanvas() const;

  [[nodiscard]] std::string_view TypeName() const override { return "UiRect"; }
  static void Describe(TypeBuilder<UiRect>& type);

 private:
  [[nodiscard]] Vector2 PivotInParent() const;
  Vector2 written_{};
  bool hasWritten_ = false;
};

/// The object's UiRect, added when it has none.
UiRect& EnsureRect(SceneObject& object);

}  // namespace engine
