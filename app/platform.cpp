// Window, offscreen surface or none; events and scripted input into the game's input state.
#include "app/platform.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/input/platform_events.h"
#include "engine/input/screen.h"
#include "engine/render/image.h"

namespace app {
namespace {
// The reference portrait screen; headless runs draw at twice it, a phone's pixel count.
constexpr engine::Vector2Int kWindowSize{540, 1170};
// Also the size ScreenSize reports when there is no surface, so screen coordinates still have a
// range to work in without a picture.
constexpr engine::Vector2Int kOffscreenSize{1080, 2340};
}  // namespace

// Failure travels only through `error`, so it must be empty on entry: text left from an earlier
// call would read as a failed Open and yield null.
std::unique_ptr<GamePlatform> GamePlatform::Create(bool headless, bool wantPicture, std::string& error) {
  auto platform = std::unique_ptr<GamePlatform>(new GamePlatform());
  platform->Open(headless, wantPicture, error);
  if (!error.empty()) return nullptr;
  // The screen gets its first size here, before any frame runs; after this only a resize event in
  // PumpEvents changes it.
  engine::Screen::SetSize(platform->ScreenSize());
  return platform;
}

// A window that cannot be opened is no error: its reason stays in the local `why` and is printed,
// and control falls through to the headless branch. Only a failed offscreen surface fills `error`.
// With no window and no picture wanted, graphics_ stays null, which the other methods allow for.
void GamePlatform::Open(bool headless, bool wantPicture, std::string& error) {
  if (!headless) {
    const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    engine::GraphicsContextDef def;
    def.width = kWindowSize.x;
    def.height = kWindowSize.y;
    std::string why;
    if (hasDisplay) graphics_ = engine::GraphicsContext::Create(def, &why);
    if (graphics_) {
      headless_ = false;
      engine::Log::Info("Window open: " + graphics_->Describe());
      return;
    }
    std::fprintf(stderr, "myco: no window could be opened (%s), running headless\n",
                 hasDisplay ? why.c_str() : "there is no display");
  }
  if (wantPicture) {
    graphics_ = engine::GraphicsContext::CreateOffscreen(kOffscreenSize.x, kOffscreenSize.y, &error);
    if (!graphics_) error = "cannot render offscreen: " + error;
  }
}

// BeginFrame comes before the events are pumped, and runs even without a surface because scripted
// input goes into the same input state. False tells the caller to quit.
bool GamePlatform::PumpEvents() {
  engine::InputState& input = engine::GameInput();
  input.BeginFrame();
  if (!graphics_) return true;
  const engine::WindowEvents events = engine::PumpPlatformEvents(input);
  if (events.toggleFullscreen) graphics_->ToggleFullscreen();
  if (events.resized) engine::Screen::SetSize(events.drawableSize);
  return !events.quitRequested;
}

void GamePlatform::Present() {
  if (graphics_) graphics_->Present();
}

bool GamePlatform::Screenshot(const std::string& path, std::string& error) {
  if (!graphics_) return Platform::Screenshot(path, error);
  return engine::SavePng(engine::ReadScreen(*graphics_), path, &error);
}

bool GamePlatform::LoadInputScript(const std::string& path, std::string& error) {
  auto script = engine::InputScript::Load(path, &error);
  if (!script) return false;
  const engine::Vector2Int size = ScreenSize();
  // The player gets the screen size as it is at loading, so the surface must already be open.
  // Loading again replaces the earlier script.
  script_.emplace(std::move(*script), engine::Vector2{float(size.x), float(size.y)});
  return true;
}

void GamePlatform::FeedScript(double unscaledTime, int64_t frame) {
  if (script_) script_->Update(engine::GameInput(), unscaledTime, frame);
}

engine::Vector2Int GamePlatform::ScreenSize() const {
  return graphics_ ? graphics_->DrawableSize() : kOffscreenSize;
}

}  // namespace app
