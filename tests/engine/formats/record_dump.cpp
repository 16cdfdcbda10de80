// Mirrors Peer.Dump in peer/nrbf_peer.cs; keep the two in step.
#include "tests/engine/formats/record_dump.h"

#include <bit>
#include <cstdio>

namespace engine::nrbf::testing {
namespace {

// Turns a record into text with one field per line, for comparison with the peer's output.
// DumpRecord visits the variant with a Dumper, whose overloads append to one shared string in a
// fixed field order; the short helpers format single values, and nested records pass a path that
// prefixes their fields. Strings are escaped byte by byte, so a null prints as null while the text
// "null" keeps its quotes.
std::string Str(const OptionalString& s) {
  if (!s) return "null";
  std::string out = "\"";
  for (const char c : *s) {
    const auto b = static_cast<uint8_t>(c);
    if (b >= 0x20 && b < 0x7f && b != '"' && b != '\\') {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
    }
  }
  return out + "\"";
}
std::string F(float v) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "f:%08x", std::bit_cast<uint32_t>(v));
  return hex;
}
std::string D(DateTimeValue d) {
  return "t:" + std::to_string(d.Ticks()) + ":" + std::to_string(static_cast<int>(d.GetKind()));
}
std::string B(bool b) { return b ? "true" : "false"; }

void Vec(std::string& o, const std::string& path, const std::optional<Vector2Record>& v) {
  if (!v) {
    o += path + " null\n";
    return;
  }
  o += path + ".x " + F(v->x) + "\n";
  o += path + ".y " + F(v->y) + "\n";
}

void Options(std::string& o, const std::string& path, const std::optional<OptionsSaveRecord>& r) {
  if (!r) {
    o += path + " null\n";
    return;
  }
  // A nested record prints its path before the class name, as in ".options OptionsSaveData"; at
  // the top the path is empty and no leading space may appear.
  o += (path.empty() ? "" : path + " ") + "OptionsSaveData\n";
  o += path + ".EnableSound " + B(r->enableSound) + "\n";
  Vec(o, path + ".randomGenericErrorCountInterval", r->randomGenericErrorCountInterval);
  Vec(o, path + ".randomSpecificErrorCountInterval", r->randomSpecificErrorCountInterval);
  o += path + ".SaveFileName " + Str(r->saveFileName) + "\n";
}

struct Dumper {
  // Refers to the string owned by DumpRecord, so it must not outlive that call.
  std::string& o;
  void operator()(const PlayerSaveRecord& r) {
    o += "PlayerSaveData\n";
    o += ".PlayerName " + Str(r.playerName) + "\n";
    o += ".LastSaveDate " + D(r.lastSaveDate) + "\n";
    o += ".MaxLevelReached " + std::to_string(r.maxLevelReached) + "\n";
    o += ".CoinsCount " + std::to_string(r.coinsCount) + "\n";
    Options(o, ".options", r.options);
    o += ".HasAlreadyLaunchApp " + B(r.hasAlreadyLaunchApp) + "\n";
  }
  void operator()(const OptionsSaveRecord& r) { Options(o, "", r); }
  void operator()(const AnalyticsSaveRecord& r) {
    o += "AnalyticsSavedData\n";
    o += ".FirstAppLaunchDate " + D(r.firstAppLaunchDate) + "\n";
    o += ".HasAlreadyLaunchedOnce " + B(r.hasAlreadyLaunchedOnce) + "\n";
    if (!r.levels) {
      o += ".Levels null\n";
    } else {
      const auto& l = *r.levels;
      // A negative capacity is raised to 0 before the cast, which would otherwise make it huge.
      // The result is then at least the item count: 3 items with capacity 0 print capacity=3.
      const size_t capacity = std::max(l.items.size(), static_cast<size_t>(std::max(l.capacity, 0)));
      o += ".Levels count=" + std::to_string(l.items.size()) + " capacity=" + std::to_string(capacity) +
           " version=" + std::to_string(l.version) + "\n";
      for (size_t i = 0; i < l.items.size(); ++i)
        o += ".Levels[" + std::to_string(i) + "] " + std::to_string(l.items[i].index) + " " +
             std::to_string(l.items[i].status) + "\n";
    }
    o += ".SaveFileName " + Str(r.saveFileName) + "\n";
  }
  void operator()(const ExampleSaveRecord& r) {
    o += "ExampleSaveData\n";
    o += ".Name " + Str(r.name) + "\n";
    o += ".CreationDate " + D(r.creationDate) + "\n";
    o += ".SaveFileName " + Str(r.saveFileName) + "\n";
  }
};

}  // namespace

std::string DumpRecord(const SaveRecord& record) {
  std::string out;
  std::visit(Dumper{out}, record);
  return out;
}

}  // namespace engine::nrbf::testing
