// The analytics service client the game reports to: initialise, design events (with or without a
// value) and level progression. The local client records every call and appends it as one JSON line
// to a bounded outbox file in the data root (see event_outbox.h); it never blocks the frame.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/event_outbox.h"

namespace engine {

enum class ProgressionStatus : uint8_t { Start, Complete, Fail };

class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;
  virtual void Initialize() = 0;
  virtual void DesignEvent(std::string_view name) = 0;
  virtual void DesignEvent(std::string_view name, float value) = 0;
  virtual void ProgressionEvent(ProgressionStatus status, std::string_view levelName) = 0;
};

struct AnalyticsEvent {
  enum class Kind : uint8_t { Initialize, Design, Progression };
  Kind kind = Kind::Design;
  std::string name;  ///< event name, or the level name of a progression
  bool hasValue = false;
  float value = 0;
  ProgressionStatus status = ProgressionStatus::Start;
  bool operator==(const AnalyticsEvent&) const = default;
};

/// One outbox line, e.g. {"seq":3,"event":"design","name":"Retry_Level_0001","value":3.0}.
[[nodiscard]] std::string AnalyticsEventJson(const AnalyticsEvent& event, uint64_t sequence);

class LocalAnalytics final : public AnalyticsClient {
 public:
  /// An empty outbox path records in memory only.
  explicit LocalAnalytics(EventOutbox::Options outbox);

  void Initialize() override;
  void DesignEvent(std::string_view name) override;
  void DesignEvent(std::string_view name, float value) override;
  void ProgressionEvent(ProgressionStatus status, std::string_view levelName) override;

  [[nodiscard]] bool IsInitialized() const;
  /// The most recent events (up to kMemoryLimit), oldest first.
  [[nodiscard]] std::vector<AnalyticsEvent> Recorded() const;
  /// Waits until the outbox file holds every event so far.
  void Flush();
  [[nodiscard]] EventOutbox* Outbox() { return outbox_.get(); }

  static constexpr size_t kMemoryLimit = 4096;

 private:
  void Record(AnalyticsEvent event);

  mutable std::mutex lock_;
  std::vector<AnalyticsEvent> recorded_;
  uint64_t sequence_ = 0;
  bool initialized_ = false;
  std::unique_ptr<EventOutbox> outbox_;
};

/// The outbox options of the game's client: "analytics_outbox.jsonl" in the data root.
[[nodiscard]] EventOutbox::Options DefaultAnalyticsOutbox();

}  // namespace engine
