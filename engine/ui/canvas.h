// A screen-space overlay: the root of a tree of UI objects, drawn over the cameras' picture in its
// sorting order, scaled to the screen from a reference resolution.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

template <class T> class TypeBuilder;

enum class CanvasScaleMode : uint8_t {
  ConstantPixelSize,  // one canvas unit is `scaleFactor` pixels
  ScaleWithScreenSize,// the reference resolution is blended to the screen's by matchWidthOrHeight
};

/// - A canvas with no Canvas above it is a root canvas: its object is placed over the whole screen
///   (pivot at the screen's centre, scaled by ScaleFactor()), whatever its parent.
/// - Root canvases draw in increasing sortingOrder, equal orders in hierarchy order; inside a canvas,
///   objects draw in hierarchy order (a parent before its children, later siblings on top).
/// - A canvas inside another one draws inline in its parent's order; disabling it hides its subtree.
/// - Disabling the component hides everything on the canvas and takes it out of pointer raycasts.
/// - ScaleWithScreenSize: scale = 2^lerp(log2(w / refW), log2(h / refH), matchWidthOrHeight), so 0
///   keeps the reference width across the screen and 1 the reference height.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1;
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;

  [[nodiscard]] bool IsRootCanvas() const;
  /// The root canvas of this one (itself for a root canvas).
  [[nodiscard]] Canvas& RootCanvas();
  /// Pixels per canvas unit on the current screen (the root canvas's).
  [[nodiscard]] float ScaleFactor() const;
  /// The canvas's size in canvas units: the screen size ÷ ScaleFactor().
  [[nodiscard]] Vector2 Size() const;
  /// Places the root canvas's object over the screen; the UI system calls it each layout pass.
  void PlaceOnScreen();

  [[nodiscard]] std::string_view TypeName() const override { return "Canvas"; }
  static void Describe(TypeBuilder<Canvas>& type);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
};

/// The scale a canvas of these settings gets on a screen of `screen` pixels.
[[nodiscard]] float CanvasScaleFor(CanvasScaleMode mode, float scaleFactor, Vector2 referenceResolution,
                                   float matchWidthOrHeight, Vector2Int screen);

}  // namespace engine
