// Frame cost of the UI offscreen at 1080 x 2340: the demo panel's layout pass, its drawing, and a
// console-sized list of 200 labels in a scroll view; heap allocations of steady frames.
#include <cstdio>
#include <string>

#include "bench/support/bench_support.h"
#include "engine/core/time.h"
#include "engine/input/input_state.h"
#include "engine/render/graphics_context.h"
#include "engine/render/shader_library.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/demo/ui_demo.h"
#include "engine/ui/event_system.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"

namespace {

// Measures the UI in two stages on one world: first the demo panel alone, then the same panel with
// a long log on top. Each stage times the layout pass by itself, then whole drawn frames, then
// counts allocations with the same draw function. The order matters, since nothing is removed
// between stages: the log figures include the demo panel's cost.
constexpr int kWidth = 1080, kHeight = 2340;
constexpr int kWarmup = 5, kFrames = 40;

template <typename Frame>
double MeanMs(Frame frame) {
  return bench::MeanMs(frame, kFrames, kWarmup);
}

// Warms up before counting, so buffers that grow during the first few frames are left out.
template <typename Frame>
double AllocationsPerFrame(Frame frame) {
  return bench::AllocationsPerCall(frame, kFrames, kWarmup, bench::CppAllocations);
}

// A console's log: 200 one-line labels stacked in a scroll view.
void BuildLog(engine::World& world) {
  using namespace engine;
  SceneObject* root = world.CreateObject("Log");
  root->AddComponent<Canvas>()->sortingOrder = 10;
  SceneObject* view = world.CreateObject("View", root);
  EnsureRect(*view).Stretch(40, 1200, 40, 100);
  view->AddComponent<UiImage>()->color = Color(0, 0, 0, 0.6f);
  view->AddComponent<RectMask>();
  auto* scroll = view->AddComponent<ScrollView>();
  SceneObject* content = world.CreateObject("Content", view);
  UiRect& rect = EnsureRect(*content);
  // Anchored along the parent's top edge with the pivot at the top, so the content spans the
  // view's width and grows downwards as its height is fitted.
  rect.anchorMin = {0, 1};
  rect.anchorMax = {1, 1};
  rect.pivot = {0.5f, 1};
  rect.sizeDelta = {0, 0};
  auto* box = content->AddComponent<VerticalLayout>();
  box->controlChildWidth = box->controlChildHeight = true;
  box->childForceExpandHeight = false;
  // Fits the height to what the layout prefers, so the starting size of zero does not need to know
  // about the 200 lines.
  content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  scroll->content = &rect;
  for (int i = 0; i < 200; ++i) {
    SceneObject* line = world.CreateObject("Line", content);
    EnsureRect(*line);
    auto* label = line->AddComponent<Label>();
    label->fontSize = 26;
    label->SetText("Warning: line " + std::to_string(i) + " of the log, long enough to look like one");
  }
}

}  // namespace

int main() {
  using namespace engine;
  std::string error;
  auto ctx = GraphicsContext::CreateOffscreen(kWidth, kHeight, &error);
  if (!ctx) {
    std::fprintf(stderr, "ui_bench: %s\n", error.c_str());
    return 1;
  }
  ShaderLibrary shaders(std::string(MYCO_ASSET_DIR) + "/shaders");
  Clock clock;
  World world(clock);
  UiSystem& ui = UiSystem::For(world);
  if (!ui.Attach(shaders, &error)) {
    std::fprintf(stderr, "ui_bench: %s\n", error.c_str());
    return 1;
  }
  // The same size that the draw function passes to Render, so layout and drawing agree.
  ui.SetScreenSize({kWidth, kHeight});
  BuildUiDemo(world);
  // Runs one frame before measuring, so the work of a newly built scene stays out of the figures;
  // the log gets the same treatment below.
  world.RunFrame(1 / 60.0f);

  auto draw = [&] {
    ctx->BindScreen();
    ClearFramebuffer(Color::Black());
    ui.Render({kWidth, kHeight});
    // Waits for the GPU, so its work counts towards the frame time.
    ctx->Finish();
  };
  std::printf("ui_demo_layout_ms: %.4f\n", MeanMs([&] { ui.UpdateLayout(); }));
  std::printf("ui_demo_frame_ms: %.4f\n", MeanMs(draw));
  std::printf("ui_demo_allocations_per_frame: %.1f\n", AllocationsPerFrame(draw));
  EventSystem* events = EventSystem::Current(world);
  // A finger at the exact centre of the screen (1080 / 2, 2340 / 2). It is not lifted again, so
  // the event system has a held pointer to handle in each timed call.
  GameInput().FingerDown(1, {540, 1170});
  std::printf("ui_event_system_ms: %.4f\n", MeanMs([&] {
    // Each call starts a new input frame before processing, as a running game would, so the press
    // counts as new at most once.
    GameInput().BeginFrame();
    events->Process(GameInput());
  }));

  BuildLog(world);
  world.RunFrame(1 / 60.0f);
  std::printf("ui_log200_layout_ms: %.4f\n", MeanMs([&] { ui.UpdateLayout(); }));
  std::printf("ui_log200_frame_ms: %.4f\n", MeanMs(draw));
  std::printf("ui_log200_allocations_per_frame: %.1f\n", AllocationsPerFrame(draw));
  return 0;
}
