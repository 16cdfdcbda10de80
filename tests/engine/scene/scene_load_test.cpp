// Build list loads: replacing scenes, objects kept across loads, and loads in the background.
#include <gtest/gtest.h>

#include "tests/engine/scene/world_fixture.h"

namespace engine::testing {
namespace {

// Checks scene loading against a build list of three small scenes made in code. Each entry fills
// the scene it is given and returns whether that worked. Markers in the first two scenes count
// their created callbacks, which tells a scene that is merely built from one that is running. The
// tests load by name or by list index, directly or in the background, and then look objects up in
// the world to see which scene is live.
class Marker : public Component {
 public:
  explicit Marker(int& created) : created_(created) {}
  void OnCreated() override { ++created_; }
  int& created_;
};

class SceneLoads : public WorldTest {
 protected:
  // List order sets the build index used by the tests: Boot is 0, Game is 1 and Broken is 2.
  void SetUp() override {
    world.SetBuildList({
        {"Boot", [this](World& w, Scene& s, std::string&) {
           w.CreateObjectIn(s, "boot")->AddComponent<Marker>(created);
           return true;
         }},
        {"Game", [this](World& w, Scene& s, std::string&) {
           w.CreateObjectIn(s, "game")->AddComponent<Marker>(created);
           return true;
         }},
        {"Broken", [](World& w, Scene& s, std::string& error) {
           // An object is made before the failure so that a test can check that nothing of a
           // half-built scene reaches the world.
           w.CreateObjectIn(s, "half");
           error = "assets/scenes/broken.json: Root: unknown type 'Nope'";
           return false;
         }},
    });
  }
  int created = 0;
};

TEST_F(SceneLoads, LoadReplacesScenesButKeepsPersistentObjects) {
  ASSERT_TRUE(world.LoadScene("Boot"));
  SceneObject* kept = world.CreateObject("loader");
  // Marks the object to outlive the scene that was active when it was made; the same pointer must
  // still be found after the switch to Game.
  world.KeepAcrossLoads(kept);
  EXPECT_EQ(world.ActiveScene().Name(), "Boot");
  RunFrames(1);
  ASSERT_TRUE(world.LoadScene(1));  // during play: at the end of the frame
  EXPECT_NE(world.FindObject("boot"), nullptr);
  RunFrames(1);
  EXPECT_EQ(world.FindObject("boot"), nullptr);
  EXPECT_NE(world.FindObject("game"), nullptr);
  EXPECT_EQ(world.FindObject("loader"), kept);
  EXPECT_EQ(world.ActiveScene().BuildIndex(), 1);
}

TEST_F(SceneLoads, AFailedLoadLeavesTheCurrentScene) {
  ASSERT_TRUE(world.LoadScene("Boot"));
  // Three ways to fail: a builder that returns false, a name not in the list, and an index past
  // its three entries. Each returns false and leaves Boot running.
  EXPECT_FALSE(world.LoadScene("Broken"));
  EXPECT_FALSE(world.LoadScene("Missing"));
  EXPECT_FALSE(world.LoadScene(7));
  EXPECT_NE(world.FindObject("boot"), nullptr);
  EXPECT_EQ(world.FindObject("half"), nullptr);
}

TEST_F(SceneLoads, BackgroundLoadHoldsActivationAtNinetyPercent) {
  ASSERT_TRUE(world.LoadScene("Boot"));
  EXPECT_EQ(created, 1);
  auto load = world.LoadSceneInBackground(1);
  // Cleared before any frame runs, so the load stops at 0.9 with the scene built but its callbacks
  // and searches held back, while Boot stays live.
  load->allowSceneActivation = false;
  RunFrames(3);
  EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
  EXPECT_FALSE(load->IsDone());
  EXPECT_EQ(created, 1);  // built, but nothing runs yet
  EXPECT_EQ(world.FindObject("game"), nullptr);
  EXPECT_NE(world.FindObject("boot"), nullptr);

  load->allowSceneActivation = true;
  // One frame after permission is given, the new scene starts and the old one is gone.
  RunFrames(1);
  EXPECT_TRUE(load->IsDone());
  EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
  EXPECT_EQ(created, 2);
  EXPECT_NE(world.FindObject("game"), nullptr);
  EXPECT_EQ(world.FindObject("boot"), nullptr);
}

TEST_F(SceneLoads, BackgroundLoadReportsFailure) {
  auto load = world.LoadSceneInBackground(2);
  RunFrames(1);
  // A failed background load also counts as done, so code waiting on IsDone must check Failed to
  // tell the two apart. The builder's message is passed on through Error.
  EXPECT_TRUE(load->IsDone());
  EXPECT_TRUE(load->Failed());
  EXPECT_NE(load->Error().find("unknown type 'Nope'"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
