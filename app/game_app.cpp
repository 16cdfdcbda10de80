// Start-up order: log, random seed, platform, clock and World, the game's types, the build list, the
// first scene, then frames until the run ends.
#include "app/game_app.h"

#include <cstdio>

#include "app/platform.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/graphics_context.h"
#include "engine/runtime/runner.h"
#include "engine/scene/world.h"

namespace app {
namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "myco: %s\n", message.c_str());
  return 1;
}

}  // namespace

int RunGame(const engine::RunOptions& options) {
  if (!options.logFile.empty() && !engine::Log::SetFile(options.logFile)) {
    std::fprintf(stderr, "myco: cannot write the log file '%s'\n", options.logFile.c_str());
    return 2;
  }
  engine::Random::Seed(options.seed);

  std::string error;
  auto platform = GamePlatform::Create(options.headless, !options.screenshot.empty(), error);
  if (!platform) return Fail(error);
  if (!options.inputScript.empty() && !platform->LoadInputScript(options.inputScript, error)) return Fail(error);

  engine::Clock& clock = engine::GameClock();
  engine::World world(clock);
  if (engine::GraphicsContext* graphics = platform->Graphics()) {
    world.AddHook(engine::FrameHook::Render, [graphics] {
      graphics->BindScreen();
      engine::ClearFramebuffer(engine::Color::FromBytes(0x1d, 0x24, 0x2b));
    });
  }

  engine::Runner runner(world, *platform, options, /*realTime=*/!platform->IsHeadless());
  runner.beforeFrame = [&](double time, int64_t frame) { platform->FeedScript(time, frame); };
  engine::Log::Info("Myco starts");
  return runner.Run();
}

}  // namespace app
