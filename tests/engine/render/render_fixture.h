// One offscreen context for the whole render suite (software GL, no display needed).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/graphics_context.h"
#include "engine/render/image.h"
#include "engine/render/shader_library.h"

namespace engine::testing {

inline constexpr int kWidth = 180;
inline constexpr int kHeight = 390;

class RenderTest : public ::testing::Test {
 public:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  static GraphicsContext& Context() { return *context_; }
  static ShaderLibrary& Shaders() { return *shaders_; }
  /// Pixel-space camera: one world unit per pixel, origin at the bottom left.
  static Matrix4x4 PixelProjection() { return Matrix4x4::Ortho(0, float(kWidth), 0, float(kHeight), -10, 10); }
  static Rgba8 ScreenPixel(int x, int yFromBottom) { return ReadScreen(*context_).PixelFromBottom(x, yFromBottom); }

 private:
  static std::unique_ptr<GraphicsContext> context_;
  static std::unique_ptr<ShaderLibrary> shaders_;
};

/// Channels equal within `tolerance` (software GL rounds blends a little differently).
::testing::AssertionResult Near(Rgba8 actual, Rgba8 expected, int tolerance = 3);

}  // namespace engine::testing
