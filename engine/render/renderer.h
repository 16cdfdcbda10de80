// The base of every component that draws into a camera's picture: its material (shared, or its own
// copy), its place in the drawing order, and the one call the RenderSystem makes to draw it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Camera;
class LineDrawer;
class Material;
class MaterialAsset;
template <class T> class TypeBuilder;
class RenderSystem;
class SpriteBatch;

/// What a renderer gets when it is drawn for one camera.
struct RenderContext {
  RenderSystem& system;
  const Camera& camera;
  Matrix4x4 view;
  Matrix4x4 projection;
  const Material& material;  // the renderer's material for this draw (never null here)
  SpriteBatch& batch;        // open only for renderers that draw through it
  LineDrawer& lines;
  int64_t sortKey = 0;       // give every quad this key: the system has already placed the renderer
};

/// - Materials: `SharedMaterial()` is the material the renderer draws with; many renderers may hold
///   the same one, so changing it changes them all. `GetMaterial()` gives the renderer its own copy
///   on first use (and from then on draws with it, so SharedMaterial() returns that copy too).
///   Without any material the renderer draws with the RenderSystem's default for its kind.
/// - Order: opaque materials first (in the order renderers were enabled), then the rest back to
///   front by (sortingLayer, sortingOrder, distance along the camera's view, enable order).
/// - A renderer is drawn by the cameras whose culling mask has its object's layer.
class Renderer : public Component {
 public:
  int sortingLayer = 0;
  int sortingOrder = 0;
  /// A material from a data file; taken as the shared material when the renderer is enabled without one.
  MaterialAsset* materialAsset = nullptr;

  [[nodiscard]] const std::shared_ptr<Material>& SharedMaterial() const { return own_ ? own_ : shared_; }
  /// Drops the renderer's own copy, if any.
  void SetSharedMaterial(std::shared_ptr<Material> material);
  /// The renderer's own material, copied from the shared one (or the default) the first time.
  Material& GetMaterial();
  /// Makes `material` the renderer's own (no copy).
  void SetMaterial(std::shared_ptr<Material> material);
  [[nodiscard]] bool HasOwnMaterial() const { return own_ != nullptr; }

  static void Describe(TypeBuilder<Renderer>& type);

 protected:
  friend class RenderSystem;
  /// The shader of the default material, by ShaderLibrary name.
  [[nodiscard]] virtual std::string_view DefaultShader() const { return "sprite"; }
  /// Render state of the default material of this kind (blending, depth).
  virtual void ConfigureDefaultMaterial(Material& /*material*/) const {}
  /// True when the renderer adds quads to the sprite batch; others draw at once with the batch closed.
  [[nodiscard]] virtual bool DrawsThroughBatch() const { return false; }
  /// The point the back-to-front order measures.
  [[nodiscard]] virtual Vector3 SortPoint() const;
  virtual void Draw(RenderContext& context) = 0;

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  std::shared_ptr<Material> shared_;
  std::shared_ptr<Material> own_;
  bool ownNeedsShader_ = false;  // copied before the system had a default to copy from
};

}  // namespace engine
