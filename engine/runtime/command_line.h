// The options `myco` understands, parsed from the command line with one-line errors.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct RunOptions {
  bool headless = false;
  std::optional<int64_t> frames;   // stop after this many frames
  std::optional<double> seconds;   // stop after this much game time (unscaled)
  uint32_t seed = 0x6D79636F;
  bool seedGiven = false;
  std::string logFile;
  std::string dataRoot;
  std::string scene;               // a scene of the build list by name; the boot scene when empty
  std::string screenshot;          // PNG written at the end of the run (or at screenshotAt)
  std::optional<int64_t> screenshotAt;
  std::string inputScript;
  std::vector<std::string> exec;   // console commands run once the game is up
  bool help = false;
};

/// False with `error` set to one line ("myco: --frames needs a whole number, got 'x'") on a bad command line.
[[nodiscard]] bool ParseCommandLine(int argc, const char* const* argv, RunOptions& options, std::string& error);

/// The text `--help` prints.
[[nodiscard]] std::string CommandLineHelp();

}  // namespace engine
