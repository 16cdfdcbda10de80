// Stored settings: a few named strings, ints and floats kept between runs (the console's developer
// mode, for one). Kept in memory; Save writes them to the settings file atomically.
//
// File format (JSON, UTF-8), one object per key with its type, so a value reads back as it was set:
//   {"version": 1, "values": {"ConsoleDevMode": {"int": 1}, "Name": {"string": "Ann"}, "Gain": {"float": 0.5}}}
// A getter of another type than the stored one returns its fallback, as an unset key does.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace engine {

class Settings {
 public:
  /// Settings kept in `path`. Nothing is read until Load.
  explicit Settings(std::string path);

  /// Reads the file. A missing file is an empty set (true). A damaged one is kept aside as
  /// "<file>.damaged", logged, and the set starts empty (false).
  bool Load();
  /// Writes every value with an atomic replace. False (and logged) when the write fails.
  bool Save();

  [[nodiscard]] bool HasKey(const std::string& key) const;
  [[nodiscard]] std::string GetString(const std::string& key, const std::string& fallback = "") const;
  [[nodiscard]] int GetInt(const std::string& key, int fallback = 0) const;
  [[nodiscard]] float GetFloat(const std::string& key, float fallback = 0.0f) const;
  void SetString(const std::string& key, std::string value);
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  [[nodiscard]] const std::string& Path() const { return path_; }

 private:
  using Stored = std::variant<std::string, int, float>;
  std::string path_;
  mutable std::mutex lock_;
  std::map<std::string, Stored> values_;
};

/// The game's settings, in "settings.json" in the data root, loaded on first use.
[[nodiscard]] Settings& StoredSettings();

}  // namespace engine
