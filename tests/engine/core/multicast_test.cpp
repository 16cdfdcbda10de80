// Handler lists: call order, and handlers that change the list while it runs.
#include "engine/core/multicast.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// Covers a list of handlers invoked in the order they were added, each removable by the id that
// Add returned. The later tests look at what happens when a handler edits the list or throws
// during Invoke: the running pass must finish with the right handlers, and the list must stay
// usable afterwards.
TEST(Multicast, CallsInTheOrderAdded) {
  Multicast<int> event;
  std::vector<std::string> calls;
  event.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
  const auto b = event.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
  event.Add([&](int v) { calls.push_back("c" + std::to_string(v)); });
  event.Invoke(1);
  event.Remove(b);
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
}

TEST(Multicast, HandlersMayChangeTheListWhileItRuns) {
  Multicast<> event;
  std::vector<std::string> calls;
  // Captured by reference, as each handler needs an id that exists only after its Add has
  // returned.
  Multicast<>::Id self = 0, later = 0;
  self = event.Add([&] {
    calls.push_back("self");
    event.Remove(self);                 // its own function must survive the rest of this call
    for (int i = 0; i < 64; ++i) event.Add([&] { calls.push_back("new"); });  // the list grows
    calls.push_back("self still running");
  });
  later = event.Add([&] { calls.push_back("later"); event.Remove(later); });
  event.Invoke();
  // Handlers added during a pass wait for the next one, so no new appears here.
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "self still running", "later"}));
  calls.clear();
  event.Invoke();
  // Self and later removed themselves in the first pass, leaving just the 64 additions.
  EXPECT_EQ(calls.size(), 64u);
}

TEST(Multicast, ATidyListAfterAThrowingHandler) {
  Multicast<> event;
  int calls = 0;
  const auto bad = event.Add([] { throw std::runtime_error("bad"); });
  event.Add([&] { ++calls; });
  // The exception reaches the caller and ends the pass before the counting handler runs, so the
  // total is 1 and not 2 below.
  EXPECT_THROW(event.Invoke(), std::runtime_error);
  event.Remove(bad);
  event.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(event.Empty());
}

}  // namespace
}  // namespace engine
