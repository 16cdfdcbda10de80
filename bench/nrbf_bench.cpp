// Save and load of a player record: our record writer and reader against the runtime's own binary
// formatter (the interop peer, run under mono and timed inside it) on the same record in the same run.
// Prints nrbf_save_us, peer_save_us, save_ratio and the same for load; goal: ratios at most 0.1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <unistd.h>

#include "engine/formats/save_records.h"

namespace {

namespace fs = std::filesystem;
using namespace engine::nrbf;
using Clock = std::chrono::steady_clock;

PlayerSaveRecord SampleRecord() {
  OptionsSaveRecord options;  // the game writes an empty options object into every player file
  return {"JohnDoe", DateTimeValue::Make(637507105250000000, DateTimeValue::Kind::Local), 41, 1234, options, true};
}

template <typename F>
double MicrosPerOp(int iterations, F&& op) {
  for (int i = 0; i < iterations / 10; ++i) op();
  const auto start = Clock::now();
  for (int i = 0; i < iterations; ++i) op();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / iterations;
}

// Runs the peer's own timing loop and returns its `name: value` lines.
std::map<std::string, double> PeerFigures(const fs::path& work, const fs::path& file, int iterations) {
  const fs::path source = fs::path(MYCO_ASSET_DIR).parent_path() / "tests/engine/formats/peer/nrbf_peer.cs";
  const fs::path exe = work / "Myco.exe";
  const std::string compile = "mcs -nologo -warn:0 -out:'" + exe.string() + "' '" + source.string() + "'";
  if (std::system(compile.c_str()) != 0) return {};
  const std::string run = "mono '" + exe.string() + "' bench " + std::to_string(iterations) + " '" + file.string() + "'";
  std::map<std::string, double> figures;
  FILE* pipe = popen(run.c_str(), "r");
  if (!pipe) return figures;
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) {
    const std::string text(line);
    const size_t colon = text.find(':');
    if (colon != std::string::npos) figures[text.substr(0, colon)] = std::atof(text.c_str() + colon + 1);
  }
  pclose(pipe);
  return figures;
}

}  // namespace

int main() {
  constexpr int kIterations = 200000;
  const SaveRecord record = SampleRecord();
  std::vector<uint8_t> bytes;
  const double save = MicrosPerOp(kIterations, [&] { WriteSaveRecord(record, bytes); });
  size_t sink = 0;
  const double load = MicrosPerOp(kIterations, [&] {
    const auto read = ReadSaveRecord(bytes);
    sink += read.ok();
  });
  if (sink == 0) {
    std::cerr << "nrbf_bench: our own file did not read back\n";
    return 1;
  }

  const fs::path work = fs::temp_directory_path() / ("myco-nrbf-bench-" + std::to_string(::getpid()));
  fs::create_directories(work);
  const fs::path file = work / "player.dat";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
  const auto peer = PeerFigures(work, file, 20000);
  fs::remove_all(work);

  std::printf("nrbf_file_bytes: %zu\n", bytes.size());
  std::printf("nrbf_save_us: %.4f\n", save);
  std::printf("nrbf_load_us: %.4f\n", load);
  if (!peer.contains("peer_save_us") || !peer.contains("peer_load_us")) {
    std::cerr << "nrbf_bench: the peer did not run (mcs and mono are installed by scripts/setup)\n";
    return 1;
  }
  std::printf("peer_save_us: %.4f\n", peer.at("peer_save_us"));
  std::printf("peer_load_us: %.4f\n", peer.at("peer_load_us"));
  std::printf("save_ratio: %.4f\n", save / peer.at("peer_save_us"));
  std::printf("load_ratio: %.4f\n", load / peer.at("peer_load_us"));
  return 0;
}
