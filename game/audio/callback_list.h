// A multicast list of handlers, called in the order they were added; handlers are removed by the id
// their Add returned, so a component can take back exactly what it added when it is disabled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace game {

/// - A call reaches the handlers present when it began: one added during the call waits for the
///   next call, one removed during the call is not called any more.
/// - Calling allocates nothing, so per-cell sounds can raise their lists freely.
template <class... Args>
class CallbackList {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = uint32_t;

  Id Add(Handler handler) {
    handlers_.push_back({nextId_, std::make_shared<Handler>(std::move(handler))});
    return nextId_++;
  }
  /// Unknown ids are ignored.
  void Remove(Id id) {
    for (Entry& e : handlers_)
      if (e.id == id) e.id = 0;
    Compact();
  }
  void Clear() {
    for (Entry& e : handlers_) e.id = 0;
    Compact();
  }
  [[nodiscard]] bool Empty() const { return Count() == 0; }
  [[nodiscard]] size_t Count() const {
    size_t n = 0;
    for (const Entry& e : handlers_) n += e.id != 0;
    return n;
  }

  void Invoke(Args... args) {
    // Lets the list tidy up even when a handler throws (the engine then ends the calling step).
    struct Depth {
      CallbackList& list;
      explicit Depth(CallbackList& l) : list(l) { ++list.depth_; }
      ~Depth() { --list.depth_; list.Compact(); }
    } depth(*this);
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count && i < handlers_.size(); ++i) {
      if (handlers_[i].id == 0) continue;
      // Held here, so a handler that changes the list cannot pull itself out from under the call.
      const std::shared_ptr<Handler> handler = handlers_[i].handler;
      (*handler)(args...);
    }
  }

  /// Empties the list, then calls what it held: handlers added during the call stay for the next one.
  void InvokeOnce(Args... args) {
    std::vector<Entry> taken;
    taken.swap(handlers_);
    for (const Entry& e : taken)
      if (e.id != 0) (*e.handler)(args...);
  }

 private:
  struct Entry {
    Id id;
    std::shared_ptr<Handler> handler;
  };
  void Compact() {
    if (depth_ == 0) std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
  }

  std::vector<Entry> handlers_;
  Id nextId_ = 1;
  int depth_ = 0;
};

}  // namespace game
