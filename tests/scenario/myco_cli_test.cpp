// The executable as tools and CI use it: options, exit codes, a headless run, a screenshot.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <string>
#include <sys/wait.h>

#include "engine/render/image.h"

namespace {

// Runs the built executable through a shell and judges it from outside, by exit code, printed text
// and the files it leaves behind. Myco() does the running and returns a MycoRun; the tests differ
// only in the options they pass and the traces they read. Tests that write a file use fixed names
// in the temp directory, so two copies of this suite running at once would share them.
struct MycoRun {
  int exitCode;
  std::string output;
};

MycoRun Myco(const std::string& args) {
  // The arguments reach the shell unquoted and split at spaces. Error output is folded into the
  // same pipe, so the checks on the text see both streams.
  const std::string command = std::string(MYCO_BIN_DIR) + "/myco " + args + " 2>&1";
  MycoRun run{0, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  const int status = pclose(pipe);
  // The exit code can be read only after a normal exit; another ending becomes -1, the value also
  // used when the pipe cannot be opened.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(MycoCommandLine, RefusesBadOptionsWithOneLineAndExitCodeTwo) {
  // In turn: an unknown option, a value that is no number, a negative time, a seed above the
  // 32-bit limit of 4294967295, and a missing value.
  for (const char* args : {"--bogus", "--frames x", "--seconds -1", "--seed 99999999999", "--frames"}) {
    const MycoRun run = Myco(args);
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << args << ": " << run.output;
  }
}

TEST(MycoCommandLine, HeadlessRunExitsCleanly) {
  const MycoRun run = Myco("--headless --frames 120");
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(MycoCommandLine, AnUnknownSceneFailsTheRun) {
  const MycoRun run = Myco("--headless --frames 5 --scene NoSuchScene");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("NoSuchScene"), std::string::npos) << run.output;
}

TEST(MycoCommandLine, HeadlessScreenshotWritesAPng) {
  const std::filesystem::path png = std::filesystem::temp_directory_path() / "myco_cli_test.png";
  // A file left by an earlier run would satisfy the existence check below.
  std::filesystem::remove(png);
  const MycoRun run = Myco("--headless --frames 3 --screenshot " + png.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_TRUE(std::filesystem::exists(png));
  EXPECT_GT(std::filesystem::file_size(png), 100u);
}

std::string ReadText(const std::filesystem::path& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, f)) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

// The colony grows on random free squares, so its log shows whether the random source repeats.
TEST(MycoCommandLine, TheSameSeedRepeatsARunExactly) {
  const auto dir = std::filesystem::temp_directory_path();
  std::string logs[3];
  // Runs 0 and 1 share a seed and must match; run 2 has another and must differ.
  const int seeds[3] = {11, 11, 12};
  for (int i = 0; i < 3; ++i) {
    const auto log = dir / ("myco_seed_test_" + std::to_string(i) + ".log");
    std::filesystem::remove(log);
    const MycoRun run = Myco("--headless --scene colony_demo --frames 400 --seed " + std::to_string(seeds[i]) +
                             " --log " + log.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    logs[i] = ReadText(log);
  }
  // ReadText gives empty text for a file it cannot open, and two empty logs would compare equal.
  // Asking for this entry first shows there is something to compare.
  ASSERT_NE(logs[0].find("ScriptedCut"), std::string::npos) << logs[0];
  EXPECT_EQ(logs[0], logs[1]);
  EXPECT_NE(logs[0], logs[2]);
}

// The showcase scene's camera shows 10 units of height; at 1080 × 2340 that is 234 pixels a unit.
TEST(MycoCommandLine, ShowcaseScreenshotShowsTheSceneAsDesigned) {
  const std::filesystem::path png = std::filesystem::temp_directory_path() / "myco_showcase_test.png";
  const MycoRun run = Myco("--headless --scene render_showcase --frames 10 --screenshot " + png.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string error;
  const auto image = engine::LoadPngImage(png.string(), &error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->width, 1080);
  ASSERT_EQ(image->height, 2340);
  const auto near = [](engine::Rgba8 p, int r, int g, int b) {
    // Each channel may be off by at most 7, so 0x5C (92) accepts 85 to 99.
    return std::abs(p.r - r) < 8 && std::abs(p.g - g) < 8 && std::abs(p.b - b) < 8;
  };
  // 0.2 × 234 is 46.8, rounded to 47 right of the centre column 540; 0.1 × 234 is 23.4, rounded to
  // 23 below the centre row 1170.
  const engine::Rgba8 cell = image->PixelFromBottom(540 + 47, 1170 - 23);  // the middle cell at (0.2, -0.1)
  EXPECT_TRUE(near(cell, 0x5C, 0xB1, 0x76)) << int(cell.r) << "," << int(cell.g) << "," << int(cell.b);
  const engine::Rgba8 sky = image->PixelFromTop(40, 40);
  EXPECT_TRUE(near(sky, 0x1D, 0x24, 0x2B)) << int(sky.r) << "," << int(sky.g) << "," << int(sky.b);
}

}  // namespace
