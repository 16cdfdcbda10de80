// Atomic replace under failure: whichever call fails or "crashes", the target holds the old bytes or
// the new ones, whole, and the call never reports success for a write that did not happen.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/storage/files.h"
#include "tests/engine/storage/failing_file_system.h"
#include "tests/engine/storage/temp_folder.h"

namespace engine {
namespace {

using testing::FailingFileSystem;
using testing::SimulatedCrash;
using testing::TempFolder;

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool HasTemporary(const TempFolder& folder) {
  for (const auto& e : std::filesystem::directory_iterator(folder.path()))
    if (e.path().string().ends_with(kTemporarySuffix)) return true;
  return false;
}

const std::string kOld = "old record, whole";
const std::string kNew(70000, 'n');  // several writes' worth when writes are short

// The calls of one successful replace, to know how many steps there are to fail.
std::vector<std::string> CallsOfASuccessfulWrite(const TempFolder& folder) {
  FailingFileSystem fs;
  EXPECT_TRUE(WriteFileAtomic(folder / "probe", std::string_view(kNew), nullptr, fs));
  return fs.calls();
}

TEST(AtomicWrite, ReplacesAndFlushesTheFileAndItsFolder) {
  TempFolder folder;
  const std::string path = folder / "record.dat";
  ASSERT_TRUE(WriteFileAtomic(path, std::string_view(kOld)));
  FailingFileSystem fs;
  ASSERT_TRUE(WriteFileAtomic(path, std::string_view(kNew), nullptr, fs));
  EXPECT_EQ(Contents(path), kNew);
  EXPECT_FALSE(HasTemporary(folder));
  EXPECT_EQ(fs.calls(), (std::vector<std::string>{"open", "write", "fsync", "close", "rename", "open", "fsync", "close"}));
}

TEST(AtomicWrite, ShortWritesAreCompleted) {
  TempFolder folder;
  FailingFileSystem fs;
  fs.LimitWrites(4096);
  ASSERT_TRUE(WriteFileAtomic(folder / "record.dat", std::string_view(kNew), nullptr, fs));
  EXPECT_EQ(Contents(folder / "record.dat"), kNew);
}

TEST(AtomicWrite, AFailureAtAnyStepKeepsAWholeFileAndReportsIt) {
  TempFolder folder;
  const auto steps = CallsOfASuccessfulWrite(folder);
  const std::string path = folder / "record.dat";
  for (int failing = 0; failing < static_cast<int>(steps.size()); ++failing) {
    for (const bool shortWrites : {false, true}) {
      SCOPED_TRACE("failing call " + std::to_string(failing) + " (" + steps[static_cast<size_t>(failing)] + ")" +
                   (shortWrites ? " with short writes" : ""));
      ASSERT_TRUE(WriteFileAtomic(path, std::string_view(kOld)));
      FailingFileSystem fs;
      if (shortWrites) fs.LimitWrites(30000);  // the failing index then lands on a later step
      fs.FailCall(failing, FailingFileSystem::Mode::Fail, ENOSPC);
      std::string error;
      const bool ok = WriteFileAtomic(path, std::string_view(kNew), &error, fs);
      const auto& calls = fs.calls();
      const bool failedAfterRename =
          std::find(calls.begin(), calls.begin() + std::min<size_t>(calls.size(), static_cast<size_t>(failing)),
                    "rename") != calls.begin() + std::min<size_t>(calls.size(), static_cast<size_t>(failing));
      // Closing the folder after its flush is the one step whose failure loses nothing.
      const bool folderClose = static_cast<size_t>(failing) + 1 == calls.size() && calls.back() == "close";
      if (folderClose) {
        EXPECT_TRUE(ok);
      } else {
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.empty());
      }
      // Before the rename the old file stands; after it (the folder flush) the new one, whole.
      EXPECT_EQ(Contents(path), ok || failedAfterRename ? kNew : kOld);
      EXPECT_FALSE(HasTemporary(folder));
    }
  }
}

TEST(AtomicWrite, ACrashAtAnyStepLeavesTheOldOrTheNewFileAndAHarmlessTemporary) {
  TempFolder folder;
  const auto steps = CallsOfASuccessfulWrite(folder);
  const std::string path = folder / "record.dat";
  for (int crashing = 0; crashing < static_cast<int>(steps.size()); ++crashing) {
    SCOPED_TRACE("crash at call " + std::to_string(crashing) + " (" + steps[static_cast<size_t>(crashing)] + ")");
    ASSERT_TRUE(WriteFileAtomic(path, std::string_view(kOld)));
    FailingFileSystem fs;
    fs.FailCall(crashing, FailingFileSystem::Mode::Crash);
    EXPECT_THROW((void)WriteFileAtomic(path, std::string_view(kNew), nullptr, fs), SimulatedCrash);
    const bool renamed = crashing > 4;  // open, write, fsync, close, rename
    EXPECT_EQ(Contents(path), renamed ? kNew : kOld);
    // A leftover is never listed, and the next write of the same file replaces it.
    const auto listed = ListFiles(folder.path());
    ASSERT_TRUE(listed);
    for (const FileEntry& e : *listed) EXPECT_FALSE(e.name.ends_with(kTemporarySuffix)) << e.name;
    ASSERT_TRUE(WriteFileAtomic(path, std::string_view(kOld)));
    EXPECT_FALSE(HasTemporary(folder));
  }
}

TEST(AtomicWrite, LeftoverTemporariesOfOtherFilesAreCleared) {
  TempFolder folder;
  FailingFileSystem fs;
  fs.FailCall(4, FailingFileSystem::Mode::Crash);  // before the rename
  EXPECT_THROW((void)WriteFileAtomic(folder / "Player=Ann$2021_03_07_18_42_05.dat", std::string_view(kNew), nullptr, fs),
               SimulatedCrash);
  ASSERT_TRUE(HasTemporary(folder));
  EXPECT_EQ(RemoveLeftoverTemporaries(folder.path()), 1u);
  EXPECT_FALSE(HasTemporary(folder));
}

TEST(AtomicWrite, AWriteThatMakesNoProgressFails) {
  TempFolder folder;
  FailingFileSystem fs;
  fs.LimitWrites(0);
  EXPECT_FALSE(WriteFileAtomic(folder / "record.dat", std::string_view(kNew), nullptr, fs));
  EXPECT_FALSE(FileExists(folder / "record.dat"));
  EXPECT_FALSE(HasTemporary(folder));
}

TEST(AtomicWrite, AMissingFolderIsAnError) {
  TempFolder folder;
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(folder / "no/such/folder/x.dat", std::string_view(kNew), &error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
