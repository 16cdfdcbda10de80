// The shared offscreen context of the render tests.
#include "tests/engine/render/render_fixture.h"

#include <cstdlib>


namespace engine::testing {

// Keeps one offscreen GL context and one shader library alive across test suites; setup creates
// them once and then clears the screen to black before a test body runs. The library is defined
// after the context, so at program exit it is destroyed first.
std::unique_ptr<GraphicsContext> RenderTest::context_;
std::unique_ptr<ShaderLibrary> RenderTest::shaders_;

void RenderTest::SetUpTestSuite() {
  if (context_) return;
  std::string error;
  context_ = GraphicsContext::CreateOffscreen(kWidth, kHeight, &error);
  ASSERT_NE(context_, nullptr) << error;
  shaders_ = std::make_unique<ShaderLibrary>(std::string(MYCO_ASSET_DIR) + "/shaders");
}

void RenderTest::TearDownTestSuite() {
  // Kept for the whole test program: one SDL video start is enough and faster.
}

void RenderTest::SetUp() {
  // A failed creation leaves the pointer null, so stop before it is dereferenced.
  ASSERT_NE(context_, nullptr);
  // Bind before clearing: an earlier test may have left its own render target bound.
  context_->BindScreen();
  ClearFramebuffer(Color::Black());
}

::testing::AssertionResult Near(Rgba8 a, Rgba8 e, int tolerance) {
  auto close = [&](int x, int y) { return std::abs(x - y) <= tolerance; };
  if (close(a.r, e.r) && close(a.g, e.g) && close(a.b, e.b) && close(a.a, e.a)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(a.r) << ", " << int(a.g) << ", " << int(a.b) << ", "
                                       << int(a.a) << "), expected (" << int(e.r) << ", " << int(e.g) << ", "
                                       << int(e.b) << ", " << int(e.a) << ")";
}

}  // namespace engine::testing
