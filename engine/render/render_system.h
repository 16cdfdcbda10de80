// One per World: draws every enabled camera's picture in the World's render moment, then the overlays
// (the UI canvases) on top.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/screen_effect.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"

namespace engine {

class Camera;
class FullscreenPass;
class GraphicsContext;
class LineDrawer;
class Material;
class RenderTarget;
class Renderer;
class ShaderLibrary;
class SpriteBatch;

/// Counts of the latest frame, for tests and benchmarks.
struct RenderStats {
  int cameras = 0;
  int renderers = 0;   // renderer draws, over all cameras
  int drawCalls = 0;   // sprite batch calls plus one per line, mesh and full-screen pass
};

/// Setting up, once per World and GraphicsContext:
///     auto& render = world.GetSystem<RenderSystem>();
///     render.Attach(graphics, shaders);   // shaders: ShaderLibrary over assets/shaders
/// From then on the World's FrameHook::Render draws the frame: each enabled camera by depth (its
/// renderers on its culling mask: opaque, then the rest back to front), its screen effects, and
/// after every camera the overlays, in increasing order, over the whole screen.
/// - Without Attach nothing is drawn, but cameras still do their maths against ScreenSize().
/// - With no camera on the screen, the screen is cleared to black before the overlays.
/// - Steady-state frames allocate nothing: lists and temporary targets are kept between frames.
/// - The GraphicsContext must outlive the World (textures and targets are freed with the World).
class RenderSystem : public World::System {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem() override;

  void Attach(GraphicsContext& context, ShaderLibrary& shaders);
  [[nodiscard]] bool IsAttached() const { return context_ != nullptr; }
  [[nodiscard]] ShaderLibrary* Shaders() const { return shaders_; }

  /// The drawable size when attached, else the platform's screen size (engine/input/screen.h).
  [[nodiscard]] Vector2Int ScreenSize() const;

  /// Draws the whole frame (what the Render hook calls).
  void RenderFrame();
  /// Draws one camera into its output; the camera need not be enabled.
  void RenderCamera(Camera& camera);

  using OverlayId = uint32_t;
  /// `draw` gets the screen size in pixels, with the screen bound and nothing else set.
  OverlayId AddOverlay(std::function<void(Vector2Int screenSizePixels)> draw, int order = 0);
  void RemoveOverlay(OverlayId id);

  /// Textures made in code, by name: "white" (a 32 × 32 white square), "circle" (a 64 × 64 white
  /// disc with a smooth edge) and "soft_circle" (64 × 64, alpha falling off from the centre). Null,
  /// with an error in the log, for another name or before Attach.
  [[nodiscard]] std::shared_ptr<Texture> BuiltinTexture(std::string_view name);
  /// The material a renderer of this kind draws with when it has none; null before Attach.
  [[nodiscard]] std::shared_ptr<Material> DefaultMaterial(const Renderer& renderer);
  /// A plain copy (blit.glsl); null before Attach.
  [[nodiscard]] const Material* CopyMaterial() const { return copyMaterial_.get(); }

  [[nodiscard]] const RenderStats& LastFrameStats() const { return stats_; }
  [[nodiscard]] const std::vector<Camera*>& Cameras() const { return cameras_; }

 private:
  friend class Camera;
  friend class Renderer;
  friend class EffectContext;

  struct DrawItem {
    Renderer* renderer;
    const Material* material;
    bool opaque;
    float depth;     // along the camera's view
    uint32_t order;  // enable order
  };
  struct PooledTarget {
    std::unique_ptr<RenderTarget> target;
    TextureFormat format;
    bool depth;
    bool inUse;
    uint64_t lastUsedFrame;
  };
  struct Overlay {
    OverlayId id;
    int order;
    std::function<void(Vector2Int)> draw;
  };

  void AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);
  void AddRenderer(Renderer& renderer);
  void RemoveRenderer(Renderer& renderer);
  const Material* MaterialFor(Renderer& renderer);

  void DrawScene(const Camera& camera, uint32_t layerMask);
  void DrawOverlays();
  RenderTarget* Borrow(int width, int height, TextureFormat format, bool depth);
  void ReturnAll();
  void DropUnusedTargets();
  void Clear(const Camera& camera);
  void Blit(const Texture& source, const RenderDestination& destination, const Material& material);

  World& world_;
  World::HookId hook_ = 0;
  GraphicsContext* context_ = nullptr;
  ShaderLibrary* shaders_ = nullptr;

  std::vector<Camera*> cameras_;
  std::vector<Camera*> order_;
  std::vector<Renderer*> renderers_;
  std::vector<DrawItem> items_;
  std::vector<ScreenEffect*> effects_;
  uint64_t frame_ = 0;
  std::vector<Overlay> overlays_;
  OverlayId nextOverlay_ = 1;
  std::vector<PooledTarget> pool_;

  struct KindMaterial {
    std::type_index kind;  // the renderer class
    std::shared_ptr<Material> material;
  };
  std::vector<KindMaterial> defaults_;
  struct NamedTexture {
    std::string name;
    std::shared_ptr<Texture> texture;
  };
  std::vector<NamedTexture> builtins_;
  std::shared_ptr<Material> copyMaterial_;

  // Made by Attach: they hold GL objects.
  std::unique_ptr<SpriteBatch> batch_;
  std::unique_ptr<LineDrawer> lines_;
  std::unique_ptr<FullscreenPass> fullscreen_;
  RenderStats stats_;
};

}  // namespace engine
