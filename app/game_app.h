// The one place that knows both the engine and the game: it registers the game's types and runs it.
#pragma once

#include "engine/runtime/command_line.h"

namespace app {

/// Runs the game as the options say and returns the process exit code.
int RunGame(const engine::RunOptions& options);

}  // namespace app
