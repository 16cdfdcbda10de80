// Event lists: calls a designer wires in a file (target, operation, one constant), plus handlers that
// code adds, invoked together in order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/reflection.h"

namespace engine {

/// - Invoke() runs the designer's entries in file order, then the code handlers in the order added.
/// - A handler may add or remove handlers while the list runs: a removed one is not called any more,
///   an added one is called from the next Invoke() on.
/// - An entry whose target has been destroyed is skipped with an error in the log; the others still run.
class EventList {
 public:
  struct Entry {
    Handle<Object> target;
    const TypeInfo* targetType = nullptr;  // the registered class the operation was found on
    const OperationInfo* operation = nullptr;
    EventArgument argument;
  };

  void Invoke();

  using HandlerId = uint32_t;
  HandlerId AddHandler(std::function<void()> handler);
  void RemoveHandler(HandlerId id);

  /// Adds a wired call in code, as a file would: false (and nothing added) when `target` has no such
  /// operation or the argument does not fit it; then `error` says why.
  bool AddEntry(Object& target, std::string_view operationName, EventArgument argument, std::string& error);

  [[nodiscard]] const std::vector<Entry>& Entries() const { return entries_; }
  std::vector<Entry>& MutableEntries() { return entries_; }
  [[nodiscard]] size_t HandlerCount() const;
  [[nodiscard]] bool Empty() const { return entries_.empty() && HandlerCount() == 0; }

 private:
  struct Handler {
    HandlerId id;
    std::function<void()> fn;  // empty once removed during an Invoke
  };
  std::vector<Entry> entries_;
  std::vector<Handler> handlers_;
  HandlerId nextId_ = 1;
  int invoking_ = 0;
};

}  // namespace engine
