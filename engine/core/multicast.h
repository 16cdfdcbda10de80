// A list of handlers called in the order they were added, the way gameplay events are raised.
#pragma once

#include <cstdint>
#include <functional>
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
    handlers_.push_back({id, std::move(handler)});
    return id;
  }

  void Remove(Id id) {
    for (auto& h : handlers_)
      if (h.id == id) h.fn = nullptr;
    if (invoking_ == 0) Compact();
  }

  void Invoke(Args... args) {
    ++invoking_;
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count; ++i)
      if (handlers_[i].fn) handlers_[i].fn(args...);
    if (--invoking_ == 0) Compact();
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
    std::function<void(Args...)> fn;
  };
  void Compact() {
    std::erase_if(handlers_, [](const Handler& h) { return !h.fn; });
  }
  std::vector<Handler> handlers_;
  Id nextId_ = 1;
  int invoking_ = 0;
};

}  // namespace engine
