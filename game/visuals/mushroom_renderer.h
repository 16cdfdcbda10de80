// The camera side of the colony's look: which metaball material the screen effect draws the body
// through, the slime texture's tiling to the screen, and the breathing pulse.
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/data/reflection.h"
#include "engine/render/renderer_types.h"
#include "engine/scene/component.h"

namespace game {

class CustomPPE;
class MushroomSkinLibrary;

/// Sits on the game camera beside its CustomPPE.
/// - First run: takes the current skin's metaball material (when the library yields a skin that has
///   one), then tiles "_SlimeTex" on the material in use to (baseTile.x, baseTile.x · H ÷ W), H and W
///   the screen's pixels, so its texels stay square on any screen.
/// - Every frame: Breath().
/// - Every physics step: the U key re-applies the tiling (a developer shortcut after a resize).
class MushroomRenderer : public engine::Component {
 public:
  MushroomSkinLibrary* skinLibrary = nullptr;
  engine::MaterialAsset* mushroomMetaballMat = nullptr;
  engine::Handle<CustomPPE> postprocess;
  engine::Vector2 baseTile;     ///< only x is read: repeats of the slime texture across the screen
  float breathingSpeed = 1;     ///< breathing pulses per second

  /// The metaball material in use becomes `mat`, on this component and on the screen effect.
  void ChangeSkin(engine::MaterialAsset* mat);
  /// "_breathing" = max(0, sin(breathingSpeed · 6.28 · t)), t the game time: a swell during the first
  /// half of each period, rest during the second.
  void Breath();
  /// Tiles "_SlimeTex" of the material in use to the screen's aspect (and makes it repeat).
  void ApplyTextureScale();

  /// The breathing value at game time t.
  [[nodiscard]] static float BreathingAt(float breathingSpeed, double t);
  /// The slime texture's scale for a screen of width × height pixels.
  [[nodiscard]] static engine::Vector2 TextureScaleFor(engine::Vector2 baseTile, engine::Vector2Int screen);

  [[nodiscard]] std::string_view TypeName() const override { return "MushroomRenderer"; }
  static void Describe(engine::TypeBuilder<MushroomRenderer>& t);

 protected:
  void OnFirstRun() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

 private:
  [[nodiscard]] engine::Vector2Int ScreenPixels() const;
};

}  // namespace game
