// The render demo scene drawn offscreen through the World's frame: the picture a person expects, by
// a few pixels, and written out as a PNG to look at.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/demo/render_demo.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::testing {
namespace {

class RenderDemoTest : public RenderTest {};

TEST_F(RenderDemoTest, DemoSceneShowsSlimeCubeAndCaption) {
  Clock clock;
  World world(clock);
  RenderSystem& render = world.GetSystem<RenderSystem>();
  render.Attach(Context(), Shaders());
  std::string error;
  ASSERT_TRUE(BuildRenderDemo(world, world.ActiveScene(), error)) << error;
  for (int i = 0; i < 30; ++i) world.RunFrame(1.0f / 60);

  const Image image = ReadScreen(Context());
  ASSERT_TRUE(SavePng(image, std::string(MYCO_BIN_DIR) + "/render_demo.png", &error)) << error;
  const Camera* camera = Camera::Main(world);
  ASSERT_NE(camera, nullptr);
  auto at = [&](Vector3 p) {
    const Vector3 s = camera->WorldToScreenPoint(p);
    return image.PixelFromBottom(int(s.x), int(s.y));
  };
  EXPECT_EQ(render.LastFrameStats().cameras, 2);
  EXPECT_TRUE(Near(image.PixelFromBottom(2, 200), Rgba8{18, 26, 33, 255}));  // background at the edge
  int slime = 0, sampled = 0;  // the colony's middle is green slime, with a few eyes on it
  for (float x = -0.8f; x <= 0.8f; x += 0.1f)
    for (float y = 0.8f; y <= 1.6f; y += 0.1f, ++sampled) {
      const Rgba8 p = at({x, y, 0});
      slime += p.g > 120 && p.g > p.b + 40 && p.g > p.r ? 1 : 0;
    }
  EXPECT_GT(slime, sampled * 3 / 4);
  const Rgba8 cube = at({1.3f, -3.2f, 0});
  EXPECT_GT(cube.r, cube.b + 60);
  int bright = 0;  // the caption along the top
  for (int x = 0; x < kWidth; ++x)
    for (int y = kHeight - 40; y < kHeight; ++y) bright += image.PixelFromBottom(x, y).r > 180 ? 1 : 0;
  EXPECT_GT(bright, 40);
}

}  // namespace
}  // namespace engine::testing
