// The fade screen: one registered instance, the start fade, and the cover-hold-uncover sequence.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/ui/ui_image.h"
#include "game/ui/fade_screen.h"
#include "tests/game/ui/ui_world.h"

namespace game::testing {
namespace {

class FadeScreenTest : public UiWorldTest {
 protected:
  /// A fade screen over a dark blue image; `startBlack` set keeps it from clearing itself at start.
  FadeScreen& MakeScreen(bool startBlack = true, const char* name = "FadeScreen") {
    engine::World::Hold hold(world);
    engine::SceneObject* object = world.CreateObject(name);
    object->AddComponent<engine::UiImage>()->color = {0.1f, 0.1f, 0.3f, 0.4f};
    FadeScreen* screen = object->AddComponent<FadeScreen>();
    screen->startBlack = startBlack;
    return *screen;
  }
  static float AlphaOf(const FadeScreen& screen) { return screen.Owner().GetComponent<engine::UiImage>()->color.a; }
  /// The alpha after each of the given frame counts, counted from now.
  std::vector<std::pair<int, float>> AlphaAt(const FadeScreen& screen, std::initializer_list<int> frames) {
    std::vector<std::pair<int, float>> seen;
    int ran = 0;
    for (int f : frames) {
      RunFrames(f - ran);
      ran = f;
      seen.emplace_back(f, std::round(AlphaOf(screen) * 1000) / 1000);
    }
    return seen;
  }
};

TEST_F(FadeScreenTest, TheFirstScreenStaysRegisteredAndLaterOnesAreIgnored) {
  FadeScreen& first = MakeScreen();
  FadeScreen& second = MakeScreen(true, "Second");
  EXPECT_EQ(FadeScreen::instance.Get(), &first);

  second.FadeInP(0);  // any screen's operations act on the registered one
  EXPECT_EQ(AlphaOf(first), 1.0f);
  EXPECT_EQ(AlphaOf(second), 0.4f);

  world.Destroy(&first.Owner());
  RunFrames(1);
  EXPECT_FALSE(FadeScreen::instance);
  EXPECT_THROW(FadeScreen::FadeOut(1), std::logic_error);  // the second did not take over
  FadeScreen& third = MakeScreen(true, "Third");
  EXPECT_EQ(FadeScreen::instance.Get(), &third);
}

TEST_F(FadeScreenTest, WithoutARegisteredScreenNothingFades) {
  EXPECT_THROW(FadeScreen::FadeIn(1), std::logic_error);
  EXPECT_THROW(FadeScreen::FadeInOut(1, 1, [] {}), std::logic_error);
}

TEST_F(FadeScreenTest, StartsOpaqueAndClearsOverASecondUnlessStartBlack) {
  FadeScreen& screen = MakeScreen(false);
  RunFrames(1);  // the first run starts the fade from opaque, keeping the image's colour
  EXPECT_EQ(AlphaOf(screen), 1.0f);
  EXPECT_EQ(screen.Owner().GetComponent<engine::UiImage>()->color.b, 0.3f);
  EXPECT_EQ(AlphaAt(screen, {30, 61}), (std::vector<std::pair<int, float>>{{30, 0.5f}, {61, 0.0f}}));
  world.DestroyImmediate(&screen.Owner());

  FadeScreen& black = MakeScreen(true);
  RunFrames(30);
  EXPECT_EQ(AlphaOf(black), 0.4f);
}

TEST_F(FadeScreenTest, FadeInOutCoversHoldsAndUncovers) {
  FadeScreen& screen = MakeScreen();
  int calls = 0, calledAt = -1;
  FadeScreen::FadeInOut(0.5f, 0.5f, [&] { ++calls; calledAt = Frame(); });
  EXPECT_EQ(AlphaOf(screen), 0.0f);  // from clear, whatever the image showed
  const int start = Frame();
  EXPECT_EQ(AlphaAt(screen, {15, 30, 45, 60, 75, 90, 120}),
            (std::vector<std::pair<int, float>>{{15, 0.5f}, {30, 1}, {45, 1}, {60, 1}, {75, 0.5f}, {90, 0}, {120, 0}}));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledAt, start + 30);
}

TEST_F(FadeScreenTest, ASecondFadeInOutRestartsTheSequence) {
  FadeScreen& screen = MakeScreen();
  screen.FadeInOutP(0.5f);
  RunFrames(45);  // holding at full cover
  screen.FadeInOutP(0.5f);
  EXPECT_EQ(AlphaOf(screen), 0.0f);
  EXPECT_EQ(AlphaAt(screen, {15, 30, 60, 75, 90}),
            (std::vector<std::pair<int, float>>{{15, 0.5f}, {30, 1}, {60, 1}, {75, 0.5f}, {90, 0}}));
}

TEST_F(FadeScreenTest, AnEmptyFunctionStillUncovers) {
  FadeScreen& screen = MakeScreen();
  FadeScreen::FadeInOut(0.25f, 0, nullptr);
  RunFrames(40);
  EXPECT_EQ(AlphaOf(screen), 0.0f);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace game::testing
