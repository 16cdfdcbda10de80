// The pooled double that takes a living cell's place to carry its visible end: a shrinking splash,
// or the flight into the end tube.
#pragma once

#include "engine/core/math.h"
#include "game/colony/object_pool.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace game {

class DeadCell : public PooledObject {
 public:
  engine::Handle<engine::SpriteRenderer> rnd;
  engine::Handle<engine::ParticleSystem> splash;

  void PlaySplash();
  /// The "_Color" of rnd's own material.
  void SetColor(engine::Color c);
  /// Stands at `position` and `rotation` at its own size (one that shrank away before grows back).
  void TakePlace(engine::Vector3 position, engine::Quaternion rotation);

  [[nodiscard]] std::string_view TypeName() const override { return "DeadCell"; }
  static void Describe(engine::TypeBuilder<DeadCell>& t);

 private:
  engine::Vector3 restScale_{1, 1, 1};
  bool restScaleKnown_ = false;
};

}  // namespace game
