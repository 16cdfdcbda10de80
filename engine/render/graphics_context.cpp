// SDL window and GL context creation, windowed or through the offscreen video driver.
#include "engine/render/graphics_context.h"

#include <SDL2/SDL.h>

#include <cstring>

#ifdef __linux__
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/core/log.h"
#include "engine/render/gl.h"

namespace engine {

// Opens an SDL window with an OpenGL 3.3 core context, visible or offscreen, and manages its
// framebuffer, viewport and presentation. Creation runs in strict order: video subsystem, context
// attributes, window, context, version check, shared GL objects. The handles are stored as they
// are made, so a failure at any step lets the destructor undo just what exists. The free functions
// at the end act on whatever framebuffer is bound.
struct GraphicsContext::SdlHandles {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  bool ownsVideo = false;
};

namespace {

// SDL reads these attributes when the window and context are created, so they must be set before
// either.
void RequestCoreProfile() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

// Mesa's DRI drivers leave a small allocation behind that LeakSanitizer reports as lost once SDL
// unloads the driver. Keeping the driver mapped until exit keeps sanitizer runs clean and costs nothing.
void PinGlDrivers() {
#ifdef __linux__
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // RTLD_NOLOAD opens only a library that is already loaded, and RTLD_NODELETE keeps it
        // mapped from then on. The returned handle is not needed for that.
        if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        // Zero tells dl_iterate_phdr to go on to the next library.
        return 0;
      },
      nullptr);
#endif
}

}  // namespace

std::unique_ptr<GraphicsContext> GraphicsContext::CreateOffscreen(int width, int height, std::string* error) {
  GraphicsContextDef def;
  def.offscreen = true;
  def.width = width;
  def.height = height;
  return Create(def, error);
}

std::unique_ptr<GraphicsContext> GraphicsContext::Create(const GraphicsContextDef& def, std::string* error) {
  // Returning null from here also destroys the half-built context once `ctx` exists, which
  // releases its handles.
  auto fail = [&](const std::string& what) -> std::unique_ptr<GraphicsContext> {
    if (error) *error = what;
    return nullptr;
  };
  if (def.width <= 0 || def.height <= 0) return fail("graphics: render size must be positive");

  std::unique_ptr<GraphicsContext> ctx(new GraphicsContext());
  ctx->sdl_ = std::make_unique<SdlHandles>();
  ctx->offscreen_ = def.offscreen;

  if (def.offscreen) {
    // The driver is picked when the video subsystem starts; asking for it here keeps a stray DISPLAY
    // from opening a real window in a headless run.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && std::string(SDL_GetCurrentVideoDriver()) != "offscreen")
      return fail("graphics: SDL video already started with driver '" + std::string(SDL_GetCurrentVideoDriver()) +
                  "', cannot render offscreen");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      return fail(std::string("graphics: cannot start SDL video: ") + SDL_GetError());
    // Recorded only when this call started video, so the destructor does not shut down a subsystem
    // that someone else began.
    ctx->sdl_->ownsVideo = true;
  }

  RequestCoreProfile();
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (def.offscreen) {
    flags |= SDL_WINDOW_HIDDEN;
  } else {
    // On high-density displays the drawable may then have more pixels than the window size asked
    // for, so viewports come from DrawableSize and not from `def`.
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  ctx->sdl_->window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       def.width, def.height, flags);
  if (!ctx->sdl_->window) return fail(std::string("graphics: cannot open the window: ") + SDL_GetError());
  ctx->sdl_->gl = SDL_GL_CreateContext(ctx->sdl_->window);
  if (!ctx->sdl_->gl)
    return fail(std::string("graphics: cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
  // epoxy reports 3.3 as 33. The query needs a current context, which SDL_GL_CreateContext has
  // just provided.
  if (epoxy_gl_version() < 33) return fail("graphics: OpenGL 3.3 or newer is required, got " + ctx->Describe());

  // A missing vsync is only a warning, and only if it was requested; offscreen contexts skip the
  // call altogether.
  if (!def.offscreen && SDL_GL_SetSwapInterval(def.vsync ? 1 : 0) != 0 && def.vsync)
    Log::Warning(std::string("graphics: vsync unavailable: ") + SDL_GetError());

  // This has to wait until the context exists, because the driver libraries are loaded by then.
  PinGlDrivers();
  detail::CreateSharedGlResources();
  ctx->BindScreen();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Log::Info("graphics: " + ctx->Describe());
  return ctx;
}

// Teardown reverses creation: the shared texture needs the live context, and the context goes
// before its window. Each handle is tested because creation may have stopped early.
GraphicsContext::~GraphicsContext() {
  if (!sdl_) return;
  if (sdl_->gl) {
    detail::DestroySharedGlResources();
    SDL_GL_DeleteContext(sdl_->gl);
  }
  if (sdl_->window) SDL_DestroyWindow(sdl_->window);
  if (sdl_->ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vector2Int GraphicsContext::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
  return {w, h};
}

bool GraphicsContext::IsFullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP includes the plain fullscreen bit, so this is true in either
  // mode.
  return (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void GraphicsContext::SetFullscreen(bool on) {
  // Offscreen contexts ignore the request, and asking for the current state does nothing.
  if (offscreen_ || on == IsFullscreen()) return;
  if (SDL_SetWindowFullscreen(sdl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string("graphics: cannot change fullscreen: ") + SDL_GetError());
}

// Framebuffer 0 is the window's own. The viewport is reset as well, since it is separate state
// that may still hold a camera's or render target's rectangle.
void GraphicsContext::BindScreen() const {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const Vector2Int size = DrawableSize();
  glViewport(0, 0, size.x, size.y);
}

void GraphicsContext::Present() {
  if (!offscreen_) SDL_GL_SwapWindow(sdl_->window);
}

void GraphicsContext::Finish() const { glFinish(); }

std::string GraphicsContext::Describe() const {
  // glGetString can return null on failure, and "?" then stands in for the text.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
}

// Clears only the current viewport's rectangle, so SetViewport must come first. Afterwards depth
// writes are on and the scissor test is off, whatever they were before.
void ClearFramebuffer(Color color, bool clearDepth) {
  glClearColor(color.r, color.g, color.b, color.a);
  glDepthMask(GL_TRUE);  // a material may have left depth writes off, which would block the clear
  // glClear ignores the viewport; the scissor box keeps a camera's clear inside its own rectangle.
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
  glClear(GL_COLOR_BUFFER_BIT | (clearDepth ? GL_DEPTH_BUFFER_BIT : 0));
  glDisable(GL_SCISSOR_TEST);
}

void SetViewport(RectInt pixels) { glViewport(pixels.x, pixels.y, pixels.width, pixels.height); }

}  // namespace engine
