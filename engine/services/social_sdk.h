// The social SDK the game announces app activations to. The local SDK completes its initialisation
// at once (the completion runs inside Initialize) and records each call in memory and, as one JSON
// line, in its outbox file.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/event_outbox.h"

namespace engine {

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  [[nodiscard]] virtual bool IsInitialized() const = 0;
  /// `onComplete` runs once the SDK is ready (it may be empty).
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual void ActivateApp() = 0;
};

class LocalSocialSdk final : public SocialSdk {
 public:
  enum class Call : uint8_t { Initialize, ActivateApp };

  /// An empty outbox path records in memory only.
  explicit LocalSocialSdk(EventOutbox::Options outbox);

  [[nodiscard]] bool IsInitialized() const override;
  void Initialize(std::function<void()> onComplete) override;
  /// Recorded also before initialisation, as "activate" with "initialized": false.
  void ActivateApp() override;

  [[nodiscard]] std::vector<Call> Recorded() const;
  void Flush();

 private:
  void Record(Call call, bool initialized);

  mutable std::mutex lock_;
  bool initialized_ = false;
  std::vector<Call> recorded_;
  uint64_t sequence_ = 0;
  std::unique_ptr<EventOutbox> outbox_;
};

/// "social_outbox.jsonl" in the data root.
[[nodiscard]] EventOutbox::Options DefaultSocialOutbox();

}  // namespace engine
