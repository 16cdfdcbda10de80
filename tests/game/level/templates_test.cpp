// The level templates the sandbox builds from: they load, and their references land on their own
// objects and shared assets.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/data/asset_database.h"
#include "engine/data/instantiate.h"
#include "engine/data/object_template.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/renderer_types.h"
#include "game/audio/audio_types.h"
#include "game/foundation/variables.h"
#include "game/input/touch_manager_settings.h"
#include "game/input/user_input.h"
#include "game/level/destroy_movement.h"
#include "game/level/mushroom_destroyer.h"
#include "game/level/mushroom_focus.h"
#include "tests/game/level/level_fixture.h"

namespace game::testing {
namespace {

// Loads the level's JSON templates through the asset database, instantiates them and checks that
// their references point where they should. The constructor registers the render and audio types
// and supplies touch settings before a test places a template. The tests then compare pointers,
// which shows that a reference reached the placed copy's own child or the one shared asset and not
// merely something of the right type.
class TemplatesTest : public LevelTest {
 protected:
  TemplatesTest() {
    // The silent mode is process-wide, so the destructor has to lift it again.
    engine::AudioDevice::ForceSilent(true);
    engine::RegisterRenderTypes();
    RegisterAudioTypes();
    engine::UnloadAllAssets();
    UserInput::ResetTouchManagerForTests();
    engine::AddAsset("resources/touchSettings.json", std::make_unique<TouchManagerSettings>());
  }
  ~TemplatesTest() override {
    engine::AudioDevice::ForceSilent(false);
  }
  // Returns null after recording a failure if the template does not load, so callers assert on the
  // result before using it.
  engine::SceneObject* Place(const char* path) {
    std::string error;
    const engine::Template* t = engine::LoadAsset<engine::Template>(path, error);
    EXPECT_NE(t, nullptr) << error;
    return t ? engine::Instantiate(*t) : nullptr;
  }
};

TEST_F(TemplatesTest, TheSawIsATriggerWithItsOwnSound) {
  engine::SceneObject* saw = Place("templates/level/saw.json");
  ASSERT_NE(saw, nullptr);
  auto* hazard = saw->GetComponent<MushroomDestroyer>();
  ASSERT_NE(hazard, nullptr);
  EXPECT_EQ(hazard->sound.Get(), saw->Find("Sound")->GetComponent<SoundRepeater>());
  EXPECT_TRUE(saw->GetComponent<engine::CircleCollider>()->IsTrigger());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TemplatesTest, TheSteeringRigPointsAtItsOwnPusherAndTheSharedDrag) {
  engine::SceneObject* rig = Place("templates/level/steering.json");
  ASSERT_NE(rig, nullptr);
  auto* steering = rig->Find("InputPlane")->GetComponent<DestroyMovement>();
  ASSERT_NE(steering, nullptr);
  engine::SceneObject* pusher = rig->Find("Pusher");
  // Compares the owner with the child of this rig, so a reference to some other pusher would fail.
  EXPECT_EQ(&steering->bodyPusher->Owner(), pusher);
  EXPECT_FALSE(pusher->ActiveSelf());
  EXPECT_EQ(pusher->GetComponent<engine::RigidBody>()->Kind(), engine::BodyKind::Kinematic);
  std::string error;
  // Loading the same path again must yield the same object. Equal pointers show that the steering
  // uses the shared variable and not a copy with an equal value.
  EXPECT_EQ(steering->drag.Variable, engine::LoadAsset<FloatVariable>("templates/level/colony_drag.json", error));
  // The mask must include the layer the template gives its own plane, otherwise touches would not
  // find it.
  EXPECT_TRUE(steering->mask & engine::LayerBit(rig->Find("InputPlane")->Layer()));
  EXPECT_NE(rig->Find("Focus")->GetComponent<MushroomFocus>(), nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace game::testing
