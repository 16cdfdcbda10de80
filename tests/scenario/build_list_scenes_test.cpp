// Every scene of the game's build list loads with the game's classes registered.
#include <gtest/gtest.h>

#include "app/game_types.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/world_audio.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/scene_files.h"
#include "engine/scene/world.h"

namespace {

// Loads the scenes of the build list one after another in a silent world and runs each for 30
// frames of 1/60 second. A log callback gathers messages that are neither info nor warning, and
// the list is checked and emptied per scene, so a failure names the scene it came from.
TEST(GameScenes, EverySceneOfTheBuildListLoadsAndRunsAFewFrames) {
  engine::AudioDevice::ForceSilent(true);
  app::RegisterGameTypes();
  std::vector<std::string> errors;
  const uint32_t hook = engine::Log::AddCallback([&](engine::LogLevel level, std::string_view text, std::string_view) {
    if (level != engine::LogLevel::Info && level != engine::LogLevel::Warning) errors.emplace_back(text);
  });
  engine::Clock clock;
  engine::World world(clock);
  engine::WorldAudio audio(world);
  std::string error;
  ASSERT_TRUE(engine::InstallBuildList(world, MYCO_ASSET_DIR, error)) << error;
  for (const engine::BuildEntry& entry : world.BuildList()) {
    world.SetPlaying(false);
    EXPECT_TRUE(world.LoadScene(entry.name)) << entry.name;
    for (int i = 0; i < 30; ++i) world.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(world.ActiveScene().Name(), entry.name);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << entry.name << ": " << errors.front();
    errors.clear();
  }
  engine::Log::RemoveCallback(hook);
}

}  // namespace
