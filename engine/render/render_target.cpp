// Framebuffer objects with texture attachments.
#include "engine/render/render_target.h"

#include "engine/render/gl.h"

namespace engine {

// Pairs one framebuffer object with a colour texture and an optional depth texture. Create fixes
// the format and the depth choice, then Build makes the textures and attaches them. Resize runs
// Build again on the same framebuffer object, so its id stays while the textures are replaced. The
// destructor deletes only the framebuffer object; the textures are shared pointers and live on
// with any other holder.
std::unique_ptr<RenderTarget> RenderTarget::Create(int width, int height, TextureFormat color, bool depth,
                                                   std::string* error) {
  if (color != TextureFormat::RGBA8 && color != TextureFormat::RGBA16F) {
    if (error) *error = "render target: colour format must be RGBA8 or RGBA16F";
    return nullptr;
  }
  std::unique_ptr<RenderTarget> rt(new RenderTarget());
  rt->width_ = width;
  rt->height_ = height;
  rt->format_ = color;
  rt->hasDepth_ = depth;
  glGenFramebuffers(1, &rt->fbo_);
  if (!rt->Build(error)) return nullptr;
  return rt;
}

RenderTarget::~RenderTarget() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
}

bool RenderTarget::Build(std::string* error) {
  if (width_ <= 0 || height_ <= 0) {
    if (error) *error = "render target: size must be positive";
    return false;
  }
  color_ = Texture::Create(width_, height_, format_);
  depth_ = hasDepth_ ? Texture::Create(width_, height_, TextureFormat::Depth) : nullptr;
  if (depth_) depth_->SetFilter(TextureFilter::Point);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_->Id(), 0);
  // Texture id 0 detaches the attachment point, which is how a target without depth is set up.
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_ ? depth_->Id() : 0, 0);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // Framebuffer 0 is left bound, whatever was bound before, so a caller that was drawing into a
  // target must bind it again.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    if (error) *error = "render target: framebuffer incomplete (status " + std::to_string(status) + ")";
    return false;
  }
  return true;
}

void RenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
}

bool RenderTarget::Resize(int width, int height, std::string* error) {
  if (width == width_ && height == height_) return true;
  width_ = width;
  height_ = height;
  return Build(error);
}

}  // namespace engine
