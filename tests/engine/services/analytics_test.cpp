// The local analytics client: what the game sends is recorded in order, in memory and in a bounded
// outbox file of JSON lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/services/analytics.h"
#include "tests/engine/storage/temp_folder.h"

namespace engine {
namespace {

using testing::TempFolder;

// Drives a LocalAnalytics client against an outbox in a temporary folder and compares its two
// records, the events in memory and the JSON lines on disk. Lines reads a file back one string per
// line and gives an empty list when the file cannot be opened. Lines reach the disk by way of a
// queue, so a test calls Flush or lets the client go out of scope before it looks at the file. The
// client's settings are the outbox path, the size limit of one file and the queue's capacity.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(LocalAnalytics, RecordsEveryCallInOrderInMemoryAndInTheOutbox) {
  TempFolder folder;
  LocalAnalytics analytics({folder / "outbox.jsonl"});
  EXPECT_FALSE(analytics.IsInitialized());
  analytics.Initialize();
  analytics.DesignEvent("FirstAppLaunch");
  analytics.DesignEvent("Retry_Level_0001", 3.0f);
  analytics.ProgressionEvent(ProgressionStatus::Start, "Level_0001");
  analytics.ProgressionEvent(ProgressionStatus::Fail, "Level_0001");
  analytics.ProgressionEvent(ProgressionStatus::Complete, "Level_0042");
  EXPECT_TRUE(analytics.IsInitialized());

  using K = AnalyticsEvent::Kind;
  // Fields that an event kind has no use for are compared too, so they must hold their resting
  // values: false and 0 without a value, Start without a progression status.
  const std::vector<AnalyticsEvent> expected = {
      {K::Initialize, "", false, 0, ProgressionStatus::Start},
      {K::Design, "FirstAppLaunch", false, 0, ProgressionStatus::Start},
      {K::Design, "Retry_Level_0001", true, 3.0f, ProgressionStatus::Start},
      {K::Progression, "Level_0001", false, 0, ProgressionStatus::Start},
      {K::Progression, "Level_0001", false, 0, ProgressionStatus::Fail},
      {K::Progression, "Level_0042", false, 0, ProgressionStatus::Complete},
  };
  EXPECT_EQ(analytics.Recorded(), expected);

  analytics.Flush();
  EXPECT_EQ(Lines(folder / "outbox.jsonl"),
            (std::vector<std::string>{
                R"({"seq":1,"event":"initialize"})",
                R"({"seq":2,"event":"design","name":"FirstAppLaunch"})",
                R"({"seq":3,"event":"design","name":"Retry_Level_0001","value":3.0})",
                R"({"seq":4,"event":"progression","status":"start","level":"Level_0001"})",
                R"({"seq":5,"event":"progression","status":"fail","level":"Level_0001"})",
                R"({"seq":6,"event":"progression","status":"complete","level":"Level_0042"})",
            }));
}

TEST(LocalAnalytics, TheOutboxRotatesSoTheOldestEventsGoFirst) {
  TempFolder folder;
  const std::string path = folder / "outbox.jsonl";
  constexpr size_t kLimit = 300;
  {
    // A line such as the last one takes 47 bytes with its newline, so about six fit in 300 bytes
    // and 100 events force many rotations. The queue of 1024 has room for all of them, so none is
    // dropped and the last number is 100.
    LocalAnalytics analytics({path, kLimit, 1024});
    for (int i = 0; i < 100; ++i) analytics.DesignEvent("Event_" + std::to_string(i));
    analytics.Flush();
  }
  EXPECT_LE(std::filesystem::file_size(path), kLimit);
  // file_size throws when the file is missing, so this also proves that a rotation took place.
  EXPECT_LE(std::filesystem::file_size(path + ".1"), kLimit);
  const auto newest = Lines(path);
  ASSERT_FALSE(newest.empty());
  EXPECT_EQ(newest.back(), R"({"seq":100,"event":"design","name":"Event_99"})");
  // The rotated file ends right where the current one starts.
  const auto seq = [](const std::string& line) { return std::stoi(line.substr(7)); };
  // The lambda skips the seven characters before the number, and stoi stops at the comma.
  // Consecutive numbers show that no event fell between the two files.
  EXPECT_EQ(seq(Lines(path + ".1").back()) + 1, seq(newest.front()));
}

TEST(LocalAnalytics, AFullQueueDropsAndCountsInsteadOfWaiting) {
  TempFolder folder;
  // A capacity of 0 leaves no room for even one line, while the 1 MiB file limit keeps rotation
  // out of this test.
  LocalAnalytics analytics({folder / "outbox.jsonl", 1 << 20, 0});
  analytics.DesignEvent("AppLaunch");
  analytics.Flush();
  EXPECT_EQ(analytics.Outbox()->DroppedCount(), 1u);
  EXPECT_EQ(analytics.Recorded().size(), 1u);  // memory still has it
}

TEST(LocalAnalytics, OutboxLinesFromEarlierRunsAreKept) {
  TempFolder folder;
  // There is no Flush here: the client's destructor must write the queued line, and the second
  // client must append to the file instead of truncating it.
  for (int run = 0; run < 2; ++run) {
    LocalAnalytics analytics({folder / "outbox.jsonl"});
    analytics.DesignEvent("AppLaunch");
  }
  EXPECT_EQ(Lines(folder / "outbox.jsonl").size(), 2u);
}

}  // namespace
}  // namespace engine
