// A World with a UI on a fixed screen, and fingers driven through the game's input state.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/time.h"
#include "engine/input/input_state.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine::testing {

// Runs UI tests through the same path as the game: events go into the shared input state, then a
// World frame handles them. That state outlives each test, so held fingers and keys are released
// before and after. The Make helpers build objects whose rects can be tapped at known points.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UiSystem::For(world).SetScreenSize({1080, 1920});
    GameInput().ReleaseAll();
    GameInput().BeginFrame();
    GameInput().BeginFrame();
  }
  void TearDown() override {
    GameInput().ReleaseAll();
    GameInput().BeginFrame();
  }

  /// One frame: the events given, then the World's frame.
  void Frame(const std::function<void(InputState&)>& events = nullptr) {
    InputState& input = GameInput();
    // Must come before the events, so they belong to the frame the World is about to run. An empty
    // function is skipped, as calling one throws.
    input.BeginFrame();
    if (events) events(input);
    world.RunFrame(1.0f / 60.0f);
  }
  // Press and release take a frame each, both with finger 1, so a test already holding that finger
  // should not call this.
  void Tap(Vector2 at) {
    Frame([&](InputState& in) { in.FingerDown(1, at); });
    Frame([&](InputState& in) { in.FingerUp(1, at); });
  }

  Canvas* MakeCanvas(const std::string& name, int order) {
    SceneObject* o = world.CreateObject(name);
    auto* canvas = o->AddComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->sortingOrder = order;
    return canvas;
  }
  /// A rect anchored at the parent's bottom left, placed in canvas units.
  SceneObject* MakeRect(SceneObject* parent, const std::string& name, Rect r) {
    SceneObject* o = world.CreateObject(name, parent);
    EnsureRect(*o).Place({0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
    return o;
  }
  Button* MakeButton(SceneObject* parent, const std::string& name, Rect r, std::string* record) {
    SceneObject* o = MakeRect(parent, name, r);
    o->AddComponent<UiImage>();
    auto* button = o->AddComponent<Button>();
    // The name is copied but the record is only pointed to, so the string must outlive the clicks.
    // Entries append in order, as in "high;low;".
    button->onClick.AddHandler([record, name] { *record += name + ";"; });
    return button;
  }
  EventSystem* MakeEventSystem() { return world.CreateObject("EventSystem")->AddComponent<EventSystem>(); }

  // Declared before the World that is built on it, so it is destroyed after it.
  Clock clock;
  World world{clock};
};

}  // namespace engine::testing
