// The local analytics client: memory for tests, the outbox for people.
#include "engine/services/analytics.h"

#include <nlohmann/json.hpp>

#include "engine/storage/data_root.h"

namespace engine {

// Turns each reported call into an AnalyticsEvent that is kept in memory and, when an outbox
// exists, queued as a JSON line. The event methods hand their event to Record, which numbers it
// under lock_ and then serialises it with AnalyticsEventJson. Nothing on that path checks
// initialized_, so events reported before Initialize are recorded too.
std::string AnalyticsEventJson(const AnalyticsEvent& event, uint64_t sequence) {
  nlohmann::ordered_json j = {{"seq", sequence}};
  switch (event.kind) {
    case AnalyticsEvent::Kind::Initialize: j["event"] = "initialize"; break;
    case AnalyticsEvent::Kind::Design:
      j["event"] = "design";
      j["name"] = event.name;
      if (event.hasValue) j["value"] = event.value;
      break;
    case AnalyticsEvent::Kind::Progression: {
      static constexpr const char* kStatus[] = {"start", "complete", "fail"};
      j["event"] = "progression";
      // Indexed by the enum's value, so kStatus must keep the order of ProgressionStatus: Complete
      // is 1 and gives "complete".
      j["status"] = kStatus[static_cast<int>(event.status)];
      j["level"] = event.name;
      break;
    }
  }
  // Indent -1 keeps the event on one line, and the replace handler swaps invalid UTF-8 in a name
  // for U+FFFD where the default would throw.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

LocalAnalytics::LocalAnalytics(EventOutbox::Options outbox) {
  if (!outbox.path.empty()) outbox_ = std::make_unique<EventOutbox>(std::move(outbox));
}

void LocalAnalytics::Initialize() {
  {
    // Scoped so that lock_ is free again before Record takes it; std::mutex is not recursive.
    std::lock_guard guard(lock_);
    initialized_ = true;
  }
  Record({AnalyticsEvent::Kind::Initialize, {}, false, 0, {}});
}

void LocalAnalytics::DesignEvent(std::string_view name) {
  Record({AnalyticsEvent::Kind::Design, std::string(name), false, 0, {}});
}

void LocalAnalytics::DesignEvent(std::string_view name, float value) {
  Record({AnalyticsEvent::Kind::Design, std::string(name), true, value, {}});
}

void LocalAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view levelName) {
  Record({AnalyticsEvent::Kind::Progression, std::string(levelName), false, 0, status});
}

bool LocalAnalytics::IsInitialized() const {
  std::lock_guard guard(lock_);
  return initialized_;
}

std::vector<AnalyticsEvent> LocalAnalytics::Recorded() const {
  std::lock_guard guard(lock_);
  return recorded_;
}

void LocalAnalytics::Flush() {
  if (outbox_) outbox_->Flush();
}

void LocalAnalytics::Record(AnalyticsEvent event) {
  uint64_t sequence = 0;
  {
    std::lock_guard guard(lock_);
    sequence = ++sequence_;
    if (recorded_.size() == kMemoryLimit) recorded_.erase(recorded_.begin());
    recorded_.push_back(event);
  }
  // A full queue drops the line while the event stays in recorded_, which leaves a gap in the
  // file's seq numbers.
  if (outbox_) outbox_->Post(AnalyticsEventJson(event, sequence));
}

EventOutbox::Options DefaultAnalyticsOutbox() { return {DataPath("analytics_outbox.jsonl")}; }

}  // namespace engine
