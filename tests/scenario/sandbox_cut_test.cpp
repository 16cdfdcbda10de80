// The sandbox played with its committed input script, as `myco --scene sandbox --input ...` plays it:
// the scripted drag raises the colony's drag, shoves the colony through a saw, and the cut colony falls
// apart into groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/game_types.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/world_audio.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/asset_database.h"
#include "engine/data/scene_files.h"
#include "engine/input/input_script.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"
#include "engine/physics2d/rigid_body.h"
#include "engine/runtime/command_line.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/colony/mushroom.h"
#include "game/colony/mushroom_cell.h"
#include "game/input/user_input.h"
#include "game/level/destroy_movement.h"

namespace {

// Replays a recorded drag against the real sandbox scene at a fixed 60 frames a second and
// measures what the colony does. PlayTheSandbox sets up world and script, steps them together and
// folds each frame into a Play; the test then judges only that summary. Input, random source,
// screen size and touch manager are shared beyond the world, so the test sets them before the play
// starts.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 12 * 60;  // the twelve seconds of the documented headless run
constexpr engine::Vector2Int kScreen{1080, 2340};

// A touch in its Ended or Canceled phase counts as up, so the frame in which the finger lifts
// already expects the low drag.
bool FingerDown(const engine::InputState& input) {
  for (const engine::Touch& touch : input.Touches())
    if (touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled) return true;
  return false;
}

/// What one play of the script showed.
struct Play {
  std::vector<std::string> errors;
  int framesDown = 0;
  int cellsAtFirstTouch = 0;
  // Stays -1 if no touch ever comes, which fails the later comparison with 0.
  int removedBeforeTouch = -1;
  int removed = 0;
  size_t mostGroups = 0;
  int largestSplitOff = 0;
  int minViableGroupCount = 0;
  std::string wrongDrag;  // the first frame whose drag did not match the finger, if any
};

/// Loads the sandbox through the game's classes and plays the committed script into the game's input,
/// frame by frame, as the headless runner does.
Play PlayTheSandbox() {
  Play play;
  // The callback writes into the local `play`, so every return below has to remove it first.
  const uint32_t hook = engine::Log::AddCallback([&](engine::LogLevel level, std::string_view text, std::string_view) {
    if (level != engine::LogLevel::Info && level != engine::LogLevel::Warning) play.errors.emplace_back(text);
  });
  std::string error;
  std::optional<engine::InputScript> script = engine::InputScript::Load("assets/input/sandbox_cut.txt", &error);
  engine::Clock clock;
  engine::World world(clock);
  engine::WorldAudio audio(world);
  if (!script || !engine::InstallBuildList(world, MYCO_ASSET_DIR, error) || !world.LoadScene("sandbox")) {
    play.errors.push_back("the sandbox could not start: " + error);
    engine::Log::RemoveCallback(hook);
    return play;
  }
  engine::InputScriptPlayer player(std::move(*script), {float(kScreen.x), float(kScreen.y)});
  auto* colony = world.FindObjectOfType<game::Mushroom>();
  auto* steering = world.FindObjectOfType<game::DestroyMovement>();
  if (!colony || !steering) {
    play.errors.emplace_back("the sandbox has no colony or no touch steering");
    engine::Log::RemoveCallback(hook);
    return play;
  }
  // Taken from the loaded colony, so the final check follows the scene's own setting.
  play.minViableGroupCount = colony->minViableGroupCount;
  colony->OnRemove.Add([&](game::MushroomCell*) { ++play.removed; });

  engine::InputState& input = engine::GameInput();
  // Touches left in the shared input by an earlier user would otherwise mix with the script; it is
  // cleared again after the loop for the same reason.
  input = engine::InputState();
  for (int frame = 0; frame < kFrames; ++frame) {
    input.BeginFrame();
    // The script is applied between BeginFrame and RunFrame, so the world sees this frame's
    // touches. Time and number are those of the frame about to run: the first pass hands over
    // number 1.
    player.Update(input, clock.unscaledTime() + kFrame, frame + 1);
    world.RunFrame(kFrame);

    const bool down = FingerDown(input);
    // The increment runs only while the finger is down, so it counts those frames and is zero just
    // once. The snapshot is taken after that frame has run, so a cell removed during it counts as
    // removed before the touch.
    if (down && play.framesDown++ == 0) {
      play.removedBeforeTouch = play.removed;
      play.cellsAtFirstTouch = static_cast<int>(colony->activeCells().size());
    }
    const float expected = down ? 10.0f : 1.0f;
    bool dragRight = steering->drag.Value() == expected;
    // Each group has a body of its own, and all of them must carry the steering's drag, including
    // groups split off during the play.
    for (const auto& container : colony->_subGroupContainers)
      dragRight = dragRight && container->GetComponent<engine::RigidBody>()->LinearDrag() == expected;
    if (!dragRight && play.wrongDrag.empty())
      play.wrongDrag = "frame " + std::to_string(frame) + ": the drag is not " + std::to_string(expected);

    play.mostGroups = std::max(play.mostGroups, colony->_subGroups().size());
    int splitOff = 0;
    // Cells of all groups other than 0 are added together, then the highest frame is kept: groups
    // of 3 and 4 cells in one frame give 7.
    for (const game::MushroomCell* cell : colony->activeCells())
      if (cell->groupIndex() != 0) ++splitOff;
    play.largestSplitOff = std::max(play.largestSplitOff, splitOff);
  }
  input = engine::InputState();
  engine::Log::RemoveCallback(hook);
  return play;
}

TEST(SandboxScene, TheScriptedDragCutsTheColonyAndAPieceSplitsOff) {
  engine::AudioDevice::ForceSilent(true);
  // Colony growth draws on the random source, so a fixed seed keeps the counts checked below
  // repeatable.
  engine::Random::Seed(engine::RunOptions{}.seed);  // the seed of a run without --seed
  engine::Screen::SetSize(kScreen);
  game::UserInput::ResetTouchManagerForTests();
  app::RegisterGameTypes();

  const Play play = PlayTheSandbox();
  // The world was local to PlayTheSandbox and is already destroyed, so none of its objects outlive
  // the assets.
  engine::UnloadAllAssets();

  // Stops here on an error, since the counts of a play that never started would only add
  // misleading failures.
  ASSERT_TRUE(play.errors.empty()) << play.errors.front();
  EXPECT_GT(play.framesDown, 60) << "the script's finger was down for too short a time";
  EXPECT_EQ(play.wrongDrag, "") << "the drag should be 10 while the finger is down and 1 otherwise";
  EXPECT_GT(play.cellsAtFirstTouch, 100) << "the colony had not grown when the drag began";
  EXPECT_EQ(play.removedBeforeTouch, 0) << "cells were cut before the finger came";
  EXPECT_GT(play.removed, 5) << "the drag did not cut the colony";
  EXPECT_GT(play.mostGroups, 1u) << "the cut colony never fell apart into groups";
  EXPECT_GE(play.largestSplitOff, play.minViableGroupCount) << "no piece split off as a group of its own";
}

}  // namespace
