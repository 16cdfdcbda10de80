// The World's UI: its canvases, the layout pass, pointer raycasts through the canvases, and drawing
// them over the cameras' picture.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_image.h"

namespace engine {

class Canvas;
class Font;
class Graphic;
class RenderSystem;
class ScrollView;
class ShaderLibrary;
class UiPainter;

/// Where a pointer raycast stopped.
struct UiHit {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the root canvas
  bool interactable = true;  // what the canvas groups above the graphic allow
  explicit operator bool() const { return graphic != nullptr; }
};

/// One per World: UiSystem::For(world).
///
/// The frame, as the app wires it:
///   - the EventSystem component routes the pointer in its frame step (it runs the layout pass first);
///   - after the cameras have drawn, the canvases are drawn over the whole screen: either
///     `UiSystem::For(world).AttachTo(world.GetSystem<RenderSystem>(), &error)` once, which makes
///     the render system call Render as its overlay after every camera, or the app calls
///     `UiSystem::For(world).Render(screenSize)` itself with the screen's framebuffer bound.
/// - Attach() loads the UI's shaders and makes its textures (a GL context must be current); without
///   it the layout and raycasts still work (headless runs and tests), and Render draws nothing.
/// - Built-in sprites, made at Attach (plain colour before): "white", "rounded" (a soft rounded
///   rectangle with 9-slice borders, radius 24 canvas units at pixelsPerUnit 1), "rounded_small"
///   (radius 12), "circle", "ring" (a circle outline) and "check" (a tick mark).
class UiSystem final : public World::System {
 public:
  explicit UiSystem(World& world);
  ~UiSystem() override;

  [[nodiscard]] static UiSystem& For(World& world) { return world.GetSystem<UiSystem>(); }

  /// False with `error` when a shader is missing.
  bool Attach(ShaderLibrary& shaders, std::string* error);
  /// Attach with the render system's shaders, and draw as its overlay (after every camera).
  bool AttachTo(RenderSystem& render, std::string* error, int overlayOrder = 0);
  [[nodiscard]] bool IsAttached() const { return painter_ != nullptr; }

  /// The screen the canvases fill, in pixels: the last size given to Render or SetScreenSize, else
  /// the platform's (engine/input/screen.h).
  [[nodiscard]] Vector2Int ScreenSize() const;
  void SetScreenSize(Vector2Int pixels) { screenSize_ = pixels; }

  /// Places the canvases, sizes content-size fitters, arranges layout boxes and clamps scroll views.
  void UpdateLayout();
  /// UpdateLayout, then draws the root canvases (with the screen's framebuffer bound by the caller).
  /// Returns the draw calls made.
  int Render(Vector2Int screenSize);

  /// The topmost graphic under a screen point, through canvases by sorting order, hierarchy order,
  /// canvas groups (blocksRaycasts) and clipping masks. Uses the rects of the last layout pass.
  [[nodiscard]] UiHit Raycast(Vector2 screenPoint) const;

  /// Root canvases in drawing order (back to front), as of the last layout pass.
  [[nodiscard]] const std::vector<Canvas*>& SortedCanvases() const { return sorted_; }

  [[nodiscard]] UiSprite BuiltinSprite(std::string_view name) const;
  [[nodiscard]] std::shared_ptr<Font> DefaultFont();
  [[nodiscard]] std::shared_ptr<Font> DefaultBoldFont();

  // Registration, by the components themselves.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  void AddScrollView(ScrollView& view);
  void RemoveScrollView(ScrollView& view);

 private:
  void SortCanvases();
  void MakeBuiltinSprites();

  World& world_;
  Vector2Int screenSize_{};
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> sorted_;
  std::vector<ScrollView*> scrollViews_;
  std::unique_ptr<UiPainter> painter_;
  struct Builtin {
    std::string name;
    UiSprite sprite;
  };
  std::vector<Builtin> builtins_;
  std::shared_ptr<Font> font_, boldFont_;
  bool fontFailed_ = false, boldFailed_ = false;
};

}  // namespace engine
