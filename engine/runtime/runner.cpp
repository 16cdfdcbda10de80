// Frame pacing and the run's stop conditions.
#include "engine/runtime/runner.h"

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/world.h"

namespace engine {

// Runs the world frame by frame until a limit, a platform quit or RequestQuit ends the loop. Each
// pass checks the limits, pumps events, picks the time step, runs the frame, takes the screenshot
// if it is due and presents. A failed screenshot does not stop the run but makes the exit code 1.
double Platform::Now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Runner::Runner(World& world, Platform& platform, const RunOptions& options, bool realTime, float fixedFrameTime)
    : world_(world), platform_(platform), options_(options), realTime_(realTime), fixedFrameTime_(fixedFrameTime) {}

bool Runner::TakeScreenshot() {
  std::string error;
  if (platform_.Screenshot(options_.screenshot, error)) {
    Log::Info("Screenshot written to " + options_.screenshot);
    return true;
  }
  Log::Error("Screenshot failed: " + error);
  screenshotFailed_ = true;
  return false;
}

int Runner::Run() {
  const Clock& clock = world_.GetClock();
  double last = platform_.Now();
  int64_t frame = 0;
  bool screenshotTaken = false;
  while (!quit_) {
    if (options_.frames && frame >= *options_.frames) break;
    // The small tolerance absorbs rounding in the summed time, which could otherwise fall just
    // short of the limit and cost an extra frame.
    if (options_.seconds && clock.unscaledTime() + 1e-9 >= *options_.seconds) break;
    if (!platform_.PumpEvents()) break;

    float dt = fixedFrameTime_;
    if (realTime_) {
      double now = platform_.Now();
      if (now - last < minimumFrameSeconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(minimumFrameSeconds - (now - last)));
        // Sleep may last longer than asked, so the clock is read again and dt covers the time that
        // really passed.
        now = platform_.Now();
      }
      dt = static_cast<float>(now - last);
      last = now;
    }
    if (beforeFrame) beforeFrame(clock.unscaledTime() + dt, frame + 1);
    world_.RunFrame(dt);
    ++frame;
    // The picture is read before Present, while the frame just drawn is still there.
    const bool lastFrame = (options_.frames && frame >= *options_.frames) ||
                           (options_.seconds && clock.unscaledTime() + 1e-9 >= *options_.seconds);
    // An explicit frame number replaces the last-frame rule.
    const bool shootNow = options_.screenshotAt ? frame == *options_.screenshotAt : lastFrame;
    if (!options_.screenshot.empty() && !screenshotTaken && shootNow) {
      TakeScreenshot();
      screenshotTaken = true;
    }
    platform_.Present();
  }
  // Reached with a picture still due when, for example, the player quits before any limit.
  if (!options_.screenshot.empty() && !screenshotTaken) {
    if (options_.screenshotAt) {
      Log::Error("The run ended before frame " + std::to_string(*options_.screenshotAt) + ", so no screenshot");
      screenshotFailed_ = true;
    } else {
      TakeScreenshot();
    }
  }
  world_.SendAppQuit();
  return screenshotFailed_ ? 1 : 0;
}

}  // namespace engine
