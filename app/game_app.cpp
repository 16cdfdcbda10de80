// Start-up order: log, random seed, clock and World, the game's types, the build list, the first scene.
#include "app/game_app.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/runtime/runner.h"
#include "engine/scene/world.h"

namespace app {

int RunGame(const engine::RunOptions& options) {
  if (!options.logFile.empty() && !engine::Log::SetFile(options.logFile)) {
    std::fprintf(stderr, "myco: cannot write the log file '%s'\n", options.logFile.c_str());
    return 2;
  }
  engine::Random::Seed(options.seed);

  engine::Clock& clock = engine::GameClock();
  engine::World world(clock);

  engine::Platform platform;
  engine::Runner runner(world, platform, options, /*realTime=*/!options.headless);
  engine::Log::Info("Myco starts");
  return runner.Run();
}

}  // namespace app
