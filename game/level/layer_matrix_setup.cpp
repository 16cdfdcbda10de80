// The scene's layer matrix from its rows, and the previous one put back afterwards.
#include "game/level/layer_matrix_setup.h"

#include <string>

#include "engine/core/log.h"
#include "engine/data/reflection.h"
#include "engine/physics2d/physics_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace game {
namespace {

// Replaces the layer matrix of the World's physics for as long as the component exists. Creation
// saves the 32 current masks, fills a new matrix with full masks, overwrites those of the listed
// layers and hands everything over in one call. Destruction writes the saved masks back, but only
// if creation got as far as setting applied_.
bool IsLayer(int layer) { return layer >= 0 && layer < 32; }

}  // namespace

void LayerRow::Describe(engine::TypeBuilder<LayerRow>& type) {
  type.Field("layer", &LayerRow::layer).Field("collidesWith", &LayerRow::collidesWith);
}

void LayerMatrixSetup::Describe(engine::TypeBuilder<LayerMatrixSetup>& type) {
  type.Field("rows", &LayerMatrixSetup::rows);
}

void LayerMatrixSetup::OnCreated() {
  engine::PhysicsWorld& physics = engine::PhysicsWorld::For(GetWorld());
  std::array<engine::LayerMask, 32> matrix;
  for (int i = 0; i < 32; ++i) {
    previous_[static_cast<size_t>(i)] = physics.CollisionMaskOf(i);
    matrix[static_cast<size_t>(i)] = engine::kEveryLayer;
  }
  const auto complain = [this](int layer) {
    engine::Log::Error("LayerMatrixSetup on '" + Owner().Path() + "': layer " + std::to_string(layer) +
                       " is not a layer (0 to 31); it is left out");
  };
  for (const LayerRow& row : rows) {
    if (!IsLayer(row.layer)) {
      complain(row.layer);
      continue;
    }
    // Starts empty, so a row without entries cuts its layer off from all others. With collidesWith
    // {3, 40} the mask holds layer 3 alone, and 40 is logged.
    engine::LayerMask mask = 0;
    for (const int other : row.collidesWith) {
      if (IsLayer(other))
        mask |= engine::LayerBit(other);
      else
        complain(other);
    }
    // Assigned, not merged: if two rows name layer 8, one with {1} and a later one with {2}, layer
    // 8 ends up with 2 only.
    matrix[static_cast<size_t>(row.layer)] = mask;
  }
  physics.SetLayerCollisionMatrix(matrix);
  applied_ = true;
}

void LayerMatrixSetup::OnDestroyed() {
  if (!applied_) return;
  // The World may be tearing down its systems already: never make a new one here.
  if (engine::PhysicsWorld* physics = GetWorld().FindSystem<engine::PhysicsWorld>())
    physics->SetLayerCollisionMatrix(previous_);
}

}  // namespace game
