// Invoking wired calls and code handlers in order, robust to handlers that change the list.
#include "engine/data/event_list.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

// Runs the wired entries, then the code handlers, over two vectors that the called code may change
// meanwhile. invoking_ counts the Invoke calls in progress, nested ones included: while it is
// above 0 RemoveHandler only empties a slot, so indexes stay put, and the Invoke that brings it
// back to 0 drops the emptied slots. AddEntry looks up the type and operation up front, which
// leaves Invoke only a cast and a call.
void EventList::Invoke() {
  ++invoking_;
  // Index loops: a call may add entries or handlers; those wait for the next Invoke.
  const size_t entryCount = entries_.size();
  for (size_t i = 0; i < entryCount && i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    Object* target = e.target.Get();
    // A destroyed target reads as null from its handle, so self stays null and Cast is not
    // reached.
    void* self = target && e.targetType ? e.targetType->Cast(target) : nullptr;
    if (!self || !e.operation) {
      Log::Error("An event entry calls " + (e.targetType ? e.targetType->Name() : std::string("?")) + "." +
                 (e.operation ? e.operation->name : std::string("?")) + " on an object that no longer exists");
      continue;
    }
    const EventArgument argument = e.argument;  // the call may edit the list it came from
    e.operation->invoke(self, argument);
  }
  const size_t handlerCount = handlers_.size();
  for (size_t i = 0; i < handlerCount && i < handlers_.size(); ++i) {
    if (!handlers_[i].fn) continue;
    auto fn = handlers_[i].fn;  // a copy: the handler may remove itself
    fn();
  }
  if (--invoking_ == 0) std::erase_if(handlers_, [](const Handler& h) { return !h.fn; });
}

EventList::HandlerId EventList::AddHandler(std::function<void()> handler) {
  const HandlerId id = nextId_++;
  handlers_.push_back({id, std::move(handler)});
  return id;
}

void EventList::RemoveHandler(HandlerId id) {
  auto it = std::find_if(handlers_.begin(), handlers_.end(), [&](const Handler& h) { return h.id == id; });
  if (it == handlers_.end()) return;
  // Erasing during a run would shift the rest: if A of A, B, C removed itself at index 0, B would
  // move to 0 and the loop would go on to C at 1.
  if (invoking_ > 0)
    it->fn = nullptr;
  else
    handlers_.erase(it);
}

size_t EventList::HandlerCount() const {
  return static_cast<size_t>(std::count_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return bool(h.fn); }));
}

bool EventList::AddEntry(Object& target, std::string_view operationName, EventArgument argument, std::string& error) {
  const TypeInfo* type = FindTypeOf(target);
  if (!type) {
    error = TypeNameOf(target) + " is not registered for reflection";
    return false;
  }
  const OperationInfo* op = type->FindOperation(operationName);
  if (!op) {
    error = type->Name() + " has no operation '" + std::string(operationName) + "'";
    return false;
  }
  // A null reference passes for an operation that takes one; acceptsRef is asked only about an
  // actual object.
  if (op->argument && op->argument->kind == ValueKind::Reference && argument.object &&
      !op->argument->acceptsRef(argument.object.Get())) {
    error = type->Name() + "." + op->name + " takes a " + TypeNameOf(*op->argument->refClass) + ", not a " +
            TypeNameOf(*argument.object.Get());
    return false;
  }
  entries_.push_back({Handle<Object>(&target), type, op, std::move(argument)});
  return true;
}

}  // namespace engine
