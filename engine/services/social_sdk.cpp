// The local social SDK.
#include "engine/services/social_sdk.h"

#include "engine/storage/data_root.h"

namespace engine {

// Records SDK calls in memory and, when given a path, as lines in an outbox. Initialize and
// ActivateApp both go through Record, which numbers the call under lock_ and posts its line after
// releasing it. The initialised state is passed to Record as an argument and goes only into the
// line, not into recorded_.
LocalSocialSdk::LocalSocialSdk(EventOutbox::Options outbox) {
  if (!outbox.path.empty()) outbox_ = std::make_unique<EventOutbox>(std::move(outbox));
}

bool LocalSocialSdk::IsInitialized() const {
  std::lock_guard guard(lock_);
  return initialized_;
}

void LocalSocialSdk::Initialize(std::function<void()> onComplete) {
  {
    std::lock_guard guard(lock_);
    initialized_ = true;
  }
  Record(Call::Initialize, true);
  if (onComplete) onComplete();  // outside the lock: the completion usually calls ActivateApp
}

// IsInitialized releases lock_ before Record takes it. Called from the completion on a fresh
// object, this records true with sequence 2, after the initialize line's 1.
void LocalSocialSdk::ActivateApp() { Record(Call::ActivateApp, IsInitialized()); }

std::vector<LocalSocialSdk::Call> LocalSocialSdk::Recorded() const {
  std::lock_guard guard(lock_);
  return recorded_;
}

void LocalSocialSdk::Flush() {
  if (outbox_) outbox_->Flush();
}

void LocalSocialSdk::Record(Call call, bool initialized) {
  uint64_t sequence = 0;
  {
    std::lock_guard guard(lock_);
    sequence = ++sequence_;
    if (recorded_.size() == 4096) recorded_.erase(recorded_.begin());
    recorded_.push_back(call);
  }
  if (!outbox_) return;
  const char* name = call == Call::Initialize ? "initialize" : "activate";
  // Built without escaping, which works because name is one of two fixed words.
  outbox_->Post("{\"seq\":" + std::to_string(sequence) + ",\"event\":\"" + name +
                "\",\"initialized\":" + (initialized ? "true" : "false") + "}");
}

EventOutbox::Options DefaultSocialOutbox() { return {DataPath("social_outbox.jsonl")}; }

}  // namespace engine
