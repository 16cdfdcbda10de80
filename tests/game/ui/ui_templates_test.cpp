// The game's fade templates load with the game's classes and do what the level expects of them.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/asset_database.h"
#include "engine/data/instantiate.h"
#include "engine/data/object_template.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_types.h"
#include "game/ui/fade_screen.h"
#include "game/ui/faders.h"
#include "game/ui/ui_types.h"
#include "tests/game/ui/ui_world.h"

namespace game::testing {
namespace {

// Loads the shipped fade templates from the asset directory, instantiates them and runs frames to
// see them fade. Engine and game UI types are both registered before any load, so the templates
// can name classes of either. Make turns a path into a live object, and the tests then find the
// fading component among its children.
class UiTemplatesTest : public UiWorldTest {
 protected:
  UiTemplatesTest() {
    engine::RegisterUiTypes();
    RegisterUiTypes();
    engine::SetAssetRoot(MYCO_ASSET_DIR);
  }
  ~UiTemplatesTest() override { engine::UnloadAllAssets(); }

  // Records a failure and returns null if either the load or the instantiation fails, so callers
  // assert before going on.
  engine::SceneObject* Make(const char* path) {
    std::string error;
    engine::Template* source = engine::LoadAsset<engine::Template>(path, error);
    EXPECT_NE(source, nullptr) << error;
    if (!source) return nullptr;
    engine::SceneObject* made = engine::TryInstantiate(*source, nullptr, error);
    EXPECT_NE(made, nullptr) << error;
    return made;
  }
};

TEST_F(UiTemplatesTest, LevelFaderCoversUntilTheLevelLiftsIt) {
  engine::SceneObject* root = Make("templates/ui/LevelFader.json");
  ASSERT_NE(root, nullptr);
  auto* fader = root->GetComponentInChildren<ImageFader>();
  ASSERT_NE(fader, nullptr);
  ASSERT_NE(fader->_renderer.Get(), nullptr);
  fader->Initialise();
  EXPECT_EQ(fader->_renderer->color, engine::Color(0, 0, 0, 1));
  fader->FadeOut();
  // Half a second of frames, by which time the template's default fade must be finished.
  RunFrames(30);
  EXPECT_TRUE(fader->IsClear());
  EXPECT_EQ(fader->_renderer->color.a, 0.0f);
  // The cleared image must not take pointer hits either, or it would block what lies beneath it.
  EXPECT_FALSE(fader->_renderer->raycastTarget);
  EXPECT_TRUE(errors.empty());
}

TEST_F(UiTemplatesTest, FadeScreenRegistersAndClearsAtStart) {
  engine::SceneObject* root = Make("templates/ui/FadeScreen.json");
  ASSERT_NE(root, nullptr);
  FadeScreen* screen = root->GetComponentInChildren<FadeScreen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(FadeScreen::instance.Get(), screen);
  auto* image = screen->Owner().GetComponent<engine::UiImage>();
  RunFrames(1);
  EXPECT_EQ(image->color.a, 1.0f);
  // The fade lasts one second, or 60 frames; the extra frame leaves room for rounding in the
  // summed frame times.
  RunFrames(61);
  EXPECT_EQ(image->color.a, 0.0f);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace game::testing
