// Texture storage, uploads and sampler state.
#include "engine/render/texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/gl.h"

namespace engine {

namespace {

// Keeps a GL texture together with an optional copy of its pixels in CPU memory. Create sizes the
// copy and the GPU storage, the pixel setters write only to the copy, and Apply sends the whole
// copy to the GPU. RGBA8 uses the byte copy and RGBAFloat the float copy; the other formats leave
// both empty, and the pixel methods tell the cases apart by which vector has data. Methods that
// touch GL bind the texture to the active unit and leave it bound.
struct GlFormat {
  GLint internal;
  GLenum format;
  GLenum type;
};

GlFormat ToGl(TextureFormat f) {
  switch (f) {
    case TextureFormat::RGBA8: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case TextureFormat::RGBAFloat: return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
    case TextureFormat::RGBA16F: return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    case TextureFormat::R8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case TextureFormat::Depth: return {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT};
  }
  return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

// Adding 0.5 before the cut to an integer rounds to nearest: 0.5 becomes 127.5, then 128. Clamping
// first keeps values such as 2.0 at 255 instead of overflowing the byte.
uint8_t ToByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

std::shared_ptr<Texture> Texture::Create(int width, int height, TextureFormat format, bool mipmaps) {
  std::shared_ptr<Texture> t(new Texture());
  // Sizes below 1 are raised to 1, so GetPixel has a valid range to clamp to.
  t->width_ = std::max(width, 1);
  t->height_ = std::max(height, 1);
  t->format_ = format;
  t->mipmaps_ = mipmaps;
  const size_t count = size_t(t->width_) * size_t(t->height_) * 4;
  if (format == TextureFormat::RGBA8) t->bytes_.assign(count, 0);
  if (format == TextureFormat::RGBAFloat) t->floats_.assign(count, 0.0f);
  glGenTextures(1, &t->id_);
  // Null reserves storage without filling it; the zeros in the copy reach the GPU only with Apply.
  t->Allocate(nullptr);
  return t;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path, std::string* error) {
  int w = 0, h = 0, channels = 0;
  // The flip is a per-thread stb setting, so it is switched back right after the load to leave
  // other image loads on this thread unaffected.
  stbi_set_flip_vertically_on_load_thread(1);  // bottom row first, as GL reads it
  // The final 4 makes stb return RGBA whatever the file holds, which is the layout the copy below
  // expects.
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  stbi_set_flip_vertically_on_load_thread(0);
  if (!pixels) {
    if (error) *error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read image");
    return nullptr;
  }
  std::shared_ptr<Texture> t = Create(w, h, TextureFormat::RGBA8);
  std::memcpy(t->bytes_.data(), pixels, t->bytes_.size());
  stbi_image_free(pixels);
  t->Apply();
  return t;
}

Texture::~Texture() {
  if (id_) glDeleteTextures(1, &id_);
}

void Texture::Allocate(const void* data) {
  const GlFormat f = ToGl(format_);
  glBindTexture(GL_TEXTURE_2D, id_);
  // Rows are tightly packed. With GL's default alignment of 4, a one-channel row 5 pixels wide
  // would be read as 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, f.internal, width_, height_, 0, f.format, f.type, data);
  if (mipmaps_ && data) glGenerateMipmap(GL_TEXTURE_2D);
  // Wrap and filter belong to the texture object and are set here from the stored fields. GL's own
  // default minification filter expects mipmaps, and without them the texture would be incomplete.
  SetWrap(wrap_);
  SetFilter(filter_);
}

void Texture::SetWrap(TextureWrap wrap) {
  wrap_ = wrap;
  const GLint mode = wrap == TextureWrap::Repeat ? GL_REPEAT : wrap == TextureWrap::Mirror ? GL_MIRRORED_REPEAT
                                                                                              : GL_CLAMP_TO_EDGE;
  glBindTexture(GL_TEXTURE_2D, id_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

// Mipmap modes apply to minification only, since magnification has no smaller levels to read.
// Trilinear on a texture without mipmaps falls back to plain linear.
void Texture::SetFilter(TextureFilter filter) {
  filter_ = filter;
  GLint minFilter = filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
  if (mipmaps_ && filter == TextureFilter::Trilinear) minFilter = GL_LINEAR_MIPMAP_LINEAR;
  else if (mipmaps_ && filter == TextureFilter::Bilinear) minFilter = GL_LINEAR_MIPMAP_NEAREST;
  glBindTexture(GL_TEXTURE_2D, id_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR);
}

void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Four values per pixel, row by row from the bottom: in a texture 4 wide, pixel (2, 1) starts at
  // (4 + 2) * 4 = 24.
  const size_t i = (size_t(y) * size_t(width_) + size_t(x)) * 4;
  if (!bytes_.empty()) {
    bytes_[i] = ToByte(c.r), bytes_[i + 1] = ToByte(c.g), bytes_[i + 2] = ToByte(c.b), bytes_[i + 3] = ToByte(c.a);
  } else if (!floats_.empty()) {
    floats_[i] = c.r, floats_[i + 1] = c.g, floats_[i + 2] = c.b, floats_[i + 3] = c.a;
  }
}

Color Texture::GetPixel(int x, int y) const {
  // Reads outside the texture return the nearest edge pixel, whereas SetPixel drops writes out
  // there.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const size_t i = (size_t(y) * size_t(width_) + size_t(x)) * 4;
  if (!bytes_.empty()) return Color::FromBytes(bytes_[i], bytes_[i + 1], bytes_[i + 2], bytes_[i + 3]);
  if (!floats_.empty()) return {floats_[i], floats_[i + 1], floats_[i + 2], floats_[i + 3]};
  return Color::Clear();
}

void Texture::SetPixels(std::span<const Color> pixels) {
  if (pixels.size() != size_t(width_) * size_t(height_)) {
    Log::Error("Texture::SetPixels: got " + std::to_string(pixels.size()) + " pixels for a " +
               std::to_string(width_) + "x" + std::to_string(height_) + " texture");
    return;
  }
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPixel(x, y, pixels[size_t(y) * size_t(width_) + size_t(x)]);
}

void Texture::SetPixels32(std::span<const uint8_t> rgba) {
  if (rgba.size() != size_t(width_) * size_t(height_) * 4) {
    Log::Error("Texture::SetPixels32: got " + std::to_string(rgba.size()) + " bytes for a " +
               std::to_string(width_) + "x" + std::to_string(height_) + " texture");
    return;
  }
  if (!bytes_.empty()) {
    std::copy(rgba.begin(), rgba.end(), bytes_.begin());
  } else {
    // Bytes 0 to 255 become 0 to 1. In a format without a copy floats_ is empty, so the loop does
    // nothing.
    for (size_t i = 0; i < floats_.size(); ++i) floats_[i] = rgba[i] / 255.0f;
  }
}

void Texture::Apply() {
  const void* data = !bytes_.empty() ? static_cast<const void*>(bytes_.data())
                                     : !floats_.empty() ? static_cast<const void*>(floats_.data()) : nullptr;
  if (!data) return;
  const GlFormat f = ToGl(format_);
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Replaces the contents of the storage Allocate made, so size and format must still match it;
  // neither changes after Create.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, f.format, f.type, data);
  if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
}

}  // namespace engine
