// A list of handlers called in the order they were added, the way gameplay events are raised.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// - Add returns an id for Remove; subscribers add when enabled and remove when disabled.
/// - A handler may add or remove handlers while the list runs: a removed one is not called any more
///   in that run, an added one is called from the next Invoke on.
/// - Invoking an empty list does nothing.
template <class... Args>
class Multicast {
 public:
  using Id = uint32_t;

  Id Add(std::function<void(Args...)> handler) {
    const Id id = nextId_++;
    handlers_.push_back({id, std::make_shared<std::function<void(Args...)>>(std::move(handler))});
    return id;
  }

  void Remove(Id id) {
    for (auto& h : handlers_)
      if (h.id == id) h.fn = nullptr;
    if (invoking_ == 0) Compact();
  }

  void Invoke(Args... args) {
    // The running handler is held by its own reference, so it survives removing itself and the list
    // growing under it; the guard tidies up even when a handler throws.
    struct Guard {
      Multicast& m;
      ~Guard() { if (--m.invoking_ == 0) m.Compact(); }
    } guard{*this};
    ++invoking_;
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count; ++i) {
      if (i >= handlers_.size() || !handlers_[i].fn) continue;
      const std::shared_ptr<std::function<void(Args...)>> fn = handlers_[i].fn;
      (*fn)(args...);
    }
  }

  [[nodiscard]] bool Empty() const {
    for (const auto& h : handlers_)
      if (h.fn) return false;
    return true;
  }
  void Clear() {
    for (auto& h : handlers_) h.fn = nullptr;
    if (invoking_ == 0) handlers_.clear();
  }


 private:
  struct Handler {
    Id id;
    std::shared_ptr<std::function<void(Args...)>> fn;  // null once removed
  };
  void Compact() {
    std::erase_if(handlers_, [](const Handler& h) { return !h.fn; });
  }
  std::vector<Handler> handlers_;
  Id nextId_ = 1;
  int invoking_ = 0;
};

}  // namespace engine
