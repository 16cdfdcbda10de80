// Event lists: wired entries in order, then code handlers in the order added, robust to changes mid-call.
#include <gtest/gtest.h>

#include "tests/engine/data/data_fixture.h"

namespace engine::testing {
namespace {

// Wires a button's event list to counters on two other objects through a scene file, then fires
// the list and reads what happened from one shared call log. The log holds calls from both
// counters and from handlers added in code, so its order is the order of the whole invocation. The
// pointers taken in SetUp lead into live components, and a test that destroys one of the objects
// must not use its pointer afterwards.
class Events : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // The entry for B stands before those for A, so running them in object order instead of file
    // order would change the log.
    Write("scenes/Wired.json", R"({"type": "Scene", "objects": [
      {"name": "A", "components": [{"type": "Counter"}]},
      {"name": "B", "components": [{"type": "Counter"}]},
      {"name": "Button", "components": [{"type": "Kinds", "fields": {"onPoke": [
        {"target": "B", "call": "Counter.Hit"},
        {"target": "A", "call": "Counter.Add", "argument": 2},
        {"target": "A", "call": "Counter.Hit"},
        {"target": "A", "call": "Counter.Scale", "argument": 0.5},
        {"target": "A", "call": "Counter.Flag", "argument": true},
        {"target": "A", "call": "Counter.Label", "argument": "go"}]}}]}]})");
    ASSERT_EQ(LoadScene("Wired"), "");
    a = Get<Counter>("A");
    b = Get<Counter>("B");
    a->log = b->log = &calls;
    list = &Get<Kinds>("Button")->onPoke;
  }
  Counter* a = nullptr;
  Counter* b = nullptr;
  EventList* list = nullptr;
  std::vector<std::string> calls;
};

TEST_F(Events, EntriesRunInFileOrderThenHandlersInTheOrderAdded) {
  list->AddHandler([&] { calls.push_back("first handler"); });
  list->AddHandler([&] { calls.push_back("second handler"); });
  list->Invoke();
  // Five lines for eight calls: Scale, Flag and Label write no log line and are checked by their
  // values below.
  EXPECT_EQ(calls, (std::vector<std::string>{"hit B", "add 2", "hit A", "first handler", "second handler"}));
  EXPECT_EQ(a->scale, 0.5f);
  EXPECT_TRUE(a->flag);
  EXPECT_EQ(a->label, "go");
}

TEST_F(Events, AHandlerRemovedDuringInvokeIsNotCalledAndAnAddedOneWaits) {
  // The first handler captures this variable by reference, because the id it removes is known only
  // after the second handler is added.
  EventList::HandlerId second = 0;
  list->AddHandler([&] {
    calls.push_back("first");
    list->RemoveHandler(second);
    list->AddHandler([&] { calls.push_back("late"); });
  });
  second = list->AddHandler([&] { calls.push_back("second"); });
  list->Invoke();
  // "first" is the last line because the second handler was removed before its turn and the new
  // one was not yet due.
  EXPECT_EQ(calls.back(), "first");
  calls.clear();
  list->Invoke();
  EXPECT_EQ(calls.back(), "late");
  // The first call leaves "first" and one "late". The second call adds another "late", which makes
  // three; removing the same id again changes nothing.
  EXPECT_EQ(list->HandlerCount(), 3u);  // "first" added another "late" on this call too
}

TEST_F(Events, ADestroyedTargetIsSkippedWithAnErrorAndTheRestRun) {
  world.DestroyImmediate(&b->Owner());
  list->Invoke();
  // The entry for B comes first in the file and is skipped, so the log begins with the second
  // entry.
  EXPECT_EQ(calls.front(), "add 2");
  ASSERT_FALSE(logged.empty());
  EXPECT_EQ(logged.front(), "An event entry calls Counter.Hit on an object that no longer exists");
}

TEST_F(Events, EntriesAddedInCodeAreCheckedLikeFileEntries) {
  // A list that belongs to no component works the same way.
  EventList extra;
  std::string error;
  EventArgument five;
  five.intValue = 5;
  ASSERT_TRUE(extra.AddEntry(*a, "Add", five, error)) << error;
  // A refused entry is not kept: the final Invoke still gives a total of 5, from the one accepted
  // entry.
  EXPECT_FALSE(extra.AddEntry(*a, "Nope", {}, error));
  EXPECT_EQ(error, "Counter has no operation 'Nope'");
  Unlisted stray;
  EXPECT_FALSE(extra.AddEntry(stray, "Hit", {}, error));
  EXPECT_NE(error.find("Unlisted is not registered"), std::string::npos) << error;
  extra.Invoke();
  EXPECT_EQ(a->total, 5);
}

}  // namespace
}  // namespace engine::testing
