// Canvas scaling and placement over the screen, and its registration with the UI system.
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Turns canvas settings and the screen size into one scale, and uses it to lay a root canvas over
// the screen. Nested canvases take every scale setting from the topmost canvas above them, so
// ScaleFactor() and Size() agree throughout a tree. Enabling and disabling add the canvas to the
// World's UiSystem and remove it, and that system also supplies the screen size.
float CanvasScaleFor(CanvasScaleMode mode, float scaleFactor, Vector2 referenceResolution, float matchWidthOrHeight,
                     Vector2Int screen) {
  if (mode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  // With reference 1080x1920, screen 2160x1920 and match 0.5, w is 1 and h is 0, so the scale is
  // 2^0.5, about 1.41.
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending the logarithms keeps the scale the same whether the screen doubles in width or height.
  const float w = std::log2(float(screen.x) / referenceResolution.x);
  const float h = std::log2(float(screen.y) / referenceResolution.y);
  return std::exp2(w + (h - w) * match);
}

bool Canvas::IsRootCanvas() const {
  const SceneObject* parent = Owner().Parent();
  return !parent || parent->GetComponentInParent<Canvas>() == nullptr;
}

Canvas& Canvas::RootCanvas() {
  Canvas* root = this;
  // The walk goes on past the first canvas found, so the topmost one wins.
  for (SceneObject* o = Owner().Parent(); o; o = o->Parent())
    if (Canvas* c = o->GetComponent<Canvas>()) root = c;
  return *root;
}

float Canvas::ScaleFactor() const {
  const Canvas& root = const_cast<Canvas*>(this)->RootCanvas();
  return CanvasScaleFor(root.scaleMode, root.scaleFactor, root.referenceResolution, root.matchWidthOrHeight,
                        UiSystem::For(GetWorld()).ScreenSize());
}

Vector2 Canvas::Size() const {
  const Vector2Int screen = UiSystem::For(GetWorld()).ScreenSize();
  const float k = ScaleFactor();
  return {float(screen.x) / k, float(screen.y) / k};
}

void Canvas::PlaceOnScreen() {
  if (!IsRootCanvas()) return;
  UiRect& rect = EnsureRect(Owner());
  rect.pivot = {0.5f, 0.5f};
  const Vector2Int screen = UiSystem::For(GetWorld()).ScreenSize();
  Transform& t = Owner().transform();
  const Vector3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
  if (t.Position() != centre) t.SetPosition(centre);
  const float k = ScaleFactor();
  Vector3 parentScale{1, 1, 1};
  if (const Transform* parent = t.Parent()) parentScale = parent->LossyScale();
  // Dividing by the parent's scale cancels it: k = 1 under a parent scaled by 2 gives a local
  // scale of 0.5. A zero parent scale counts as 1 to avoid dividing by zero.
  const Vector3 scale{k / (parentScale.x != 0 ? parentScale.x : 1), k / (parentScale.y != 0 ? parentScale.y : 1), 1};
  if (t.LocalScale() != scale) t.SetLocalScale(scale);
  if (t.Rotation() != Quaternion{}) t.SetRotation(Quaternion{});
}

void Canvas::OnCreated() { EnsureRect(Owner()); }

void Canvas::OnEnabled() { UiSystem::For(GetWorld()).AddCanvas(*this); }

void Canvas::OnDisabled() { UiSystem::For(GetWorld()).RemoveCanvas(*this); }

}  // namespace engine
