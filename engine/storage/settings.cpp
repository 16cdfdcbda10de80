// Settings in a small JSON file; see settings.h for the format.
#include "engine/storage/settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/storage/data_root.h"
#include "engine/storage/files.h"

namespace engine {
namespace {

// Holds typed values in a map behind one mutex and carries them to and from a JSON file. Load
// builds a separate map and moves it in only when the whole document passes its checks, so one bad
// entry refuses the file. Setters and deletes change memory alone; Save puts the result on disk.
// StoredSettings shares one instance. The limit here, 1,048,576 bytes, is handed to the read in
// Load.
constexpr size_t kMaxSettingsBytes = 1 << 20;

}  // namespace

Settings::Settings(std::string path) : path_(std::move(path)) {}

bool Settings::Load() {
  std::lock_guard guard(lock_);
  // Cleared ahead of the early returns, so values set but not saved are gone after a reload, even
  // when the file is missing or damaged.
  values_.clear();
  if (!FileExists(path_)) return true;
  std::string error;
  const auto bytes = ReadWholeFile(path_, kMaxSettingsBytes, &error);
  std::map<std::string, Stored> loaded;
  bool good = bytes.has_value();
  if (good) {
    // With exceptions off, bad JSON gives a discarded value, which is no object. That test must
    // come first below, because value() throws on anything else. A missing version reads as 0 and
    // is refused.
    const auto doc = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    good = doc.is_object() && doc.value("version", 0) == 1 && doc.contains("values") && doc["values"].is_object();
    if (good) {
      for (const auto& [key, entry] : doc["values"].items()) {
        if (!entry.is_object() || entry.size() != 1) {
          good = false;
          break;
        }
        if (entry.contains("string") && entry["string"].is_string()) {
          loaded[key] = entry["string"].get<std::string>();
        } else if (entry.contains("int") && entry["int"].is_number_integer()) {
          loaded[key] = entry["int"].get<int>();
        } else if (entry.contains("float") && entry["float"].is_number()) {
          // Whole numbers pass is_number, so {"float": 2} loads as 2.0f.
          loaded[key] = entry["float"].get<float>();
        } else {
          good = false;
          break;
        }
      }
    }
  }
  if (!good) {
    // Keep what was there for a person to look at; the next Save writes a fresh file.
    const std::string aside = path_ + ".damaged";
    Log::Error("settings file " + path_ + " is damaged, kept as " + aside + " and starting empty");
    if (bytes) (void)WriteFileAtomic(aside, std::span<const uint8_t>(*bytes));
    return false;
  }
  values_ = std::move(loaded);
  return true;
}

bool Settings::Save() {
  nlohmann::json values = nlohmann::json::object();
  {
    // Locked only while the values are copied into JSON, so getters and setters need not wait for
    // the disk.
    std::lock_guard guard(lock_);
    for (const auto& [key, value] : values_) {
      if (const auto* s = std::get_if<std::string>(&value)) values[key] = {{"string", *s}};
      if (const auto* i = std::get_if<int>(&value)) values[key] = {{"int", *i}};
      if (const auto* f = std::get_if<float>(&value)) values[key] = {{"float", *f}};
    }
  }
  const nlohmann::json doc = {{"version", 1}, {"values", std::move(values)}};
  // With the replace handler, text that is not valid UTF-8 gets replacement characters; the
  // default handler would throw.
  return WriteFileAtomic(path_, doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

bool Settings::HasKey(const std::string& key) const {
  std::lock_guard guard(lock_);
  return values_.contains(key);
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
  std::lock_guard guard(lock_);
  const auto it = values_.find(key);
  // get_if gives null for another type: after SetInt("a", 3), GetFloat("a", 0.5f) returns 0.5
  // although HasKey("a") is true.
  const auto* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

int Settings::GetInt(const std::string& key, int fallback) const {
  std::lock_guard guard(lock_);
  const auto it = values_.find(key);
  const auto* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

float Settings::GetFloat(const std::string& key, float fallback) const {
  std::lock_guard guard(lock_);
  const auto it = values_.find(key);
  const auto* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

void Settings::SetString(const std::string& key, std::string value) {
  std::lock_guard guard(lock_);
  values_[key] = std::move(value);
}

void Settings::SetInt(const std::string& key, int value) {
  std::lock_guard guard(lock_);
  values_[key] = value;
}

void Settings::SetFloat(const std::string& key, float value) {
  std::lock_guard guard(lock_);
  values_[key] = value;
}

void Settings::DeleteKey(const std::string& key) {
  std::lock_guard guard(lock_);
  values_.erase(key);
}

void Settings::DeleteAll() {
  std::lock_guard guard(lock_);
  values_.clear();
}

Settings& StoredSettings() {
  static Settings settings(DataPath("settings.json"));
  // The static flag makes Load run once, on the first call, and must follow the settings it loads.
  static const bool loaded = settings.Load() || true;  // a damaged file is logged by Load
  (void)loaded;
  return settings;
}

}  // namespace engine
