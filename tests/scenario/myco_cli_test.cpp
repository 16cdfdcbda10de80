// The executable as tools and CI use it: options, exit codes, a headless run, a screenshot.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <string>
#include <sys/wait.h>

namespace {

struct MycoRun {
  int exitCode;
  std::string output;
};

MycoRun Myco(const std::string& args) {
  const std::string command = std::string(MYCO_BIN_DIR) + "/myco " + args + " 2>&1";
  MycoRun run{0, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(MycoCommandLine, RefusesBadOptionsWithOneLineAndExitCodeTwo) {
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
  std::filesystem::remove(png);
  const MycoRun run = Myco("--headless --frames 3 --screenshot " + png.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_TRUE(std::filesystem::exists(png));
  EXPECT_GT(std::filesystem::file_size(png), 100u);
}

}  // namespace
