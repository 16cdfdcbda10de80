// myco: the game's executable. Parses the command line, wires the engine and the game, and runs frames.
#include <cstdio>
#include <string>

#include "app/game_app.h"
#include "engine/runtime/command_line.h"

int main(int argc, char** argv) {
  engine::RunOptions options;
  std::string error;
  if (!engine::ParseCommandLine(argc, argv, options, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(engine::CommandLineHelp().c_str(), stdout);
    return 0;
  }
  return app::RunGame(options);
}
