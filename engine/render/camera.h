// The camera component: where the picture is seen from, what it shows (layer mask), where it goes
// (the screen or a render target) and the screen effects drawn after it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/math.h"
#include "engine/physics2d/ray.h"
#include "engine/scene/component.h"

namespace engine {

class RenderSystem;
template <class T> class TypeBuilder;
class RenderTarget;
class Texture;

enum class CameraProjection : uint8_t { Perspective, Orthographic };

enum class CameraClear : uint8_t {
  Color,      // background colour and depth
  DepthOnly,  // keeps what cameras before it drew, clears depth
  Nothing,    // draws over everything
};

/// Every layer; a camera's mask keeps a renderer when bit `object layer` is set.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

/// - The camera looks down its object's +Z with +Y up (the game plane is XY, seen from negative z).
///   Its object's scale is ignored.
/// - Screen points are pixels of the camera's target from its bottom left (touch order), z the
///   distance in front of the camera in world units. Viewport points run 0..1 over the camera's rect.
/// - The target is the screen (RenderSystem::ScreenSize) unless `target` is set; `aspect` follows
///   the camera's pixel rect on that target.
/// - Cameras render in increasing `depth` (cameras into render targets before cameras on the
///   screen); equal depths keep the order in which they were enabled.
/// - Screen effects are the enabled ScreenEffect components on the same object, in component order.
class Camera : public Component {
 public:
  CameraProjection projection = CameraProjection::Perspective;
  float fieldOfView = 60;        // vertical, degrees
  float orthographicSize = 5;    // half the view's height in world units
  float nearClip = 0.3f;
  float farClip = 1000;
  CameraClear clear = CameraClear::Color;
  Color backgroundColor{0.11f, 0.14f, 0.17f, 1};
  float depth = 0;
  uint32_t cullingMask = kAllLayers;
  Rect viewportRect{0, 0, 1, 1};  // the part of the target drawn into, 0..1 from its bottom left
  std::shared_ptr<RenderTarget> target;  // null: the screen

  /// The scene is then drawn into a target with a depth texture that screen effects may read.
  void SetDepthTextureRequested(bool requested) { depthTextureRequested_ = requested; }
  [[nodiscard]] bool DepthTextureRequested() const { return depthTextureRequested_; }
  /// The depth of the camera's latest picture (null until it has drawn one with depth requested).
  [[nodiscard]] const std::shared_ptr<Texture>& DepthTexture() const { return depthTexture_; }

  /// Size in pixels of the target (screen or render target).
  [[nodiscard]] Vector2Int TargetSize() const;
  /// The viewport rect on the target, in whole pixels.
  [[nodiscard]] RectInt PixelRect() const;
  /// Width ÷ height of the pixel rect.
  [[nodiscard]] float Aspect() const;

  [[nodiscard]] Matrix4x4 CameraToWorld() const;
  [[nodiscard]] Matrix4x4 ViewMatrix() const;
  [[nodiscard]] Matrix4x4 ProjectionMatrix() const;

  [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
  [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
  [[nodiscard]] Vector3 WorldToViewportPoint(Vector3 world) const;
  [[nodiscard]] Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  /// From the near plane through the screen point; the direction has unit length.
  [[nodiscard]] Ray ScreenPointToRay(Vector2 screen) const;

  /// The first enabled camera tagged "MainCamera", else the first enabled camera; null without one.
  [[nodiscard]] static Camera* Main(World& world);
  /// The same in World::Current().
  [[nodiscard]] static Camera* Main();

  [[nodiscard]] std::string_view TypeName() const override { return "Camera"; }
  static void Describe(TypeBuilder<Camera>& type);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class RenderSystem;
  [[nodiscard]] Vector3 ViewportToCameraLocal(Vector3 viewport) const;
  bool depthTextureRequested_ = false;
  std::shared_ptr<Texture> depthTexture_;
};

}  // namespace engine
