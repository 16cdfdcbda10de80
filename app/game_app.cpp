// Start-up order: log, random seed, platform, clock and World, the game's types, the build list, the
// first scene, then frames until the run ends.
#include "app/game_app.h"

#include <cstdio>

#include "app/game_types.h"
#include "app/platform.h"
#include "engine/audio/world_audio.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/scene_files.h"
#include "engine/render/graphics_context.h"
#include "engine/render/render_system.h"
#include "engine/render/shader_library.h"
#include "engine/runtime/runner.h"
#include "engine/scene/world.h"
#include "engine/ui/demo/ui_demo.h"
#include "engine/ui/ui_system.h"
#include "engine/render/demo/render_demo.h"
#include "engine/storage/data_root.h"

namespace app {
namespace {

// The engine's showcases are built in code; they follow the designer's scenes in the build list.
void AddCodeBuiltScenes(engine::World& world) {
  std::vector<engine::BuildEntry> list = world.BuildList();
  list.push_back({"ui_demo", engine::BuildUiDemoScene});
  list.push_back({"render_demo", engine::BuildRenderDemo});
  world.SetBuildList(std::move(list));
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "myco: %s\n", message.c_str());
  return 1;
}

}  // namespace

int RunGame(const engine::RunOptions& options) {
  if (!options.logFile.empty() && !engine::Log::SetFile(options.logFile)) {
    std::fprintf(stderr, "myco: cannot write the log file '%s'\n", options.logFile.c_str());
    return 2;
  }
  engine::Random::Seed(options.seed);
  if (!options.dataRoot.empty()) engine::SetDataRoot(options.dataRoot);

  std::string error;
  auto platform = GamePlatform::Create(options.headless, !options.screenshot.empty(), error);
  if (!platform) return Fail(error);
  if (!options.inputScript.empty() && !platform->LoadInputScript(options.inputScript, error)) return Fail(error);

  // A headless run is a test or a tool: keep time on the silent device rather than probe for speakers.
  if (platform->IsHeadless()) engine::AudioDevice::ForceSilent(true);

  // Shaders hold GL objects: made after the context, gone before it, and outliving the World's renderers.
  engine::ShaderLibrary shaders(std::string(MYCO_ASSET_DIR) + "/shaders");
  engine::Clock& clock = engine::GameClock();
  engine::World world(clock);
  engine::WorldAudio audio(world);
  RegisterGameTypes();
  if (!engine::InstallBuildList(world, MYCO_ASSET_DIR, error)) return Fail(error);
  AddCodeBuiltScenes(world);
  if (engine::GraphicsContext* graphics = platform->Graphics()) {
    auto& render = world.GetSystem<engine::RenderSystem>();
    render.Attach(*graphics, shaders);
    if (!engine::UiSystem::For(world).AttachTo(render, &error)) return Fail(error);
  }

  // Outside play the first scene loads at once, so a scene that cannot load stops the run here.
  const bool loaded = options.scene.empty() ? world.LoadScene(0) : world.LoadScene(options.scene);
  if (!loaded) return Fail("the scene '" + (options.scene.empty() ? std::string("boot") : options.scene) +
                           "' could not be loaded (the log says why)");

  engine::Runner runner(world, *platform, options, /*realTime=*/!platform->IsHeadless());
  runner.beforeFrame = [&](double time, int64_t frame) { platform->FeedScript(time, frame); };
  engine::Log::Info("Myco starts");
  return runner.Run();
}

}  // namespace app
