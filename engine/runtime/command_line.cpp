// One table of options serves parsing and the help text, so they cannot drift apart.
#include "engine/runtime/command_line.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>

#include "engine/core/format.h"

namespace engine {
namespace {

// Turns command line arguments into RunOptions, driven by a single table of options. Each entry
// holds the name, a placeholder for its value, the help line and a function that checks the value
// and stores it. ParseCommandLine looks up each argument, finds its value and calls that function,
// stopping at the first error; CommandLineHelp prints the same entries in table order.
struct OptionSpec {
  std::string_view name;
  std::string_view value;  // empty: a flag without a value
  std::string_view help;
  std::function<bool(RunOptions&, std::string_view, std::string&)> apply;
};

// Succeeds only if the number uses up the whole text: "12x" reads 12 but stops early and fails, as
// do empty text and values too large for 64 bits.
bool ParseWhole(std::string_view text, int64_t& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && end == text.data() + text.size();
}

// The finite check is needed because from_chars also accepts "inf" and "nan".
bool ParseDecimal(std::string_view text, double& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && end == text.data() + text.size() && std::isfinite(out);
}

std::string Quote(std::string_view v) { return Concat("'", v, "'"); }

// Built on the first call and kept, so pointers to entries stay valid.
const std::vector<OptionSpec>& Options() {
  static const std::vector<OptionSpec> options = {
      {"--headless", "", "run without a window (offscreen rendering only for screenshots)",
       [](RunOptions& o, std::string_view, std::string&) { return o.headless = true; }},
      {"--frames", "N", "stop after N frames",
       [](RunOptions& o, std::string_view v, std::string& e) {
         int64_t n;
         // The comma operator stores the message in e and then returns false; the other checked
         // options report errors the same way.
         if (!ParseWhole(v, n) || n < 0) return e = "--frames needs a whole number of 0 or more, got " + Quote(v), false;
         o.frames = n;
         return true;
       }},
      {"--seconds", "S", "stop after S seconds of game time",
       [](RunOptions& o, std::string_view v, std::string& e) {
         double s;
         if (!ParseDecimal(v, s) || s < 0) return e = "--seconds needs a number of 0 or more, got " + Quote(v), false;
         o.seconds = s;
         return true;
       }},
      {"--seed", "N", "seed the random source, so runs repeat",
       [](RunOptions& o, std::string_view v, std::string& e) {
         int64_t n;
         // The range is checked before the cast, which would otherwise wrap 4294967296 to 0.
         if (!ParseWhole(v, n) || n < 0 || n > 0xFFFFFFFFll)
           return e = "--seed needs a whole number from 0 to 4294967295, got " + Quote(v), false;
         o.seed = static_cast<uint32_t>(n);
         // Tells a seed the user chose from the default, even when the numbers are equal.
         o.seedGiven = true;
         return true;
       }},
      {"--log", "FILE", "also write the log to FILE",
       [](RunOptions& o, std::string_view v, std::string&) { o.logFile = v; return true; }},
      {"--data-root", "DIR", "keep saved progress and settings in DIR",
       [](RunOptions& o, std::string_view v, std::string&) { o.dataRoot = v; return true; }},
      {"--scene", "NAME", "start in the scene NAME of the build list",
       [](RunOptions& o, std::string_view v, std::string&) { o.scene = v; return true; }},
      {"--screenshot", "FILE", "write the last frame to FILE (PNG)",
       [](RunOptions& o, std::string_view v, std::string&) { o.screenshot = v; return true; }},
      {"--screenshot-at", "FRAME", "take the screenshot at frame FRAME instead of the end",
       [](RunOptions& o, std::string_view v, std::string& e) {
         int64_t n;
         // Frames count from 1 here, as in Runner, where the number is compared after the frame
         // has run.
         if (!ParseWhole(v, n) || n < 1) return e = "--screenshot-at needs a frame number of 1 or more, got " + Quote(v), false;
         o.screenshotAt = n;
         return true;
       }},
      {"--input", "FILE", "play the timed touch, mouse and key events of FILE",
       [](RunOptions& o, std::string_view v, std::string&) { o.inputScript = v; return true; }},
      {"--exec", "COMMAND", "run a console command once the game is up (repeatable)",
       [](RunOptions& o, std::string_view v, std::string&) { o.exec.emplace_back(v); return true; }},
      {"--help", "", "show this text",
       [](RunOptions& o, std::string_view, std::string&) { return o.help = true; }},
  };
  return options;
}

}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, RunOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view inlineValue;
    bool hasInline = false;
    // Splits at the first "=" only, so "--log=a=b" gives the value "a=b".
    if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasInline = true;
    }
    const OptionSpec* spec = nullptr;
    for (const OptionSpec& s : Options())
      if (s.name == arg) spec = &s;
    if (!spec) {
      error = "myco: unknown option " + Quote(argv[i]) + " (see --help)";
      return false;
    }
    std::string_view value;
    if (!spec->value.empty()) {
      // Tests the flag rather than the text, so "--log=" passes an empty value instead of taking
      // the next argument.
      if (hasInline) {
        value = inlineValue;
      } else if (i + 1 < argc) {
        // The next argument is taken as it stands, even with leading dashes, so "--frames -1"
        // reaches the range check. Advancing i keeps it from being read as an option too.
        value = argv[++i];
      } else {
        error = "myco: " + std::string(spec->name) + " needs a value (" + std::string(spec->value) + ")";
        return false;
      }
    } else if (hasInline) {
      error = "myco: " + std::string(spec->name) + " takes no value";
      return false;
    }
    std::string why;
    // Options take effect in order: a repeated one overwrites the earlier value, except --exec,
    // which appends. After an error, those already applied stay in options.
    if (!spec->apply(options, value, why)) {
      error = "myco: " + why;
      return false;
    }
  }
  return true;
}

std::string CommandLineHelp() {
  std::string text = "Usage: myco [options]\n\nMyco, a one-finger arcade game: steer the colony to the tube.\n\nOptions:\n";
  for (const OptionSpec& s : Options()) {
    std::string left = Concat("  ", s.name);
    if (!s.value.empty()) left += Concat(" ", s.value);
    // Pads the left column so the help texts line up: "  --frames N" is 12 characters and gets 12
    // spaces. Longer entries are not cut.
    if (left.size() < 24) left.resize(24, ' ');
    text += Concat(left, " ", s.help, "\n");
  }
  return text;
}

}  // namespace engine
