// What a cell of the current skin draws of itself: its share of the merged slime body, and eyes
// that show on some cells and blink now and then.
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

namespace game {

class MushroomCell;

/// The root of a skin's cell renderer template; each cell copies it under its visuals.
/// - Created: `baseScale` = the eyes' local scale; `cell` = the MushroomCell on this object or above.
/// - Enabled (again each time a pooled cell comes back): the eyes show with chance `eyeRandom`
///   (a draw of exactly 1 hides them even at 1), at 0.5 to 1 times `baseScale`, tilted by −10° to
///   10° about z, and blink ("blink" trigger on `anim`) at once and then every `randomDuration.x` to
///   `randomDuration.y` seconds, each wait drawn anew, until the object is deactivated.
/// - After every frame: `body` (the cell's blob on the colony's body layer) takes the cell's colour
///   as weights of the body's three colours: r the main group, g a split-off group, b the power-up
///   flash, so the metaball material paints them with the palette's colours.
class MushroomCellRenderer : public engine::Component {
 public:
  engine::Handle<engine::SceneObject> eyes;
  float eyeRandom = 0;
  engine::Handle<engine::Animator> anim;
  engine::Vector2 randomDuration{3, 10};
  engine::Handle<engine::SpriteRenderer> body;

  engine::Vector3 baseScale{1, 1, 1};
  float blinkDuration = 0;
  engine::Handle<MushroomCell> cell;

  /// The body colour weights for a cell of `group` whose sprite shows `shown`: a main-group cell is
  /// read as a mix of `main` and `powerUp`.
  [[nodiscard]] static engine::Color BodyWeights(int group, engine::Color shown, engine::Color main, engine::Color powerUp);

  [[nodiscard]] std::string_view TypeName() const override { return "MushroomCellRenderer"; }
  static void Describe(engine::TypeBuilder<MushroomCellRenderer>& t);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnAfterFrame() override;

 private:
  engine::Routine BlinkLoop();
  void Blink();

  engine::RoutineHandle blinkRoutine_;
};

}  // namespace game
