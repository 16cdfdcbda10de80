// A level's layer matrix: rows as written, the old matrix back when the level goes, bad layers refused.
#include "game/level/layer_matrix_setup.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/physics2d/physics_world.h"
#include "engine/scene/world.h"

namespace game {
namespace {

TEST(LayerMatrixSetupTest, RowsApplyAndTheOldMatrixComesBack) {
  engine::Clock clock;
  engine::World world(clock);
  auto& physics = engine::PhysicsWorld::For(world);
  ASSERT_TRUE(physics.LayersCollide(12, 8));

  engine::SceneObject* level = world.CreateObject("Level");
  level->SetActive(false);
  auto* setup = level->AddComponent<LayerMatrixSetup>();
  setup->rows = {{12, {}}, {13, {8}}, {40, {1}}};  // the input plane, the pusher, and a mistake
  level->SetActive(true);

  EXPECT_FALSE(physics.LayersCollide(12, 8));   // the plane touches nothing
  EXPECT_FALSE(physics.LayersCollide(12, 12));
  EXPECT_TRUE(physics.LayersCollide(13, 8));    // the pusher shoves cells
  EXPECT_FALSE(physics.LayersCollide(13, 9));   // and only cells
  EXPECT_TRUE(physics.LayersCollide(8, 9));     // unlisted layers touch every layer but those kept apart

  world.Destroy(level);
  EXPECT_TRUE(physics.LayersCollide(12, 8));
  EXPECT_TRUE(physics.LayersCollide(13, 9));
}

}  // namespace
}  // namespace game
