// GL objects every primitive shares: the fallback white texture, made and freed with the context.
#include "engine/render/gl.h"

#include <cstdio>

namespace engine::detail {

namespace {
// Holds the white texture shared by the renderer and collects GL errors as text. Creation and
// destruction both need the context current, and the id is 0 outside that span.
GLuint gWhiteTexture = 0;
}

std::string TakeGlErrors() {
  std::string errors;
  // Each glGetError call returns and clears one flag, hence the loop; two errors might read
  // "0x0500, 0x0502".
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    if (!errors.empty()) errors += ", ";
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", e);
    errors += buf;
  }
  return errors;
}

GLuint WhiteTextureId() { return gWhiteTexture; }

void CreateSharedGlResources() {
  if (gWhiteTexture != 0) return;
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &gWhiteTexture);
  glBindTexture(GL_TEXTURE_2D, gWhiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps, and with only level 0 the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void DestroySharedGlResources() {
  if (gWhiteTexture != 0) glDeleteTextures(1, &gWhiteTexture);
  // Zero lets a later context create the texture afresh.
  gWhiteTexture = 0;
}

}  // namespace engine::detail
