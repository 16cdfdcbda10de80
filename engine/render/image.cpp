// Framebuffer readback and PNG reading and writing.
#include "engine/render/image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "engine/render/gl.h"
#include "engine/render/graphics_context.h"
#include "engine/render/render_target.h"

namespace engine {

namespace {

// GL returns the bottom row first; files and Image keep the top row first.
Image ReadBoundFramebuffer(int width, int height) {
  // glReadPixels takes its pixels from whichever framebuffer is bound for reading, so the caller
  // binds the source first and passes that source's size.
  Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(size_t(width) * size_t(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  const size_t stride = size_t(width) * 4;
  std::vector<uint8_t> row(stride);
  // Swaps rows from both ends towards the middle. With height 5, rows 0 and 4 and then 1 and 3
  // change places, while row 2 stays where it is.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = image.rgba.data() + size_t(y) * stride;
    uint8_t* b = image.rgba.data() + size_t(height - 1 - y) * stride;
    std::memcpy(row.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row.data(), stride);
  }
  return image;
}

}  // namespace

// Outside the picture the result is all zeros, transparent black. In a picture 4 wide, x = 1 and y
// = 2 start at byte (2 · 4 + 1) · 4 = 36.
Rgba8 Image::PixelFromTop(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Image ReadScreen(const GraphicsContext& context) {
  context.BindScreen();
  const auto size = context.DrawableSize();
  return ReadBoundFramebuffer(size.x, size.y);
}

// The target stays bound afterwards, so the caller must bind the screen again before drawing
// there.
Image ReadRenderTarget(const RenderTarget& target) {
  target.Bind();
  return ReadBoundFramebuffer(target.Width(), target.Height());
}

bool SavePng(const Image& image, const std::string& path, std::string* error) {
  // stb gets a bare pointer and reads height · width · 4 bytes from it, so a shorter buffer would
  // be read past its end.
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
    if (error) *error = path + ": image is empty or its size does not match its pixels";
    return false;
  }
  // The flip flag is global to stb; setting it here keeps another caller's choice from turning the
  // file upside down.
  stbi_flip_vertically_on_write(0);
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    if (error) *error = path + ": cannot write the PNG file";
    return false;
  }
  return true;
}

std::optional<Image> LoadPngImage(const std::string& path, std::string* error) {
  int w = 0, h = 0, channels = 0;
  stbi_set_flip_vertically_on_load_thread(0);
  // The final 4 makes stb expand every picture to RGBA; `channels` receives the file's own count
  // and is not needed.
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    if (error) *error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read image");
    return std::nullopt;
  }
  Image image;
  image.width = w;
  image.height = h;
  image.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
  stbi_image_free(pixels);
  return image;
}

}  // namespace engine
