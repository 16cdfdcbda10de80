// GPU textures: loaded from PNG, filled with pixels in code, or the attachments of a render target.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TextureFormat : uint8_t {
  RGBA8,      // 8 bits per channel
  RGBAFloat,  // 32-bit float per channel
  RGBA16F,    // half floats: render targets for effects that go above 1
  R8,         // one channel: glyph atlases
  Depth,      // 24-bit depth: render targets
};
enum class TextureWrap : uint8_t { Clamp, Repeat, Mirror };
enum class TextureFilter : uint8_t { Point, Bilinear, Trilinear };

/// - Pixel (0, 0) is the bottom-left corner, as are uv (0, 0); a PNG's top row becomes the top.
/// - RGBA8 and RGBAFloat textures keep a copy of their pixels: SetPixel/SetPixels change the copy,
///   Apply() sends it to the GPU. Other formats have no copy (GetPixel returns clear).
/// - Default wrap Clamp, filter Bilinear.
class Texture {
 public:
  [[nodiscard]] static std::shared_ptr<Texture> Create(int width, int height,
                                                       TextureFormat format = TextureFormat::RGBA8,
                                                       bool mipmaps = false);
  /// Null with "path: reason" in `error` when the file is missing or not an image.
  [[nodiscard]] static std::shared_ptr<Texture> LoadPng(const std::string& path, std::string* error);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }
  [[nodiscard]] TextureFormat Format() const { return format_; }
  [[nodiscard]] uint32_t Id() const { return id_; }

  void SetWrap(TextureWrap wrap);
  void SetFilter(TextureFilter filter);
  [[nodiscard]] TextureWrap Wrap() const { return wrap_; }
  [[nodiscard]] TextureFilter Filter() const { return filter_; }

  void SetPixel(int x, int y, Color c);
  [[nodiscard]] Color GetPixel(int x, int y) const;
  /// width × height colours, bottom row first. A wrong count is ignored with an error in the log.
  void SetPixels(std::span<const Color> pixels);
  /// width × height × 4 bytes RGBA, bottom row first.
  void SetPixels32(std::span<const uint8_t> rgba);
  /// Sends the pixel copy to the GPU (and rebuilds mipmaps when the texture has them).
  void Apply();

 private:
  Texture() = default;
  void Allocate(const void* data);
  int width_ = 0, height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA8;
  TextureWrap wrap_ = TextureWrap::Clamp;
  TextureFilter filter_ = TextureFilter::Bilinear;
  bool mipmaps_ = false;
  uint32_t id_ = 0;
  std::vector<uint8_t> bytes_;   // RGBA8 copy
  std::vector<float> floats_;    // RGBAFloat copy
};

}  // namespace engine
