// The main loop: frames of the World in real time (a window) or in fixed steps (headless), until the
// run's limit or a quit.
#pragma once

#include <functional>
#include <string>

#include "engine/runtime/command_line.h"

namespace engine {

class World;

/// What a run needs from the machine. The windowed platform pumps SDL events into the input state
/// and presents the frame; a headless one may have no window at all.
class Platform {
 public:
  virtual ~Platform() = default;
  /// Reads the platform's events for this frame; false when the player asked to quit.
  virtual bool PumpEvents() { return true; }
  /// Shows the frame just drawn.
  virtual void Present() {}
  /// Writes the frame just drawn as a PNG; false with `error` set when it cannot.
  virtual bool Screenshot(const std::string& path, std::string& error) {
    error = "this run draws nothing, so there is no picture for '" + path + "'";
    return false;
  }
  /// Seconds since some fixed point, for real-time frames.
  [[nodiscard]] virtual double Now() const;
};

class Runner {
 public:
  /// Headless runs step by `fixedFrameTime` so the same seed and input repeat exactly; windowed runs
  /// use real time.
  Runner(World& world, Platform& platform, const RunOptions& options, bool realTime,
         float fixedFrameTime = 1.0f / 60.0f);

  /// Runs frames until the frame or time limit, a quit from the platform, or RequestQuit().
  /// Returns the process exit code: 0, or 1 when a screenshot could not be written.
  int Run();
  void RequestQuit() { quit_ = true; }
  /// Called before every frame with the unscaled time and the number of the frame about to run (from 1),
  /// e.g. to feed a scripted input.
  std::function<void(double unscaledTime, int64_t frame)> beforeFrame;
  /// Real-time runs sleep off what is left of this much per frame, so a window without vsync does
  /// not spin a core.
  double minimumFrameSeconds = 1.0 / 120.0;

 private:
  bool TakeScreenshot();

  World& world_;
  Platform& platform_;
  const RunOptions& options_;
  bool realTime_;
  float fixedFrameTime_;
  bool quit_ = false;
  bool screenshotFailed_ = false;
};

}  // namespace engine
