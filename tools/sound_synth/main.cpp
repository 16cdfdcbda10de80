// sound_synth OUTPUT_DIR: writes every sound of the game as a WAV file into OUTPUT_DIR.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/sound_synth/sounds.h"
#include "tools/sound_synth/wav_writer.h"

// Walks a table that pairs each file name with the function that renders it, writes the result and
// prints its length and format. Rendering and writing happen one sound at a time, and the first
// failed write ends the run with code 1, leaving the files already written in place. Wrong usage
// returns 2 before anything is created.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sound_synth OUTPUT_DIR   (e.g. sound_synth assets/sounds)\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::error_code ec;
  // A directory that already exists is no error, so the tool can be run again over its earlier
  // output.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "sound_synth: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  struct Entry {
    const char* file;
    synth::Audio (*make)();
  };
  const Entry entries[] = {
      {"blop_soft.wav", synth::BlopSoft}, {"blop_big.wav", synth::BlopBig},     {"splash.wav", synth::Splash},
      {"coin.wav", synth::Coin},          {"cut.wav", synth::Cut},              {"music_calm.wav", synth::MusicCalm},
      {"music_play.wav", synth::MusicPlay},
  };
  for (const Entry& e : entries) {
    const synth::Audio audio = e.make();
    const std::string path = dir + "/" + e.file;
    std::string error;
    if (!synth::WriteWav(path, audio, error)) {
      std::fprintf(stderr, "sound_synth: %s\n", error.c_str());
      return 1;
    }
    // The sample count covers all channels, so it is divided by the channel count before the rate.
    const double seconds = static_cast<double>(audio.samples.size()) / audio.channels / audio.rate;
    std::printf("%s: %.3f s, %d Hz, %s\n", path.c_str(), seconds, audio.rate, audio.channels == 2 ? "stereo" : "mono");
  }
  return 0;
}
