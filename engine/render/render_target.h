// An offscreen picture to draw into: a colour texture and, when asked for, a depth texture.
#pragma once

#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace engine {

/// Screen effects draw the camera's picture into one of these, then through a material to the screen.
class RenderTarget {
 public:
  /// `color` is RGBA8 or RGBA16F. Null with a reason in `error` when the driver refuses the combination.
  [[nodiscard]] static std::unique_ptr<RenderTarget> Create(int width, int height,
                                                            TextureFormat color = TextureFormat::RGBA8,
                                                            bool depth = false, std::string* error = nullptr);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  /// Makes this the framebuffer drawn into, with a viewport covering all of it.
  void Bind() const;
  /// New attachments of the new size (the old picture is lost); false with `error` if that fails.
  bool Resize(int width, int height, std::string* error = nullptr);

  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }
  [[nodiscard]] const std::shared_ptr<Texture>& ColorTexture() const { return color_; }
  /// Null without depth.
  [[nodiscard]] const std::shared_ptr<Texture>& DepthTexture() const { return depth_; }
  [[nodiscard]] uint32_t Framebuffer() const { return fbo_; }

 private:
  RenderTarget() = default;
  bool Build(std::string* error);
  int width_ = 0, height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA8;
  bool hasDepth_ = false;
  uint32_t fbo_ = 0;
  std::shared_ptr<Texture> color_;
  std::shared_ptr<Texture> depth_;
};

}  // namespace engine
