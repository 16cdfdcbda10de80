// The window (or the offscreen surface) and its OpenGL 3.3 core context. One per run; every other
// render object needs it alive and current.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"

namespace engine {

struct GraphicsContextDef {
  std::string title = "Myco";
  /// Window size in screen units, or the exact render size in pixels when offscreen.
  int width = 540;
  int height = 1170;
  /// Render into memory through SDL's offscreen video driver (Mesa's software GL): no display needed.
  bool offscreen = false;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
};

/// - Create() initialises SDL video, opens the window and makes the GL context current. On failure it
///   returns null and fills `error`; nothing is left initialised.
/// - The screen is framebuffer 0 in both modes; BindScreen() also sets the viewport to the drawable size.
/// - Offscreen runs ignore vsync, fullscreen and resizing: the render size is the one asked for.
class GraphicsContext {
 public:
  [[nodiscard]] static std::unique_ptr<GraphicsContext> Create(const GraphicsContextDef& def, std::string* error);
  /// An offscreen surface of exactly `width` × `height` pixels (headless runs, tests, benchmarks).
  [[nodiscard]] static std::unique_ptr<GraphicsContext> CreateOffscreen(int width, int height, std::string* error);
  ~GraphicsContext();
  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  /// Size of the framebuffer in pixels (larger than the window size on high-density screens).
  [[nodiscard]] Vector2Int DrawableSize() const;
  [[nodiscard]] bool IsOffscreen() const { return offscreen_; }
  [[nodiscard]] bool IsFullscreen() const;
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }

  void BindScreen() const;
  /// Shows the frame in a window; a no-op offscreen, where the frame stays readable until the next clear.
  void Present();
  /// Blocks until the GPU has finished every command given so far (benchmarks and readbacks).
  void Finish() const;

  /// "4.5 (Core Profile) Mesa ..." and "llvmpipe ..." style strings, for the log.
  [[nodiscard]] std::string Describe() const;

 private:
  GraphicsContext() = default;
  struct SdlHandles;
  std::unique_ptr<SdlHandles> sdl_;
  bool offscreen_ = false;
};

/// Clears the viewport of the bound framebuffer to `color`, and its depth.
void ClearFramebuffer(Color color, bool clearDepth = true);
/// Limits drawing to a rectangle of the bound framebuffer, in pixels from its bottom left.
void SetViewport(RectInt pixels);

}  // namespace engine
