// The input switch: delayed activations, cancelling, time scale 0, no replay of earlier touches.
#include <memory>

#include "engine/data/asset_database.h"
#include "engine/scene/world.h"
#include "game/input/touch_manager_settings.h"
#include "game/input/user_input.h"
#include "tests/game/input/touch_fixture.h"

namespace game::testing {
namespace {

using V = engine::Vector2;

// Each test gets its own world with one `UserInput` in it. The touch manager and the asset
// database are shared by the whole process, so both are cleared before and after each test.
class UserInputTest : public TouchTest {
 protected:
  UserInputTest() {
    engine::UnloadAllAssets();
    // The manager goes before new settings are registered, so a test cannot pick up one made from
    // an earlier test's settings.
    UserInput::ResetTouchManagerForTests();
    engine::AddAsset("resources/touchSettings.json", std::make_unique<TouchManagerSettings>());
    switcher = world.CreateObject("input")->AddComponent<UserInput>();
  }
  ~UserInputTest() override {
    // The destructor body runs before the members are destroyed, so `world` still exists here.
    UserInput::ResetTouchManagerForTests();
    engine::UnloadAllAssets();
  }
  /// One frame of 1/60 s; `during` runs between the input's frame start and the World's frame.
  template <class Fn>
  void RunFrame(Fn&& during) {
    input.BeginFrame();
    during();
    world.RunFrame(1.0f / 60.0f);
  }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) RunFrame([] {});
  }

  engine::World world{engine::GameClock()};
  UserInput* switcher = nullptr;
};

TEST_F(UserInputTest, StartsOffAndSwitchesAtOnce) {
  EXPECT_FALSE(switcher->IsInputActive());
  EXPECT_EQ(UserInput::INSTANCE.Get(), switcher);
  switcher->SetActive(true);
  EXPECT_TRUE(switcher->IsInputActive());
  EXPECT_EQ(switcher->UpdateStatus(), std::vector<std::string>{"Nothing to check, continue."});
}

TEST_F(UserInputTest, SetActiveCancelsAPendingDelayedChange) {
  switcher->SetActive(true);
  switcher->SetActiveWithDelay(false, 0.1f);
  switcher->SetActive(true);
  // 30 frames are 0.5 s, well past the 0.1 s at which the cancelled change would have switched the
  // input off.
  RunFrames(30);
  EXPECT_TRUE(switcher->IsInputActive());
}

TEST_F(UserInputTest, OnlyTheLastDelayedChangeTakesEffect) {
  switcher->SetActiveWithDelay(true, 0.1f);
  switcher->SetActiveWithDelay(false, 0.2f);
  RunFrames(9);  // 0.15 s: the first would have fired
  EXPECT_FALSE(switcher->IsInputActive());
  // The second half starts from on, so that the delayed switch-off shows as a change: 13 frames
  // are about 0.217 s, just past 0.2 s.
  switcher->SetActive(true);
  switcher->SetActiveWithDelay(false, 0.2f);
  RunFrames(13);
  EXPECT_FALSE(switcher->IsInputActive());
}

TEST_F(UserInputTest, DelayedActivationWaitsOutATimeScaleOfZero) {
  engine::GameClock().SetTimeScale(0);
  switcher->SetActiveWithDelay(true, 0.1f);
  // One second of frames, ten times the delay, must not count towards it while the scale is 0.
  RunFrames(60);
  EXPECT_FALSE(switcher->IsInputActive());
  engine::GameClock().SetTimeScale(1);
  RunFrames(7);
  EXPECT_TRUE(switcher->IsInputActive());
}

TEST_F(UserInputTest, TouchesMadeWhileOffAreNotReplayed) {
  TouchManager* manager = UserInput::TOUCH_MANAGER();
  ASSERT_NE(manager, nullptr);
  Record(*manager);
  // The finger lands while the switch is still off, so the first event expected below is "held".
  RunFrame([&] { input.FingerDown(1, V(100, 100)); });
  switcher->SetActive(true);
  RunFrame([&] { input.FingerMove(1, V(100, 150)); });
  RunFrame([&] { input.FingerUp(1); });
  ASSERT_EQ(events.size(), 3u);
  EXPECT_TRUE(events[0].starts_with("held"));
  EXPECT_TRUE(events[1].starts_with("tap"));
  EXPECT_TRUE(events[2].starts_with("up"));
}

TEST_F(UserInputTest, TheNewestInstanceDestroysTheOlderObject) {
  // A handle turns false once its object is destroyed, while the raw `switcher` pointer would
  // dangle.
  engine::Handle<engine::SceneObject> older(&switcher->Owner());
  RunFrames(1);
  auto* newer = world.CreateObject("input2")->AddComponent<UserInput>();
  RunFrames(1);
  EXPECT_FALSE(older);
  EXPECT_EQ(UserInput::INSTANCE.Get(), newer);
}

TEST_F(UserInputTest, NoSettingsResourceMeansNoTouchManager) {
  UserInput::ResetTouchManagerForTests();
  engine::UnloadAllAssets();
  // Unloading removes the fixture's settings, and this root keeps them from being found on disk.
  engine::SetAssetRoot("/nonexistent");
  EXPECT_EQ(UserInput::TOUCH_MANAGER(), nullptr);
  // The destructor does not restore the root, so later tests depend on this line.
  engine::SetAssetRoot(MYCO_ASSET_DIR);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST(TouchSettingsResource, TheGamesSettingsLoadByName) {
  engine::UnloadAllAssets();
  engine::SetAssetRoot(MYCO_ASSET_DIR);
  engine::RegisterType<TouchManagerSettings>("TouchManagerSettings");
  // The resource is asked for without the folder and extension used in the fixture's path.
  auto* settings = engine::LoadResource<TouchManagerSettings>("touchSettings");
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->useRectZone);
  EXPECT_TRUE(settings->useDragRestriction);
  engine::UnloadAllAssets();
}

}  // namespace
}  // namespace game::testing
