// Game events: newest listener first, listeners that leave mid-raise, and the designer's wiring.
#include <gtest/gtest.h>

#include "game/foundation/foundation_types.h"
#include "game/foundation/game_event.h"
#include "game/foundation/game_event_listener.h"
#include "game/foundation/variables.h"
#include "tests/engine/data/data_fixture.h"

namespace game {
namespace {

// Checks who answers a raised event and in which order, using one event asset that SetUp writes
// and loads after the types are registered. The cases attach listeners through Listen or from
// scene JSON, raise the event, and compare the names gathered in answers or the length of the
// event's own list. Registration follows the enabled state of a listener, so enabling, disabling
// and activating are what move it in and out of that list. Names pile up across raises, so a case
// clears answers before it looks at a second raise.
class GameEvents : public engine::testing::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    RegisterFoundationTypes();
    Write("events/LevelWon.json", R"({"type": "GameEvent"})");
    std::string error;
    event = engine::LoadAsset<GameEvent>("events/LevelWon.json", error);
    ASSERT_NE(event, nullptr) << error;
  }

  // A listener on its own object, answering by noting its name.
  GameEventListener* Listen(const std::string& name) {
    engine::SceneObject* o = world.CreateObject(name);
    // The object stays inactive until the event is set, because the listener registers when it
    // becomes enabled; with gameEvent still null at that moment it would join no list.
    o->SetActive(false);
    auto* l = o->AddComponent<GameEventListener>();
    l->gameEvent = event;
    l->response.AddHandler([this, name] { answers.push_back(name); });
    o->SetActive(true);
    return l;
  }

  GameEvent* event = nullptr;
  std::vector<std::string> answers;
};

TEST_F(GameEvents, TheNewestListenerAnswersFirst) {
  Listen("A");
  Listen("B");
  event->Raise();
  EXPECT_EQ(answers, (std::vector<std::string>{"B", "A"}));
}

TEST_F(GameEvents, AListenerThatDisablesItselfIsCalledOnceAndTheOlderOnesStillAnswer) {
  Listen("A");
  GameEventListener* b = Listen("B");
  // This handler runs after the one that notes the name, so B still appears in the first raise.
  // Its removal from the middle of A, B, C moves C down one place, yet C must not be called again
  // and A must not be skipped.
  b->response.AddHandler([b] { b->SetEnabled(false); });
  Listen("C");
  event->Raise();
  EXPECT_EQ(answers, (std::vector<std::string>{"C", "B", "A"}));
  answers.clear();
  event->Raise();
  EXPECT_EQ(answers, (std::vector<std::string>{"C", "A"}));
}

TEST_F(GameEvents, AListenerAddedDuringARaiseWaitsForTheNext) {
  GameEventListener* a = Listen("A");
  a->response.AddHandler([this] {
    // The size is 1 just after A has answered the first raise. In the second raise Late answers
    // before A, the size is then 2, and no further listener is created.
    if (answers.size() == 1) Listen("Late");
  });
  event->Raise();
  EXPECT_EQ(answers, (std::vector<std::string>{"A"}));
  answers.clear();
  event->Raise();
  EXPECT_EQ(answers, (std::vector<std::string>{"Late", "A"}));
}

TEST_F(GameEvents, RegistrationFollowsEnablingAndDuplicatesCountTwice) {
  GameEventListener* a = Listen("A");
  a->SetEnabled(false);
  a->SetEnabled(true);
  a->Owner().SetActive(false);
  a->Owner().SetActive(true);
  EXPECT_EQ(event->listeners.size(), 1u);
  event->RegisterListener(a);
  event->Raise();
  EXPECT_EQ(answers, (std::vector<std::string>{"A", "A"}));
  // The list holds A twice here, once from enabling and once from the manual call, and one call
  // takes out one entry.
  event->UnregisterListener(a);
  event->UnregisterListener(a);
  event->UnregisterListener(a);  // absent: nothing happens
  EXPECT_TRUE(event->listeners.empty());
}

TEST_F(GameEvents, AListenerWithoutAnEventDoesNothing) {
  engine::SceneObject* o = world.CreateObject("Loose");
  auto* l = o->AddComponent<GameEventListener>();
  l->SetEnabled(false);
  l->SetEnabled(true);
  EXPECT_TRUE(event->listeners.empty());
}

TEST_F(GameEvents, WiredInFilesAButtonRaisesAndTheListenerResponds) {
  Write("values/Won.json", R"({"type": "BoolVariable"})");
  Write("scenes/Win.json", R"({"type": "Scene", "objects": [
    {"name": "EndTube", "components": [{"type": "Kinds", "fields": {
      "onPoke": [{"asset": "events/LevelWon.json", "call": "GameEvent.Raise"}]}}]},
    {"name": "Level", "components": [{"type": "GameEventListener", "fields": {
      "gameEvent": "events/LevelWon.json",
      "response": [{"asset": "values/Won.json", "call": "BoolVariable.Toggle"},
                   {"target": "EndTube", "call": "SceneObject.SetActive", "argument": false}]}}]}]})");
  ASSERT_EQ(LoadScene("Win"), "");
  // SetUp already loaded this asset, and the scene's path leads to the same object, so the test's
  // pointer sees the listener from the scene file.
  EXPECT_EQ(event->listeners.size(), 1u);
  // One poke runs the whole chain before it returns: the event is raised, Won goes from false to
  // true, and EndTube is switched off while its own onPoke is still being invoked.
  Get<engine::testing::Kinds>("EndTube")->onPoke.Invoke();
  std::string error;
  EXPECT_TRUE(engine::LoadAsset<BoolVariable>("values/Won.json", error)->Value);
  // EndTube was deactivated, not destroyed; the check relies on the lookup by name passing over
  // inactive objects.
  EXPECT_FALSE(world.FindObject("EndTube"));
}

}  // namespace
}  // namespace game
