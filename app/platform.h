// The machine under the game: a window, or an offscreen surface, or nothing at all for headless runs.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/input/input_script.h"
#include "engine/render/graphics_context.h"
#include "engine/runtime/runner.h"

namespace app {

/// Pumps the platform's events and an optional input script into the game's input state each frame,
/// presents what was drawn and reads it back for screenshots.
class GamePlatform final : public engine::Platform {
 public:
  /// A window unless `headless`; headless runs get an offscreen surface only when `wantPicture`.
  /// Falls back to headless (and says so) when no window can be opened.
  static std::unique_ptr<GamePlatform> Create(bool headless, bool wantPicture, std::string& error);

  bool PumpEvents() override;
  void Present() override;
  bool Screenshot(const std::string& path, std::string& error) override;

  /// Plays `script` from now on; false with `error` set when it cannot be read.
  bool LoadInputScript(const std::string& path, std::string& error);
  /// Feeds the script's events due by `unscaledTime` (the Runner's beforeFrame).
  void FeedScript(double unscaledTime, int64_t frame);

  [[nodiscard]] engine::GraphicsContext* Graphics() const { return graphics_.get(); }
  [[nodiscard]] bool IsHeadless() const { return headless_; }
  /// The size of the picture in pixels: the drawable, or the reference portrait screen without one.
  [[nodiscard]] engine::Vector2Int ScreenSize() const;

 private:
  void Open(bool headless, bool wantPicture, std::string& error);

  std::unique_ptr<engine::GraphicsContext> graphics_;
  std::optional<engine::InputScriptPlayer> script_;
  bool headless_ = true;
};

}  // namespace app
