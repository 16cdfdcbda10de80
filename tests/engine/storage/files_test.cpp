// Whole-file reads with a size limit and the folder listing the player files rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/storage/files.h"
#include "tests/engine/storage/temp_folder.h"

namespace engine {
namespace {

using testing::TempFolder;

// Checks the file helpers against real files in a temporary folder. Put creates the input through
// a temporary stream, which closes at the end of the statement, so the bytes are written before
// the helper under test looks at them. Failures come back as empty or false results, with a
// message where the caller passes a string for it.
void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(Files, ReadWholeFileHonoursItsLimit) {
  TempFolder folder;
  Put(folder / "ten", "0123456789");
  // The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9.
  const auto exact = ReadWholeFile(folder / "ten", 10);
  ASSERT_TRUE(exact);
  EXPECT_EQ(std::string(exact->begin(), exact->end()), "0123456789");
  std::string error;
  EXPECT_FALSE(ReadWholeFile(folder / "ten", 9, &error));
  EXPECT_NE(error.find("larger than 9"), std::string::npos) << error;
  EXPECT_FALSE(ReadWholeFile(folder / "missing", 100, &error));
  Put(folder / "empty", "");
  // An empty file is a success that holds no bytes, unlike the missing file above.
  const auto empty = ReadWholeFile(folder / "empty", 0);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(Files, ListFilesGivesRegularFilesWithTheirModificationTimes) {
  TempFolder folder;
  // A missing folder is a failure, not an empty list.
  EXPECT_FALSE(ListFiles(folder / "none"));
  Put(folder / "Player=Ann$2021_03_07_18_42_05.dat", "a");
  Put(folder / "notes.txt", "b");
  ASSERT_TRUE(CreateFolders(folder / "sub/deeper"));
  // The file clock's epoch need not be 1970, so the expected value below goes through to_sys
  // before it is compared in nanoseconds.
  const auto stamp = std::filesystem::file_time_type(std::chrono::seconds(1'600'000'000));
  std::filesystem::last_write_time(folder / "notes.txt", stamp);

  auto listed = ListFiles(folder.path());
  ASSERT_TRUE(listed);
  std::vector<std::string> names;
  for (const FileEntry& e : *listed) names.push_back(e.name);
  // Folder order is unspecified, so the names are sorted; the capital P sorts before the small n.
  // The folder "sub" must not appear.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Player=Ann$2021_03_07_18_42_05.dat", "notes.txt"}));
  for (const FileEntry& e : *listed) {
    EXPECT_EQ(e.path, folder / e.name);
    if (e.name == "notes.txt") {
      const auto expected = std::chrono::duration_cast<std::chrono::nanoseconds>(
          std::chrono::file_clock::to_sys(stamp).time_since_epoch());
      EXPECT_EQ(e.modifiedNs, expected.count());
    }
  }
}

TEST(Files, FoldersAreCreatedWithTheirParentsAndFilesRemoved) {
  TempFolder folder;
  EXPECT_TRUE(CreateFolders(folder / "a/b/c"));
  EXPECT_TRUE(FolderExists(folder / "a/b/c"));
  Put(folder / "a/x", "1");
  EXPECT_TRUE(FileExists(folder / "a/x"));
  EXPECT_TRUE(RemoveFile(folder / "a/x"));
  EXPECT_FALSE(FileExists(folder / "a/x"));
  EXPECT_TRUE(RemoveFile(folder / "a/x"));  // already gone is fine
  EXPECT_EQ(JoinPath("root", "SAVES"), "root/SAVES");
}

}  // namespace
}  // namespace engine
