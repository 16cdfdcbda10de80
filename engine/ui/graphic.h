// The base of everything a canvas draws (images, labels): a colour, a rect, and whether the pointer
// can hit it.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class UiPainter;
class UiRect;
template <class T> class TypeBuilder;

/// What a graphic gets when its canvas draws it.
struct PaintContext {
  UiPainter& painter;
  float alpha = 1;        // the canvas groups' alpha above it
  float canvasScale = 1;  // pixels per canvas unit
};

/// - The colour drawn is `color` × the widget's state tint (pressed, disabled) × the groups' alpha.
/// - raycastTarget: the pointer stops at this graphic (and reaches the widgets above it in the
///   hierarchy); an invisible full-rect image with it set is how a panel blocks input.
/// - Disabling the component hides the graphic and takes it out of raycasts.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  [[nodiscard]] UiRect& GetRect() const;
  /// Set by a button or toggle that uses this graphic as its target.
  void SetStateTint(Color tint) { stateTint_ = tint; }
  [[nodiscard]] Color StateTint() const { return stateTint_; }
  [[nodiscard]] Color DrawColor(float alpha) const;

  virtual void Paint(PaintContext& context) = 0;
  /// The size the graphic would like in a layout box; `width` is the width it will get (for wrapping).
  [[nodiscard]] virtual Vector2 PreferredSize(float width) { (void)width; return {}; }

  static void Describe(TypeBuilder<Graphic>& type);

 protected:
  void OnCreated() override;

 private:
  Color stateTint_ = Color::White();
};

}  // namespace engine
