// Pointer routing through canvases and groups, the input block, drags, toggles and typing.
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

using Events = UiTest;

TEST_F(Events, ClickReachesTheTopmostButtonThroughOrderAndGroups) {
  MakeEventSystem();
  std::string clicks;
  Canvas* low = MakeCanvas("Low", 0);
  Canvas* high = MakeCanvas("High", 5);
  MakeButton(&low->Owner(), "low", {100, 100, 200, 200}, &clicks);
  Button* top = MakeButton(&high->Owner(), "high", {150, 150, 200, 200}, &clicks);
  MakeButton(&high->Owner(), "sibling", {150, 150, 50, 50}, &clicks);  // later sibling: on top of "high"

  Tap({160, 160});
  Tap({250, 250});
  Tap({120, 120});  // only the low canvas is there
  EXPECT_EQ(clicks, "sibling;high;low;");

  // Sorting order decides, not creation order.
  clicks.clear();
  high->sortingOrder = -1;
  Tap({250, 250});
  EXPECT_EQ(clicks, "low;");

  // A group that does not block lets the pointer through; one that is not interactable stops it dead.
  high->sortingOrder = 5;
  clicks.clear();
  auto* group = high->Owner().AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  Tap({250, 250});
  group->blocksRaycasts = true;
  group->interactable = false;
  Tap({250, 250});
  EXPECT_EQ(clicks, "low;");
  EXPECT_FALSE(top->IsInteractable());

  // Nested groups: the inner one cannot undo the outer one, unless it ignores its parents.
  group->interactable = true;
  group->alpha = 0.5f;
  auto* inner = top->Owner().AddComponent<CanvasGroup>();
  inner->alpha = 0.5f;
  EXPECT_FLOAT_EQ(GroupStateOf(top->Owner()).alpha, 0.25f);
  inner->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(GroupStateOf(top->Owner()).alpha, 0.5f);

  // A disabled canvas is neither drawn nor hit.
  clicks.clear();
  high->SetEnabled(false);
  Tap({250, 250});
  EXPECT_EQ(clicks, "low;");
}

TEST_F(Events, ReleaseOutsideOrAfterDraggingAwayDoesNotClick) {
  MakeEventSystem();
  std::string clicks;
  Canvas* canvas = MakeCanvas("Canvas", 0);
  Button* button = MakeButton(&canvas->Owner(), "b", {100, 100, 200, 200}, &clicks);
  Frame([](InputState& in) { in.FingerDown(1, {150, 150}); });
  EXPECT_TRUE(button->IsPressed());
  Frame([](InputState& in) { in.FingerMove(1, {500, 500}); });
  EXPECT_FALSE(button->IsPressed());  // shown released while the finger is off it
  Frame([](InputState& in) { in.FingerUp(1, {500, 500}); });
  EXPECT_EQ(clicks, "");

  button->interactable = false;
  Tap({150, 150});
  EXPECT_EQ(clicks, "");
  button->interactable = true;
  Tap({150, 150});
  EXPECT_EQ(clicks, "b;");
}

TEST_F(Events, NoClickWhileTheEventSystemIsDeactivated) {
  EventSystem* events = MakeEventSystem();
  std::string clicks;
  Canvas* canvas = MakeCanvas("Canvas", 0);
  MakeButton(&canvas->Owner(), "b", {100, 100, 200, 200}, &clicks);

  events->Owner().SetActive(false);
  Tap({150, 150});
  EXPECT_EQ(clicks, "");

  // A press made during the block does not click when released after it.
  Frame([](InputState& in) { in.FingerDown(1, {150, 150}); });
  events->Owner().SetActive(true);
  Frame([](InputState& in) { in.FingerUp(1, {150, 150}); });
  EXPECT_EQ(clicks, "");

  // A press that the block interrupts is lifted without a click.
  Frame([](InputState& in) { in.FingerDown(1, {150, 150}); });
  events->Owner().SetActive(false);
  Frame([](InputState& in) { in.FingerUp(1, {150, 150}); });
  events->Owner().SetActive(true);
  Frame();
  EXPECT_EQ(clicks, "");

  Tap({150, 150});
  EXPECT_EQ(clicks, "b;");
}

TEST_F(Events, GameplayCanAskWhetherATouchBelongsToTheUi) {
  EventSystem* events = MakeEventSystem();
  Canvas* canvas = MakeCanvas("Canvas", 0);
  SceneObject* panel = MakeRect(&canvas->Owner(), "Panel", {0, 0, 300, 300});
  panel->AddComponent<UiImage>();
  SceneObject* decoration = MakeRect(&canvas->Owner(), "Decoration", {400, 400, 100, 100});
  decoration->AddComponent<UiImage>()->raycastTarget = false;

  Frame([](InputState& in) {
    in.FingerDown(1, {100, 100});
    in.FingerDown(2, {450, 450});
  });
  EXPECT_TRUE(events->IsPointerOverUi(GameInput().TouchAt(0).fingerId));
  EXPECT_FALSE(events->IsPointerOverUi(GameInput().TouchAt(1).fingerId));
  // The touch stays the UI's when it slides off the panel.
  Frame([](InputState& in) { in.FingerMove(1, {700, 700}); });
  EXPECT_TRUE(events->IsPointerOverUi(GameInput().TouchAt(0).fingerId));
  EXPECT_FALSE(events->IsPointerOverUi(9));

  // During an input block the canvases still answer for gameplay, by what lies under each touch now.
  events->Owner().SetActive(false);
  EXPECT_FALSE(EventSystem::IsTouchOverUi(world, GameInput().TouchAt(0).fingerId));
  EXPECT_FALSE(EventSystem::IsTouchOverUi(world, GameInput().TouchAt(1).fingerId));
  Frame([](InputState& in) { in.FingerMove(2, {100, 100}); });
  EXPECT_TRUE(EventSystem::IsTouchOverUi(world, GameInput().TouchAt(1).fingerId));
}

TEST_F(Events, ScrollViewDragsClampsAndTakesTheTouchFromItsButtons) {
  MakeEventSystem();
  std::string clicks;
  Canvas* canvas = MakeCanvas("Canvas", 0);
  SceneObject* view = MakeRect(&canvas->Owner(), "View", {100, 100, 400, 300});
  view->AddComponent<UiImage>();
  view->AddComponent<RectMask>();
  auto* scroll = view->AddComponent<ScrollView>();
  scroll->inertia = false;
  SceneObject* content = world.CreateObject("Content", view);
  UiRect& contentRect = EnsureRect(*content);
  contentRect.anchorMin = {0, 1};
  contentRect.anchorMax = {1, 1};
  contentRect.pivot = {0.5f, 1};
  contentRect.sizeDelta = {0, 0};
  auto* box = content->AddComponent<VerticalLayout>();
  box->controlChildWidth = box->controlChildHeight = true;
  box->childForceExpandHeight = false;
  content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  scroll->content = &contentRect;
  for (int i = 0; i < 10; ++i) {
    Button* row = MakeButton(content, "row" + std::to_string(i), {0, 0, 0, 0}, &clicks);
    row->Owner().AddComponent<LayoutElement>()->preferredHeight = 100;
  }
  Frame();
  EXPECT_FLOAT_EQ(contentRect.Size().y, 1000);
  EXPECT_FLOAT_EQ(scroll->VerticalPosition(), 1);

  // A tap is a click on the row under it; the masked rows outside the view cannot be hit.
  Tap({300, 350});
  Tap({300, 50});
  EXPECT_EQ(clicks, "row0;");

  // Dragging up by 250 pixels scrolls and does not click.
  clicks.clear();
  Frame([](InputState& in) { in.FingerDown(1, {300, 150}); });
  Frame([](InputState& in) { in.FingerMove(1, {300, 200}); });
  Frame([](InputState& in) { in.FingerMove(1, {300, 400}); });
  Frame([](InputState& in) { in.FingerUp(1, {300, 400}); });
  EXPECT_EQ(clicks, "");
  EXPECT_NEAR(scroll->VerticalPosition(), 1 - 250.0f / 700, 1e-4f);
  Tap({300, 380});
  EXPECT_EQ(clicks, "row2;");  // the view's top now shows the third row

  // Dragging far down stops at the top; the wheel scrolls and clamps at the bottom.
  Frame([](InputState& in) { in.FingerDown(1, {300, 390}); });
  Frame([](InputState& in) { in.FingerMove(1, {300, 0}); });
  Frame([](InputState& in) { in.FingerMove(1, {300, -2000}); });
  Frame([](InputState& in) { in.FingerUp(1, {300, -2000}); });
  EXPECT_FLOAT_EQ(scroll->VerticalPosition(), 1);
  for (int i = 0; i < 40; ++i)
    Frame([](InputState& in) {
      in.MouseMove({300, 250});
      in.MouseScroll({0, -1});
    });
  EXPECT_FLOAT_EQ(scroll->VerticalPosition(), 0);
  scroll->SetVerticalPosition(0.5f);
  EXPECT_NEAR(scroll->VerticalPosition(), 0.5f, 1e-4f);
}

TEST_F(Events, ToggleFlipsShowsItsGraphicAndTellsItsListeners) {
  MakeEventSystem();
  Canvas* canvas = MakeCanvas("Canvas", 0);
  SceneObject* o = MakeRect(&canvas->Owner(), "Toggle", {0, 0, 100, 100});
  o->AddComponent<UiImage>();
  auto* toggle = o->AddComponent<Toggle>();
  SceneObject* check = MakeRect(o, "Check", {10, 10, 80, 80});
  auto* tick = check->AddComponent<UiImage>();
  tick->raycastTarget = false;
  toggle->graphic = tick;
  std::vector<bool> seen;
  toggle->onValueChanged.AddHandler([&] { seen.push_back(toggle->IsOn()); });
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(tick->Enabled());

  Tap({50, 50});
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(tick->Enabled());
  Tap({50, 50});
  toggle->SetIsOn(false);  // no change, no event
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

class Typing : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    events = MakeEventSystem();
    Canvas* canvas = MakeCanvas("Canvas", 0);
    SceneObject* o = MakeRect(&canvas->Owner(), "Field", {0, 0, 600, 80});
    o->AddComponent<UiImage>();
    field = o->AddComponent<InputField>();
    SceneObject* text = MakeRect(o, "Text", {10, 0, 580, 80});
    field->textLabel = text->AddComponent<Label>();
    field->onValueChanged.AddHandler([this] { ++changes; });
    field->onSubmit.AddHandler([this] { submitted.push_back(field->Text()); });
  }
  void Keys(std::initializer_list<Key> keys, bool shift = false) {
    for (Key k : keys) {
      Frame([&](InputState& in) {
        if (shift) in.KeyDown(Key::LeftShift);
        in.KeyDown(k);
      });
      Frame([&](InputState& in) {
        in.KeyUp(k);
        if (shift) in.KeyUp(Key::LeftShift);
      });
    }
  }
  void Type(const char* text) {
    Frame([&](InputState& in) { in.Text(text); });
  }
  EventSystem* events = nullptr;
  InputField* field = nullptr;
  int changes = 0;
  std::vector<std::string> submitted;
};

TEST_F(Typing, TheSelectedFieldTakesTextAndEditingKeys) {
  Type("ignored");  // nothing is selected yet
  EXPECT_EQ(field->Text(), "");

  Tap({300, 40});
  EXPECT_EQ(events->Selected(), field);
  EXPECT_TRUE(field->IsEditing());
  Type("level 5");
  EXPECT_EQ(field->Text(), "level 5");
  Keys({Key::Backspace});
  Type("4é");
  EXPECT_EQ(field->Text(), "level 4é");
  Keys({Key::Left, Key::Left});
  Keys({Key::Delete});
  EXPECT_EQ(field->Text(), "level é");
  Keys({Key::Home});
  Keys({Key::Right, Key::Right, Key::Right, Key::Right, Key::Right}, /*shift=*/true);
  EXPECT_EQ(field->SelectionStart(), 0u);
  EXPECT_EQ(field->SelectionEnd(), 5u);
  Type("drag");  // replaces the selection
  EXPECT_EQ(field->Text(), "drag é");
  Keys({Key::End, Key::Backspace});  // é is two bytes, one character
  EXPECT_EQ(field->Text(), "drag ");
  Type("3\n\t");  // control characters never enter a one-line field
  EXPECT_EQ(field->Text(), "drag 3");
  EXPECT_EQ(field->textLabel->Text(), "drag 3");
  EXPECT_GT(changes, 5);

  Keys({Key::Return});
  EXPECT_EQ(submitted, (std::vector<std::string>{"drag 3"}));
  EXPECT_EQ(events->Selected(), nullptr);
  EXPECT_FALSE(field->IsEditing());
  Type("x");
  EXPECT_EQ(field->Text(), "drag 3");
}

TEST_F(Typing, HeldBackspaceRepeatsAndTheLimitHolds) {
  field->characterLimit = 5;
  Tap({300, 40});
  Type("abcdefgh");
  EXPECT_EQ(field->Text(), "abcde");
  Frame([](InputState& in) { in.KeyDown(Key::Backspace); });
  EXPECT_EQ(field->Text(), "abcd");
  for (int i = 0; i < 20; ++i) Frame();  // a third of a second: still within the repeat delay
  EXPECT_EQ(field->Text(), "abcd");
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_LT(field->Text().size(), 4u);
  Frame([](InputState& in) { in.KeyUp(Key::Backspace); });

  // A tap beside the field ends editing.
  Tap({900, 900});
  EXPECT_FALSE(field->IsEditing());
  // Deactivating the event system: typing reaches nobody.
  Tap({300, 40});
  events->Owner().SetActive(false);
  const std::string before = field->Text();
  Type("zz");
  EXPECT_EQ(field->Text(), before);
}

}  // namespace
}  // namespace engine::testing
