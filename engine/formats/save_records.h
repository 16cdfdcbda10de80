// The game's record files as plain values: one struct per record class, members in stream order,
// and the calls that turn them into file bytes and back. Game code converts these to its own classes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/formats/nrbf.h"

namespace engine::nrbf {

/// The library record our files name. Files from other builds name others and still read.
inline constexpr std::string_view kGameLibraryName = "Myco, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Class names as the files hold them.
inline constexpr std::string_view kPlayerSaveDataClass = "PlayerSaveData";
inline constexpr std::string_view kOptionsSaveDataClass = "OptionsSaveData";
inline constexpr std::string_view kSerializableVector2Class = "SerializableVector2";
inline constexpr std::string_view kAnalyticsSavedDataClass = "AnalyticsSavedData";
inline constexpr std::string_view kLevelAnalyticsClass = "LevelAnalytics";
inline constexpr std::string_view kLevelStateClass = "LevelAnalytics+State";
inline constexpr std::string_view kExampleSaveDataClass = "ExampleSaveData";
/// The generic list of level entries is "<prefix><library name>]]".
inline constexpr std::string_view kLevelListClassPrefix = "System.Collections.Generic.List`1[[LevelAnalytics, ";
/// The inherited file-name member of every record kind that derives from the record base.
inline constexpr std::string_view kSaveFileNameMember = "SavedData+SaveFileName";

/// The full name under which the generic list of level entries is written, for a given library.
[[nodiscard]] std::string LevelListClassName(std::string_view libraryName);

using OptionalString = std::optional<std::string>;  ///< nullopt is the null reference

struct Vector2Record {
  float x = 0, y = 0;
  bool operator==(const Vector2Record&) const = default;
};

struct OptionsSaveRecord {
  bool enableSound = false;
  std::optional<Vector2Record> randomGenericErrorCountInterval;
  std::optional<Vector2Record> randomSpecificErrorCountInterval;
  OptionalString saveFileName;
  bool operator==(const OptionsSaveRecord&) const = default;
};

struct PlayerSaveRecord {
  OptionalString playerName;
  DateTimeValue lastSaveDate;
  int32_t maxLevelReached = 0;
  int32_t coinsCount = 0;
  std::optional<OptionsSaveRecord> options;
  bool hasAlreadyLaunchApp = false;
  bool operator==(const PlayerSaveRecord&) const = default;
};

struct LevelAnalyticsRecord {
  int32_t index = 0;
  int32_t status = 0;  ///< None 0, Started 1, Failed 2, Completed 3; other values are kept as read
  bool operator==(const LevelAnalyticsRecord&) const = default;
};

/// The generic list as it is stored: the elements, the length of its backing array and its change counter.
struct LevelListRecord {
  std::vector<LevelAnalyticsRecord> items;
  int32_t capacity = 0;  ///< written as max(capacity, items.size())
  int32_t version = 0;
  bool operator==(const LevelListRecord&) const = default;
};

struct AnalyticsSaveRecord {
  DateTimeValue firstAppLaunchDate;
  bool hasAlreadyLaunchedOnce = false;
  std::optional<LevelListRecord> levels;
  OptionalString saveFileName;
  bool operator==(const AnalyticsSaveRecord&) const = default;
};

struct ExampleSaveRecord {
  OptionalString name;
  DateTimeValue creationDate;
  OptionalString saveFileName;
  bool operator==(const ExampleSaveRecord&) const = default;
};

using SaveRecord = std::variant<PlayerSaveRecord, OptionsSaveRecord, AnalyticsSaveRecord, ExampleSaveRecord>;

/// Reads a record file: any of the forms a standard serialiser writes, but only the known classes
/// with their known members; anything else is an error, never a partly filled record.
[[nodiscard]] Result<SaveRecord> ReadSaveRecord(std::span<const uint8_t> bytes, const Limits& limits = {});
/// Maps an already parsed graph (its root) to a record.
[[nodiscard]] Result<SaveRecord> SaveRecordFromGraph(const Graph& graph);

/// Writes the record with full class and member type information, repeated classes by reference to
/// their first metadata, in the order a standard serialiser uses.
[[nodiscard]] std::vector<uint8_t> WriteSaveRecord(const SaveRecord& record,
                                                   std::string_view libraryName = kGameLibraryName);
void WriteSaveRecord(const SaveRecord& record, std::vector<uint8_t>& out,
                     std::string_view libraryName = kGameLibraryName);

}  // namespace engine::nrbf
