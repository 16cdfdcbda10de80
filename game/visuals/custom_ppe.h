// The game camera's screen effect: the picture drawn again through one material, which for the
// colony is the metaball material that melts the cells into one slime.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/data/reflection.h"
#include "engine/render/renderer_types.h"
#include "engine/render/screen_effect.h"

namespace game {

/// After the camera has drawn its picture, the picture goes to the output through `mat`.
/// - `useDepthTexture`: while enabled, the camera renders a depth texture, given to `mat` as
///   "_CameraDepthTexture".
/// - `bodyLayer` (0..31, -1 for none): renderers on that layer are not drawn in the picture but
///   summed into a float target of their own, given to `mat` as "_FieldTex" — each cell's share of the
///   merged body (weights in rgb, field strength in alpha).
/// - `overlayLayer` (0..31, -1 for none): renderers drawn after the body, into a target of their own
///   given to `mat` as "_OverlayTex" (premultiplied alpha) — the eyes that sit on the slime.
/// Without a layer, the material gets a transparent texture for it (no body, no eyes).
/// The camera's culling mask loses both layers while the effect is enabled, and gets them back when
/// it is disabled. Without a material (or one whose shader failed) the picture goes through unchanged.
class CustomPPE : public engine::ScreenEffect {
 public:
  engine::MaterialAsset* mat = nullptr;
  bool useDepthTexture = false;
  int bodyLayer = -1;
  int overlayLayer = -1;
  /// The body field's resolution against the picture's (0..1]. The field is smooth, so half each way
  /// looks the same and sums a quarter of the pixels.
  float bodyResolution = 0.5f;

  void Apply(const engine::Texture& source, const engine::RenderDestination& destination,
             const engine::EffectContext& context) override;

  [[nodiscard]] std::string_view TypeName() const override { return "CustomPPE"; }
  static void Describe(engine::TypeBuilder<CustomPPE>& t);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  [[nodiscard]] uint32_t OwnLayers() const;
  /// Draws `layer` into a borrowed target and hands it to the material as `property`.
  void DrawLayerInto(int layer, engine::TextureFormat format, float resolution, const char* property,
                     engine::Material& material, const engine::RenderDestination& destination,
                     const engine::EffectContext& context);

  std::shared_ptr<engine::Texture> empty_;  // 1 × 1 transparent, made on first need
  uint32_t takenFromCamera_ = 0;  // the culling bits this effect removed, given back when disabled
};

}  // namespace game
