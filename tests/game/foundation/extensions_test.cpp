// Digit grouping and safe destruction in and out of play.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/scene/world.h"
#include "game/foundation/t_object_extension.h"

namespace game {
namespace {

TEST(ExtensionTest, GroupsDigitsByThreesFromTheRight) {
  const std::pair<int, const char*> cases[] = {{1234567, "1 234 567"}, {123456, "123 456"}, {12, "12"},
                                               {-1234, "-1 234"},       {-123, "- 123"},     {0, "0"},
                                               {1000, "1 000"},         {999, "999"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(Extension::ToSeparateString(n), text) << n;
}

TEST(TObjectExtensionTest, SafeDestroyReturnsEmptyInAndOutOfPlay) {
  engine::Clock clock;
  engine::World world(clock);
  engine::SceneObject* a = world.CreateObject("a");
  engine::Handle<engine::SceneObject> ah(a);
  EXPECT_EQ(TObjectExtension::SafeDestroy(a), nullptr);
  EXPECT_FALSE(ah);  // not playing: at once

  world.RunFrame(0.01f);
  engine::Handle<engine::SceneObject> bh(world.CreateObject("b"));
  EXPECT_FALSE(TObjectExtension::SafeDestroy(bh));
  EXPECT_TRUE(bh);  // playing: still there until the end of the frame
  world.RunFrame(0.01f);
  EXPECT_FALSE(bh);
}

}  // namespace
}  // namespace game
