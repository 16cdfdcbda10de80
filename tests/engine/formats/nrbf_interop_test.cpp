// Our record files against the runtime's own binary formatter, both ways, field by field. The peer
// program (peer/nrbf_peer.cs) is compiled with mcs and writes its samples before these tests run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/formats/save_records.h"
#include "tests/engine/formats/record_dump.h"

namespace engine::nrbf {
namespace {

namespace fs = std::filesystem;
using testing::DumpRecord;

// Checks two implementations of the record format against each other by running the peer program
// and the dump tool as child processes. Files the peer wrote are read, dumped and rewritten by our
// code; files we wrote are dumped and written back by the peer. Records are compared as text, so
// DumpRecord has to match the peer's dump line for line, while the rewriting test compares raw
// bytes. Mono, the compiled peer and its sample folder must be in place before the tests start.
const fs::path kPeerDir = NRBF_PEER_DIR;

// A file that cannot be opened gives an empty vector, so the failure shows up in whatever reads
// the bytes next.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs a command and returns its standard output; the exit status goes to `status`.
std::string RunCommand(const std::string& command, int& status) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    status = -1;
    return output;
  }
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  // pclose returns a wait status rather than the plain exit code, so callers compare it with zero
  // and nothing else.
  status = pclose(pipe);
  return output;
}

// Single quotes stop the shell from splitting or expanding the path; the path itself must not
// contain a single quote.
std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// The peer's dump of each file, keyed by file name.
std::map<std::string, std::string> PeerDumps(const std::vector<fs::path>& files) {
  std::string command = "mono " + Quote(kPeerDir / "Myco.exe") + " dump";
  for (const fs::path& f : files) command += " " + Quote(f);
  int status = 0;
  const std::string output = RunCommand(command, status);
  // EXPECT, not ASSERT, because a function that returns a value cannot use the ASSERT macros,
  // which return void.
  EXPECT_EQ(status, 0) << output;
  std::map<std::string, std::string> dumps;
  // Points into the map while more keys are added, which is sound because std::map never moves its
  // nodes on insertion.
  std::string* current = nullptr;
  size_t pos = 0;
  while (pos < output.size()) {
    size_t end = output.find('\n', pos);
    // The last line may lack its newline; taking the end of the output keeps that line and still
    // ends the loop.
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(pos, end - pos);
    // A line such as "== player.dat" opens a section and its text after the third character is the
    // key. Lines before the first such heading belong to no file and are dropped.
    if (line.starts_with("== ")) {
      current = &dumps[line.substr(3)];
    } else if (current) {
      *current += line + "\n";
    }
    pos = end + 1;
  }
  return dumps;
}

std::vector<fs::path> PeerRecordFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kPeerDir / "files"))
    if (entry.path().filename().string().rfind("misc", 0) != 0) files.push_back(entry.path());
  // Directory order is unspecified, so sorting keeps the peer's command line and the failure order
  // the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(NrbfInterop, PeerFilesReadByOursMatchThePeerFieldByField) {
  const auto files = PeerRecordFiles();
  // Without a lower bound, an almost empty sample folder would let the loop below pass with next
  // to nothing compared.
  ASSERT_GE(files.size(), 20u) << "the peer wrote too few samples into " << kPeerDir;
  const auto dumps = PeerDumps(files);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const auto record = ReadSaveRecord(ReadBytes(file));
    ASSERT_TRUE(record) << record.error().Message();
    EXPECT_EQ(DumpRecord(record.value()), dumps.at(file.filename().string()));
  }
}

TEST(NrbfInterop, OurWriterRewritesThePeerFilesByteForByte) {
  for (const fs::path& file : PeerRecordFiles()) {
    // In these the peer shares one object between two members (a vector, a string); we write two.
    const std::string name = file.filename().string();
    if (name.find(".typed.") == std::string::npos || name.starts_with("options_shared") || name.starts_with("example"))
      continue;
    SCOPED_TRACE(file.filename().string());
    const auto bytes = ReadBytes(file);
    const auto record = ReadSaveRecord(bytes);
    ASSERT_TRUE(record) << record.error().Message();
    const auto ours = WriteSaveRecord(record.value());
    // The four-iterator form stops at the shorter range, so both ends must be reached: if our
    // output were just a prefix of the peer's, only diff.first would be at its end.
    const auto diff = std::mismatch(ours.begin(), ours.end(), bytes.begin(), bytes.end());
    EXPECT_TRUE(diff.first == ours.end() && diff.second == bytes.end())
        << "first difference at byte " << (diff.first - ours.begin()) << " of " << ours.size() << " / " << bytes.size();
  }
}

DateTimeValue Local(int64_t ticks) { return DateTimeValue::Make(ticks, DateTimeValue::Kind::Local); }

// Each key becomes a file name in the test below, and each value aims at an edge: nulls, extreme
// integers, escapes, odd floats, and lists that are empty, full or mostly unused.
std::map<std::string, SaveRecord> OurRecords() {
  std::map<std::string, SaveRecord> records;
  const OptionsSaveRecord options{true, Vector2Record{4, 7}, Vector2Record{1, -0.1f}, "OptionsSettings"};
  records["player"] = PlayerSaveRecord{"JohnDoe", Local(637507105250000000), 41, 1234, OptionsSaveRecord{}, true};
  records["player_nulls"] = PlayerSaveRecord{std::nullopt, {}, -1, std::numeric_limits<int32_t>::min(), std::nullopt, false};
  // Mixes two-byte and four-byte UTF-8 characters, the latter a surrogate pair in the peer's
  // strings, with a quote, backslash, newline and tab that the dump must escape to keep a field on
  // one line.
  records["player_unicode"] = PlayerSaveRecord{"\xc3\x85sa \xf0\x9f\x8d\x84 \"\\\n\t", Local(0), 0, 0, options, false};
  records["options"] = options;
  // Negative zero equals zero and NaN does not equal itself, so these values can be checked only
  // through the bit patterns in the dump.
  records["options_odd_floats"] = OptionsSaveRecord{
      false, Vector2Record{-0.0f, std::numeric_limits<float>::infinity()},
      Vector2Record{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min()}, std::nullopt};
  records["analytics_empty"] = AnalyticsSaveRecord{DateTimeValue::Make(1, DateTimeValue::Kind::Utc), false,
                                                   LevelListRecord{}, "AppAnalyticsPersistentData"};
  records["analytics_one_null"] = AnalyticsSaveRecord{{}, true, LevelListRecord{{}, 1, 5}, std::nullopt};
  records["analytics"] = AnalyticsSaveRecord{Local(637000000000000000), true,
                                             LevelListRecord{{{0, 1}, {1, 3}, {2, 2}}, 4, 9}, "AppAnalyticsPersistentData"};
  LevelListRecord many;
  for (int i = 0; i < 300; ++i) many.items.push_back({i, i % 4});
  many.capacity = 300;
  records["analytics_full"] = AnalyticsSaveRecord{Local(1), true, many, "a"};
  // Two items in a capacity of 1000 leave 998 empty slots, more than a one-byte null count can
  // hold. The states -1 and 99 lie outside the 0 to 3 used in the other lists.
  records["analytics_sparse"] = AnalyticsSaveRecord{Local(2), true, LevelListRecord{{{7, -1}, {8, 99}}, 1000, 2}, "b"};
  records["analytics_null_list"] = AnalyticsSaveRecord{Local(3), false, std::nullopt, "c"};
  // The name is 20000 + 3 = 20003 bytes, past 16383, so its length prefix needs three bytes. The
  // ticks are the largest a .NET DateTime can hold.
  records["example"] = ExampleSaveRecord{std::string(20000, 'x') + "\xe2\x82\xac",
                                         DateTimeValue::Make(3155378975999999999, DateTimeValue::Kind::Unspecified),
                                         "DEFAULT_NAME"};
  records["example_nulls"] = ExampleSaveRecord{};
  return records;
}

TEST(NrbfInterop, OurFilesReadByThePeerMatchFieldByFieldAndComeBackWhole) {
  // The process id keeps test runs that share the peer directory from overwriting each other's
  // files.
  const fs::path dir = fs::path(NRBF_PEER_DIR) / ("ours-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const auto records = OurRecords();
  std::vector<fs::path> files;
  std::string roundtrip = "mono " + Quote(kPeerDir / "Myco.exe") + " roundtrip";
  for (const auto& [name, record] : records) {
    files.push_back(dir / (name + ".dat"));
    WriteBytes(files.back(), WriteSaveRecord(record));
    // The peer takes its arguments in pairs, the file to read and then the file to write.
    roundtrip += " " + Quote(files.back()) + " " + Quote(dir / (name + ".back"));
  }
  const auto dumps = PeerDumps(files);
  int status = 0;
  // Standard error is folded in here so that a failure message shows what the peer complained
  // about; this output is not parsed.
  const std::string output = RunCommand(roundtrip + " 2>&1", status);
  ASSERT_EQ(status, 0) << output;
  for (const auto& [name, record] : records) {
    SCOPED_TRACE(name);
    EXPECT_EQ(dumps.at(name + ".dat"), DumpRecord(record));
    // What the peer writes back from our file reads as the record we started from.
    const auto back = ReadSaveRecord(ReadBytes(dir / (name + ".back")));
    ASSERT_TRUE(back) << back.error().Message();
    EXPECT_EQ(DumpRecord(back.value()), DumpRecord(record));
  }
  // A failed ASSERT returns before this line, which leaves the files in place for a look.
  fs::remove_all(dir);
}

TEST(NrbfInterop, NrbfDumpPrintsEveryPeerFileAsJson) {
  for (const auto& entry : fs::directory_iterator(kPeerDir / "files")) {
    SCOPED_TRACE(entry.path().filename().string());
    int status = 0;
    const std::string output = RunCommand(Quote(fs::path(MYCO_BIN_DIR) / "nrbf-dump") + " " + Quote(entry.path()), status);
    ASSERT_EQ(status, 0);
    const auto json = nlohmann::json::parse(output);
    // The tool is expected to list the root first, which the id comparison below confirms.
    const auto& root = json.at("objects").at(0);
    EXPECT_EQ(root.at("id"), json.at("rootId"));
    EXPECT_FALSE(root.at("class").get<std::string>().empty());
  }
}

TEST(NrbfInterop, NrbfDumpFailsWithTheReadersErrorOnADamagedFile) {
  const fs::path damaged = fs::path(NRBF_PEER_DIR) / ("damaged-" + std::to_string(::getpid()) + ".dat");
  auto bytes = ReadBytes(kPeerDir / "files" / "player.typed.bin");
  // Half the file keeps a valid header, so the tool gets into the records before the bytes run
  // out.
  bytes.resize(bytes.size() / 2);
  WriteBytes(damaged, bytes);
  int status = 0;
  const std::string output =
      RunCommand(Quote(fs::path(MYCO_BIN_DIR) / "nrbf-dump") + " " + Quote(damaged) + " 2>&1", status);
  EXPECT_NE(status, 0);
  EXPECT_NE(output.find("truncated"), std::string::npos) << output;
  fs::remove(damaged);
}

}  // namespace
}  // namespace engine::nrbf
