// The frame's drawing: cameras in order, their renderers sorted, screen effects through pooled
// targets, then the overlays.
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/fullscreen_pass.h"
#include "engine/render/gl.h"
#include "engine/render/graphics_context.h"
#include "engine/render/line_drawer.h"
#include "engine/render/material.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_types.h"
#include "engine/render/screen_effect.h"
#include "engine/render/shader_library.h"
#include "engine/render/sprite_batch.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

// Targets left unused this many frames go (a resized window leaves the old sizes behind).
constexpr uint64_t kTargetIdleFrames = 3;

// Distances run from pixel centres to the middle of the texture. With side 64 the radius is 32:
// the soft disc has alpha 0.25 at distance 16 (0.5 squared), while the hard one goes from 1 at
// 31.5 to 0 at 32.5.
std::shared_ptr<Texture> MakeDisc(int side, bool soft) {
  auto texture = Texture::Create(side, side);
  const float radius = float(side) * 0.5f;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const float d = Vector2::Distance({float(x) + 0.5f, float(y) + 0.5f}, {radius, radius});
      float alpha;
      if (soft) {
        const float t = std::max(0.0f, 1 - d / radius);
        alpha = t * t;
      } else {
        alpha = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);  // one pixel of smooth edge
      }
      // Colour stays white where alpha is 0, so filtering across the edge mixes in no dark colour.
      texture->SetPixel(x, y, {1, 1, 1, alpha});
    }
  texture->Apply();
  return texture;
}

std::shared_ptr<Texture> MakeWhite(int side) {
  auto texture = Texture::Create(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) texture->SetPixel(x, y, Color::White());
  texture->Apply();
  return texture;
}

// glClear ignores the viewport but obeys the scissor box and the depth mask. Depth writes are
// therefore switched on first, and the scissor box confines the clear to the viewport, leaving
// depth outside it untouched. The scissor test is off afterwards and depth writes stay on.
void ClearDepth() {
  glDepthMask(GL_TRUE);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace

RenderSystem::RenderSystem(World& world) : world_(world) {
  cameras_.reserve(8);
  order_.reserve(8);
  renderers_.reserve(1024);
  items_.reserve(1024);
  effects_.reserve(8);
}

RenderSystem::~RenderSystem() {
  // The hook's callback captures this object, so it must be gone from the world before the object
  // is. Zero means Attach never registered one.
  if (hook_) world_.RemoveHook(hook_);
}

void RenderSystem::Attach(GraphicsContext& context, ShaderLibrary& shaders) {
  if (context_) {
    Log::Warning("RenderSystem::Attach: already attached; the first context stays");
    return;
  }
  context_ = &context;
  shaders_ = &shaders;
  batch_ = std::make_unique<SpriteBatch>();
  lines_ = std::make_unique<LineDrawer>();
  fullscreen_ = std::make_unique<FullscreenPass>();
  std::string error;
  // A failure here does not stop the attachment: cameras that draw straight into their output need
  // no copy material, and RenderCamera checks for null before copying.
  copyMaterial_ = Material::Create(shaders, "blit", &error);
  if (copyMaterial_)
    copyMaterial_->blend = BlendMode::Opaque;
  else
    Log::Error("RenderSystem: no copy material, screen effects will show nothing: " + error);
  hook_ = world_.AddHook(FrameHook::Render, [this] { RenderFrame(); });
}

Vector2Int RenderSystem::ScreenSize() const { return context_ ? context_->DrawableSize() : Screen::Size(); }

// --- Registration -------------------------------------------------------------------------------------

void RenderSystem::AddCamera(Camera& camera) { cameras_.push_back(&camera); }

void RenderSystem::RemoveCamera(Camera& camera) { std::erase(cameras_, &camera); }

// The position in this list becomes the final tie-break in DrawScene, so renderers that are
// otherwise equal draw in the order they were added.
void RenderSystem::AddRenderer(Renderer& renderer) { renderers_.push_back(&renderer); }

void RenderSystem::RemoveRenderer(Renderer& renderer) {
  // From the back: pooled objects that were enabled last are the ones switched off most often.
  auto it = std::find(renderers_.rbegin(), renderers_.rend(), &renderer);
  // A reverse iterator's base is one past the element it refers to, so stepping on once before
  // taking the base gives the element itself. Erasing, rather than swapping with the last, keeps
  // the order of the others.
  if (it != renderers_.rend()) renderers_.erase(std::next(it).base());
}

RenderSystem::OverlayId RenderSystem::AddOverlay(std::function<void(Vector2Int)> draw, int order) {
  const OverlayId id = nextOverlay_++;
  // Inserting before the first greater order keeps the list sorted and puts equal orders in the
  // order they were added: with 0 and 5 present, another 0 goes between them.
  auto at = std::find_if(overlays_.begin(), overlays_.end(), [&](const Overlay& o) { return o.order > order; });
  overlays_.insert(at, {id, order, std::move(draw)});
  return id;
}

void RenderSystem::RemoveOverlay(OverlayId id) {
  std::erase_if(overlays_, [&](const Overlay& o) { return o.id == id; });
}

// --- Materials and textures ---------------------------------------------------------------------------

std::shared_ptr<Material> RenderSystem::DefaultMaterial(const Renderer& renderer) {
  // Nothing is recorded before Attach, so the same renderer kind can still get its material later.
  if (!shaders_) return nullptr;
  // typeid on the reference gives the object's actual class, so all renderers of one class share
  // one default material, configured by the first to ask.
  const std::type_index kind(typeid(renderer));
  for (const KindMaterial& k : defaults_)
    if (k.kind == kind) return k.material;
  std::string error;
  auto material = Material::Create(*shaders_, renderer.DefaultShader(), &error);
  if (material)
    renderer.ConfigureDefaultMaterial(*material);
  else
    Log::Error(std::string(renderer.TypeName()) + ": no default material: " + error);
  defaults_.push_back({kind, material});  // a failure is remembered, so it is reported once
  return material;
}

// The renderer's own material wins, then the shared one, then the one from its asset, then the
// default of its kind. Null makes DrawScene leave the renderer out.
const Material* RenderSystem::MaterialFor(Renderer& renderer) {
  if (renderer.own_) {
    // An own material still waiting for a shader takes the shader and render states of its kind's
    // default once. If there is no default, the flag stays set and the next draw tries again.
    if (renderer.ownNeedsShader_) {
      const auto fallback = DefaultMaterial(renderer);
      if (!fallback) return nullptr;
      Material& own = *renderer.own_;
      own.SetShader(fallback->GetShader());
      own.blend = fallback->blend;
      own.depthTest = fallback->depthTest;
      own.depthWrite = fallback->depthWrite;
      own.cullBackFaces = fallback->cullBackFaces;
      renderer.ownNeedsShader_ = false;
    }
    // An own material without a shader hides the renderer; it does not fall through to the shared
    // or default material.
    return renderer.own_->GetShader() ? renderer.own_.get() : nullptr;
  }
  // The asset is asked only while no shared material is set, and its answer is kept, so later
  // frames skip this step.
  if (!renderer.shared_ && renderer.materialAsset) renderer.shared_ = renderer.materialAsset->GetMaterial();
  if (renderer.shared_) return renderer.shared_->GetShader() ? renderer.shared_.get() : nullptr;
  // The raw pointer outlives the temporary shared pointer because defaults_ holds a reference too.
  return DefaultMaterial(renderer).get();
}

std::shared_ptr<Texture> RenderSystem::BuiltinTexture(std::string_view name) {
  // Each texture is made on first request and kept, so callers asking for the same name share it.
  for (const NamedTexture& t : builtins_)
    if (t.name == name) return t.texture;
  if (!context_) {
    Log::Error("RenderSystem::BuiltinTexture('" + std::string(name) + "'): attach a graphics context first");
    return nullptr;
  }
  std::shared_ptr<Texture> texture;
  if (name == "white") texture = MakeWhite(32);
  else if (name == "circle") texture = MakeDisc(64, false);
  else if (name == "soft_circle") texture = MakeDisc(64, true);
  if (!texture) {
    Log::Error("There is no built-in texture named '" + std::string(name) + "' (white, circle, soft_circle)");
    return nullptr;
  }
  builtins_.push_back({std::string(name), texture});
  return texture;
}

// --- Temporary targets --------------------------------------------------------------------------------

RenderTarget* RenderSystem::Borrow(int width, int height, TextureFormat format, bool depth) {
  // Only an exact match of size, format and depth is reused. A borrowed target stays taken until
  // ReturnAll, so targets borrowed for one camera are all distinct.
  for (PooledTarget& p : pool_)
    if (!p.inUse && p.format == format && p.depth == depth && p.target->Width() == width &&
        p.target->Height() == height) {
      p.inUse = true;
      p.lastUsedFrame = frame_;
      return p.target.get();
    }
  std::string error;
  auto target = RenderTarget::Create(width, height, format, depth, &error);
  if (!target) {
    Log::Error("RenderSystem: cannot make a " + std::to_string(width) + " x " + std::to_string(height) +
               " target: " + error);
    return nullptr;
  }
  pool_.push_back({std::move(target), format, depth, true, frame_});
  // The pointer survives growth of the pool: the vector moves the owning unique_ptr, not the
  // target itself.
  return pool_.back().target.get();
}

// RenderCamera calls this when it is done, so the next camera of the same size can use the same
// targets within the frame.
void RenderSystem::ReturnAll() {
  for (PooledTarget& p : pool_) p.inUse = false;
}

void RenderSystem::DropUnusedTargets() {
  // With a limit of 3, a target last borrowed in frame 10 is still kept in frame 13 and goes at
  // the end of frame 14.
  std::erase_if(pool_, [&](const PooledTarget& p) { return !p.inUse && frame_ - p.lastUsedFrame > kTargetIdleFrames; });
}

// --- Drawing ------------------------------------------------------------------------------------------

void RenderSystem::RenderFrame() {
  if (!context_) return;
  ++frame_;
  stats_ = {};
  // Insertion sort: stable and allocation-free for the handful of cameras a scene has.
  order_.assign(cameras_.begin(), cameras_.end());
  // Cameras that draw into targets come before all screen cameras, whatever their depth, so their
  // pictures are ready for the screen cameras to use. Within each group the lower depth draws
  // first.
  auto before = [](const Camera* a, const Camera* b) {
    if ((a->target != nullptr) != (b->target != nullptr)) return a->target != nullptr;
    return a->depth < b->depth;
  };
  for (size_t i = 1; i < order_.size(); ++i)
    for (size_t j = i; j > 0 && before(order_[j], order_[j - 1]); --j) std::swap(order_[j], order_[j - 1]);

  bool screenDrawn = false;
  for (Camera* camera : order_) {
    RenderCamera(*camera);
    if (!camera->target) screenDrawn = true;
  }
  // The last camera may have left another framebuffer bound, so the screen is bound before it is
  // cleared or drawn on.
  context_->BindScreen();
  if (!screenDrawn) ClearFramebuffer(Color::Black());
  DrawOverlays();
  DropUnusedTargets();
}

void RenderSystem::Clear(const Camera& camera) {
  switch (camera.clear) {
    case CameraClear::Color: ClearFramebuffer(camera.backgroundColor); break;
    case CameraClear::DepthOnly: ClearDepth(); break;
    case CameraClear::Nothing: break;
  }
}

// With no active effects and no request for a depth texture, the camera draws straight into its
// output. Otherwise the scene goes into a borrowed target of the rectangle's size, and either the
// chain of effects or a plain copy brings it to the output.
void RenderSystem::RenderCamera(Camera& camera) {
  if (!context_) return;
  const RectInt rect = camera.PixelRect();
  if (rect.width <= 0 || rect.height <= 0) return;
  ++stats_.cameras;
  const RenderDestination output{camera.target.get(), rect};

  effects_.clear();
  // Effects run in the order of the components on the camera's object; disabled ones are left out
  // of the chain.
  for (const auto& c : camera.Owner().Components())
    if (auto* effect = dynamic_cast<ScreenEffect*>(c.get()); effect && effect->IsActiveAndEnabled())
      effects_.push_back(effect);

  RenderTarget* scene = nullptr;
  if (!effects_.empty() || camera.DepthTextureRequested())
    scene = Borrow(rect.width, rect.height, TextureFormat::RGBA8, true);
  // This path also serves when Borrow fails: the scene still appears, without its effects.
  if (!scene) {
    output.Bind();
    Clear(camera);
    DrawScene(camera, camera.cullingMask);
    // Dropping the texture keeps a depth picture from an earlier frame from being taken for this
    // one.
    camera.depthTexture_.reset();
    ReturnAll();
    return;
  }

  scene->Bind();
  if (camera.clear != CameraClear::Color) {
    // The camera draws over what is already in its output, so its picture starts from a copy of it.
    const GLuint from = output.target ? output.target->Framebuffer() : 0;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    // Only the read binding changed above, so the copy lands in the scene target, moved from the
    // camera's rectangle to the origin.
    glBlitFramebuffer(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, 0, 0, rect.width, rect.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    scene->Bind();
  }
  // Depth is cleared even for CameraClear::Nothing, because a pooled target still holds the depth
  // of its previous use.
  if (camera.clear == CameraClear::Color) ClearFramebuffer(camera.backgroundColor);
  else ClearDepth();
  DrawScene(camera, camera.cullingMask);
  camera.depthTexture_ = camera.DepthTextureRequested() ? scene->DepthTexture() : nullptr;

  const EffectContext context(*this, camera);
  const Texture* source = scene->ColorTexture().get();
  if (effects_.empty() && copyMaterial_) Blit(*source, output, *copyMaterial_);
  for (size_t i = 0; i < effects_.size(); ++i) {
    // Each effect reads the previous result and writes to a fresh target, except the last, which
    // writes to the output. Two effects run scene to first target, then first target to output.
    RenderDestination destination = output;
    if (i + 1 < effects_.size()) {
      RenderTarget* next = Borrow(rect.width, rect.height, TextureFormat::RGBA8, false);
      // If no target can be had, the effect writes to the output instead, and the next one reads
      // the same source again.
      if (next) destination = {next, {0, 0, rect.width, rect.height}};
    }
    destination.Bind();
    effects_[i]->Apply(*source, destination, context);
    if (destination.target != output.target) source = destination.target->ColorTexture().get();
  }
  ReturnAll();
}

void RenderSystem::DrawScene(const Camera& camera, uint32_t layerMask) {
  const Matrix4x4 view = camera.ViewMatrix();
  const Matrix4x4 projection = camera.ProjectionMatrix();
  const Vector3 eye = camera.transform().Position();
  const Vector3 forward = camera.transform().Forward();

  items_.clear();
  for (size_t i = 0; i < renderers_.size(); ++i) {
    Renderer* r = renderers_[i];
    // Each layer is one bit of the mask: layer 3 is drawn when the mask contains 8.
    if (((layerMask >> uint32_t(r->Owner().Layer())) & 1u) == 0) continue;
    const Material* material = MaterialFor(*r);
    if (!material) continue;
    // Depth is the signed distance along the camera's forward axis, not the straight-line
    // distance, so objects on a plane facing the camera sort as equals.
    items_.push_back({r, material, material->blend == BlendMode::Opaque, Vector3::Dot(r->SortPoint() - eye, forward),
                      uint32_t(i)});
  }
  // Opaque items come first, in list order, since the depth test resolves their overlaps. The rest
  // go by sorting layer, sorting order, then far to near, so nearer ones blend over farther ones.
  // std::sort is not stable; the final comparison of list positions fixes the order of ties.
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.opaque != b.opaque) return a.opaque;
    if (!a.opaque) {
      if (a.renderer->sortingLayer != b.renderer->sortingLayer) return a.renderer->sortingLayer < b.renderer->sortingLayer;
      if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
      if (a.depth != b.depth) return a.depth > b.depth;
    }
    return a.order < b.order;
  });

  // Sprite-like renderers share one open batch; any other renderer closes it, draws, and the next
  // sprite opens a new one. Each renderer gets its own key, so the batch keeps this order.
  bool batchOpen = false;
  int64_t key = 0;
  for (const DrawItem& item : items_) {
    const bool viaBatch = item.renderer->DrawsThroughBatch();
    if (viaBatch && !batchOpen) {
      batch_->Begin(view, projection);
      batchOpen = true;
    } else if (!viaBatch && batchOpen) {
      // The open batch has to be flushed before a mesh or line draws, or its sprites would land on
      // top of something sorted after them. End returns the number of draw calls it made.
      stats_.drawCalls += batch_->End();
      batchOpen = false;
    }
    RenderContext context{*this, camera, view, projection, *item.material, *batch_, *lines_, ++key};
    item.renderer->Draw(context);
    if (!viaBatch) ++stats_.drawCalls;
  }
  // A list that ends in sprites leaves the batch open, and they would not be drawn without this.
  if (batchOpen) stats_.drawCalls += batch_->End();
  stats_.renderers += int(items_.size());
}

void RenderSystem::DrawOverlays() {
  const Vector2Int size = context_->DrawableSize();
  for (size_t i = 0; i < overlays_.size(); ++i) {
    // Bound again for each overlay, because the previous callback may have bound another
    // framebuffer.
    context_->BindScreen();
    overlays_[i].draw(size);
  }
}

void RenderSystem::Blit(const Texture& source, const RenderDestination& destination, const Material& material) {
  destination.Bind();
  fullscreen_->Draw(&source, material);
  ++stats_.drawCalls;
}

}  // namespace engine
