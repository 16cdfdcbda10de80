// Pictures in memory: reading back what was drawn, and PNG files (screenshots, test fixtures).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GraphicsContext;
class RenderTarget;

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
};

/// RGBA8 rows stored top row first, as in a PNG file.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  /// y counted from the top row (file order).
  [[nodiscard]] Rgba8 PixelFromTop(int x, int y) const;
  /// y counted from the bottom row (screen and touch order).
  [[nodiscard]] Rgba8 PixelFromBottom(int x, int y) const { return PixelFromTop(x, height - 1 - y); }
};

/// Reads the whole drawable of the screen / the colour of a render target, upright.
[[nodiscard]] Image ReadScreen(const GraphicsContext& context);
[[nodiscard]] Image ReadRenderTarget(const RenderTarget& target);

bool SavePng(const Image& image, const std::string& path, std::string* error);
[[nodiscard]] std::optional<Image> LoadPngImage(const std::string& path, std::string* error);

}  // namespace engine
