// Log callbacks: many threads at once, removal, self-removal and the stderr line.
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Exercises the process-wide log from several threads, from inside its own callbacks and through
// its file and stderr outputs. Callbacks are registered for an id and stay until removed by it.
// Since the log is static, each test must undo what it sets: callbacks, the file and the echo,
// which the fixture switches off and on again.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }
};

TEST_F(LogTest, CallbacksSeeEveryMessageFromManyThreads) {
  // Atomic because callbacks may run on the logging threads at the same time.
  std::atomic<int> warnings{0}, others{0};
  const uint32_t id = Log::AddCallback([&](LogLevel level, std::string_view message, std::string_view) {
    (level == LogLevel::Warning && message == "hot" ? warnings : others).fetch_add(1);
  });
  std::vector<std::thread> threads;
  std::atomic<uint32_t> churned{0};
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([t, &churned] {
      // Thread 0 changes the callback list 300 times while the other five log 300 messages each,
      // so 1500 calls must arrive with none lost or doubled.
      for (int i = 0; i < 300; ++i) {
        if (t == 0) {  // one thread keeps adding and removing a callback while the others log
          const uint32_t extra = Log::AddCallback([](LogLevel, std::string_view, std::string_view) {});
          Log::RemoveCallback(extra);
          churned.fetch_add(1);
        } else {
          Log::Warning("hot");
        }
      }
    });
  for (std::thread& th : threads) th.join();
  Log::RemoveCallback(id);
  EXPECT_EQ(warnings.load(), 5 * 300);
  EXPECT_EQ(others.load(), 0);
  EXPECT_EQ(churned.load(), 300u);
  // The callback is gone by now, so this message must leave both counters as they were.
  Log::Warning("after removal");
  EXPECT_EQ(warnings.load() + others.load(), 5 * 300);
}

TEST_F(LogTest, CallbackMayRemoveItselfAndLog) {
  int calls = 0;
  std::vector<std::string> seen;
  uint32_t self = 0;
  // The lambda holds self by reference because the id is known only once AddCallback has returned.
  self = Log::AddCallback([&](LogLevel level, std::string_view, std::string_view) {
    ++calls;
    seen.emplace_back(LogLevelName(level));
    Log::Info("from inside");  // must not come back here
    Log::RemoveCallback(self);
  });
  Log::Error("first");
  Log::Error("second");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, std::vector<std::string>{"error"});
}

TEST_F(LogTest, EchoAndFileWriteLevelPrefixedLines) {
  const std::string path = ::testing::TempDir() + "core_log_test.txt";
  // A file left by an earlier run could otherwise add lines to the exact comparison below.
  std::remove(path.c_str());
  ASSERT_TRUE(Log::SetFile(path));
  Log::Warning("low on cells");
  Log::Assert("bad index");
  ASSERT_TRUE(Log::SetFile(""));
  FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char buf[256] = {};
  // One byte fewer than the buffer is read, so the zeroed last byte still ends the text.
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buf, n), "[warning] low on cells\n[assert] bad index\n");
  EXPECT_FALSE(Log::SetFile("/nonexistent-dir/x/log.txt"));

  // SetUp turned the echo off, so it has to be on again before stderr has anything to capture.
  Log::SetEcho(true);
  ::testing::internal::CaptureStderr();
  Log::Info("hello");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[info] hello\n");
}

}  // namespace
}  // namespace engine
