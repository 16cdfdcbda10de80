// Which physics layers of a level touch each other, written in the scene file: the input plane that
// touches nothing, the pusher that shoves only cells, the cell triggers that meet hazards.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/physics2d/physics_types.h"
#include "engine/scene/component.h"

namespace engine {
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

/// One layer and the layers it touches.
struct LayerRow {
  int layer = 0;
  std::vector<int> collidesWith;

  static void Describe(engine::TypeBuilder<LayerRow>& type);
};

/// - When created, the scene's physics gets a fresh matrix: every listed layer touches exactly the
///   layers of its row, every unlisted layer touches every layer. A pair touches only when both rows
///   allow it, so one row is enough to keep a layer apart.
/// - The matrix outlives scenes in the physics of the World; the one found at creation is put back
///   when the component goes, so the next scene does not inherit this level's.
/// - A layer outside 0 to 31 is an error naming the object; that row, or that entry, is left out.
class LayerMatrixSetup : public engine::Component {
 public:
  std::vector<LayerRow> rows;

  [[nodiscard]] std::string_view TypeName() const override { return "LayerMatrixSetup"; }
  static void Describe(engine::TypeBuilder<LayerMatrixSetup>& type);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  std::array<engine::LayerMask, 32> previous_{};
  bool applied_ = false;
};

}  // namespace game
