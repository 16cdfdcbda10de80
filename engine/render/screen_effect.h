// Screen effects: components on a camera's object that draw the camera's picture again, through a
// material, into the camera's output — after the scene, in component order.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace engine {

class Camera;
class Material;
class MaterialAsset;
template <class T> class TypeBuilder;
class RenderSystem;
class RenderTarget;

/// Where an effect draws: a render target (null: the screen) and the pixel rect on it.
struct RenderDestination {
  const RenderTarget* target = nullptr;
  RectInt viewport;
  /// Makes it the framebuffer drawn into, with the viewport set.
  void Bind() const;
};

/// What an effect may use while it applies.
/// - `Blit` draws a texture through a material over the whole destination ("_MainTex" = the texture).
/// - `TemporaryTarget` lends a target until this camera's picture is done; it may hold an older
///   picture. Null (logged) when the driver refuses the format.
/// - `RenderLayers` draws the renderers on `layerMask` as this camera sees them into a target of the
///   effect's own (e.g. blobs into a float target, to threshold afterwards), with the camera's
///   culling mask ignored. It leaves that target bound: bind the destination again before drawing.
class EffectContext {
 public:
  EffectContext(RenderSystem& system, const Camera& camera) : system_(system), camera_(camera) {}

  [[nodiscard]] const Camera& GetCamera() const { return camera_; }
  [[nodiscard]] RenderSystem& System() const { return system_; }
  /// The scene's depth when the camera asked for a depth texture, else null.
  [[nodiscard]] const std::shared_ptr<Texture>& SceneDepth() const;

  void Blit(const Texture& source, const RenderDestination& destination, const Material& material) const;
  /// A plain copy.
  void Copy(const Texture& source, const RenderDestination& destination) const;
  [[nodiscard]] RenderTarget* TemporaryTarget(int width, int height, TextureFormat format = TextureFormat::RGBA8,
                                              bool depth = false) const;
  void RenderLayers(uint32_t layerMask, const RenderTarget& into, std::optional<Color> clear) const;

 private:
  RenderSystem& system_;
  const Camera& camera_;
};

/// - Apply must cover every pixel of the destination (a Blit does): what is there before is the
///   picture of earlier cameras, not this camera's.
/// - Effects run only on cameras; on any other object they do nothing.
class ScreenEffect : public Component {
 public:
  virtual void Apply(const Texture& source, const RenderDestination& destination, const EffectContext& context) = 0;
};

/// The picture copied through a material. Without a material (or with one whose shader failed) the
/// picture goes through unchanged. With `useDepthTexture` the camera is asked for a depth texture
/// while the effect is enabled, and the material gets it as "_CameraDepthTexture".
class MaterialScreenEffect : public ScreenEffect {
 public:
  std::shared_ptr<Material> material;
  MaterialAsset* materialAsset = nullptr;  // from a data file: becomes `material` when enabled without one
  bool useDepthTexture = false;

  void Apply(const Texture& source, const RenderDestination& destination, const EffectContext& context) override;
  [[nodiscard]] std::string_view TypeName() const override { return "MaterialScreenEffect"; }
  static void Describe(TypeBuilder<MaterialScreenEffect>& type);

 protected:
  void OnEnabled() override;
};

}  // namespace engine
