// The typed save records: what we write reads back whole, from any library name, and a file whose
// classes or members are not the known ones is refused with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/formats/save_records.h"
#include "tests/engine/formats/record_dump.h"

namespace engine::nrbf {
namespace {

using testing::DumpRecord;

// Writes records with WriteSaveRecord and reads them back with ReadSaveRecord, first untouched and
// then with a few bytes changed by Patched. Samples supplies the round-trip cases, and later tests
// pick from it by index, so its order matters: 0 is a full player, 3 an analytics record with
// levels, 5 an example. Untouched files must compare equal to their record, while changed ones
// must fail with a particular error code or give a known different value.
std::vector<SaveRecord> Samples() {
  const auto local = DateTimeValue::Make(637507105250000000, DateTimeValue::Kind::Local);
  return {
      PlayerSaveRecord{"JohnDoe", local, 3, 250, OptionsSaveRecord{}, true},
      PlayerSaveRecord{},
      OptionsSaveRecord{true, Vector2Record{4, 7}, Vector2Record{1, 3}, "OptionsSettings"},
      AnalyticsSaveRecord{local, true, LevelListRecord{{{0, 3}, {1, 1}}, 4, 6}, "AppAnalyticsPersistentData"},
      AnalyticsSaveRecord{local, false, std::nullopt, std::nullopt},
      ExampleSaveRecord{"Ann", local, "Ann"},
  };
}

TEST(SaveRecords, WhatWeWriteReadsBackWholeWhateverTheLibraryName) {
  // The second name differs in both name and version, so a reader that insisted on the game's own
  // library would fail here.
  for (const std::string_view library : {kGameLibraryName, std::string_view("Myco.Next, Version=2.3.0.0")}) {
    for (const SaveRecord& record : Samples()) {
      const auto read = ReadSaveRecord(WriteSaveRecord(record, library));
      ASSERT_TRUE(read) << read.error().Message();
      EXPECT_EQ(read.value(), record) << DumpRecord(record);
    }
  }
}

TEST(SaveRecords, TheWriterNamesTheInheritedMemberAfterTheRecordsOwn) {
  const auto bytes = WriteSaveRecord(OptionsSaveRecord{});
  const std::string text(bytes.begin(), bytes.end());
  // Searches the raw bytes, because the order of member names is invisible once the record has
  // been read back by name.
  const size_t own = text.find("randomSpecificErrorCountInterval");
  const size_t inherited = text.find("SavedData+SaveFileName");
  ASSERT_NE(inherited, std::string::npos);
  EXPECT_LT(own, inherited);
}

TEST(SaveRecords, TheListKeepsItsCapacityAndVersion) {
  // One item in a capacity of 300 shows that the capacity is stored in the file and not worked out
  // from the items.
  const AnalyticsSaveRecord record{{}, true, LevelListRecord{{{5, 2}}, 300, 17}, "x"};
  const auto read = ReadSaveRecord(WriteSaveRecord(record));
  ASSERT_TRUE(read);
  const auto& levels = std::get<AnalyticsSaveRecord>(read.value()).levels;
  ASSERT_TRUE(levels);
  EXPECT_EQ(levels->capacity, 300);
  EXPECT_EQ(levels->version, 17);
}

// Our own file with a few bytes changed, so a case shows exactly the fault it is about.
std::vector<uint8_t> Patched(const SaveRecord& record, const std::vector<uint8_t>& from, const std::vector<uint8_t>& to,
                             bool last = false) {
  auto bytes = WriteSaveRecord(record);
  // The last match matters when a class name occurs twice, first as a member's declared type and
  // later as the class of the object itself; the later one is what such a case wants changed.
  auto at = last ? std::find_end(bytes.begin(), bytes.end(), from.begin(), from.end())
                 : std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
  EXPECT_NE(at, bytes.end());
  // Overwrites in place, so `to` must be as long as `from`: the length prefixes and everything
  // after the patch then stay valid. If the pattern is absent, the test fails and the bytes are
  // returned unchanged.
  if (at != bytes.end()) std::copy(to.begin(), to.end(), at);
  return bytes;
}
std::vector<uint8_t> B(std::string_view s) { return {s.begin(), s.end()}; }

TEST(SaveRecords, FilesOutsideTheKnownLayoutsAreRefused) {
  const PlayerSaveRecord player{"Ann", {}, 1, 2, OptionsSaveRecord{false, Vector2Record{}, std::nullopt, {}}, false};
  // Two entries in a capacity of 3 leave one null slot. A count patched from 2 to 3 therefore
  // takes in the null, and one patched to 4 runs past the array.
  const AnalyticsSaveRecord analytics{{}, true, LevelListRecord{{{0, 1}, {1, 2}}, 3, 2}, "x"};
  // The byte patterns below include object ids such as 4 and 5, so they depend on the order in
  // which the writer numbers objects; a change there means updating them.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    ErrorCode code;
  } cases[] = {
      {"another root class", Patched(player, B("PlayerSaveData"), B("PlayerSaveDatX")), ErrorCode::UnknownClass},
      {"a renamed member", Patched(player, B("CoinsCount"), B("CoinsCounX")), ErrorCode::MemberMismatch},
      {"a member of another type", Patched(player, {0x0D, 0x08, 0x08}, {0x0D, 0x08, 0x0B}),
       ErrorCode::MemberMismatch},
      {"a vector of another class", Patched(player, B("SerializableVector2"), B("SerializableVectorX"), true),
       ErrorCode::WrongValue},
      // options -> the root itself: a cycle the typed layer must not follow.
      {"options pointing at the root", Patched(player, {0x09, 0x04, 0, 0, 0}, {0x09, 0x01, 0, 0, 0}),
       ErrorCode::WrongValue},
      // _size 3 over two entries and a null slot.
      {"a null entry inside the count", Patched(analytics, {0x09, 0x05, 0, 0, 0, 0x02}, {0x09, 0x05, 0, 0, 0, 0x03}),
       ErrorCode::WrongValue},
      {"a count beyond the array", Patched(analytics, {0x09, 0x05, 0, 0, 0, 0x02}, {0x09, 0x05, 0, 0, 0, 0x04}),
       ErrorCode::WrongValue},
      {"a state of another class", Patched(analytics, B("LevelAnalytics+State"), B("LevelAnalytics+Stat_"), true),
       ErrorCode::WrongValue},
  };
  for (const Case& c : cases) {
    const auto read = ReadSaveRecord(c.bytes);
    ASSERT_FALSE(read) << c.name;
    EXPECT_EQ(read.error().code, c.code) << c.name << ": " << read.error().Message();
  }
}

TEST(SaveRecords, MembersInAnotherOrderAreMatchedByName) {
  const OptionsSaveRecord options{true, Vector2Record{4, 7}, std::nullopt, "o"};
  // The two names swap while the values stay where they are, so 4 is now stored under y and 7
  // under x, which gives {7, 4}.
  const auto read = ReadSaveRecord(Patched(options, {0x01, 'x', 0x01, 'y'}, {0x01, 'y', 0x01, 'x'}));
  ASSERT_TRUE(read) << read.error().Message();
  EXPECT_EQ(std::get<OptionsSaveRecord>(read.value()).randomGenericErrorCountInterval, (Vector2Record{7, 4}));
}

TEST(SaveRecords, ALoadCarriesNothingOverFromTheLoadBefore) {
  // Loads reuse their buffers: a big file (whose buffers are let go), a damaged one and files with
  // repaired text in between must not leak into the next record.
  AnalyticsSaveRecord big{{}, true, LevelListRecord{{}, 20000, 9}, "big"};
  for (int32_t i = 0; i < 20000; ++i) big.levels->items.push_back({i, i % 4});
  // The 0xFF byte is not valid UTF-8 and comes back as U+FFFD, so this load expects a record that
  // differs from the one written.
  PlayerSaveRecord bad{"Ann\xff", {}, 1, 2, std::nullopt, true};
  auto damaged = WriteSaveRecord(Samples()[3]);
  damaged.resize(damaged.size() / 2);
  // Pairs the bytes with the record they must give; nullopt means the load has to fail.
  const std::vector<std::pair<std::vector<uint8_t>, std::optional<SaveRecord>>> loads = {
      {WriteSaveRecord(Samples()[3]), Samples()[3]},
      {WriteSaveRecord(big), big},
      {WriteSaveRecord(Samples()[0]), Samples()[0]},
      {damaged, std::nullopt},
      {WriteSaveRecord(bad), PlayerSaveRecord{"Ann\xef\xbf\xbd", {}, 1, 2, std::nullopt, true}},
      {WriteSaveRecord(Samples()[5]), Samples()[5]},
  };
  // The second round makes the first file follow the last one, so that change of buffers is
  // covered as well.
  for (int round = 0; round < 2; ++round) {
    for (const auto& [bytes, expected] : loads) {
      const auto read = ReadSaveRecord(bytes);
      ASSERT_EQ(read.ok(), expected.has_value());
      if (expected) {
        EXPECT_EQ(read.value(), *expected) << DumpRecord(*expected);
      }
    }
  }
}

TEST(SaveRecords, AParseErrorComesThroughTheTypedLayer) {
  auto bytes = WriteSaveRecord(Samples()[0]);
  // Dropping one byte removes the end marker alone. The records before it are complete, yet the
  // typed reader must pass on the parse error and return no record.
  bytes.pop_back();
  const auto read = ReadSaveRecord(bytes);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().code, ErrorCode::Truncated);
}

}  // namespace
}  // namespace engine::nrbf
