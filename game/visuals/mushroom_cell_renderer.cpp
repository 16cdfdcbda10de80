// Eyes drawn anew each time a cell comes out of the pool, their blink loop, and the body blob's colour.
#include "game/visuals/mushroom_cell_renderer.h"

#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/colony/mushroom_cell.h"

namespace game {

engine::Color MushroomCellRenderer::BodyWeights(int group, engine::Color shown, engine::Color main,
                                                engine::Color powerUp) {
  if (group != 0) return {0, 1, 0, 1};
  // How far along main → powerUp the shown colour lies: the power-up wave's flash.
  const float dr = powerUp.r - main.r, dg = powerUp.g - main.g, db = powerUp.b - main.b;
  const float length2 = dr * dr + dg * dg + db * db;
  const float flash =
      length2 > 0 ? engine::Clamp01(((shown.r - main.r) * dr + (shown.g - main.g) * dg + (shown.b - main.b) * db) / length2)
                  : 0.0f;
  return {1 - flash, 0, flash, 1};
}

void MushroomCellRenderer::OnCreated() {
  if (engine::SceneObject* e = eyes.Get()) baseScale = e->transform().LocalScale();
  cell = Owner().GetComponentInParent<MushroomCell>();
}

void MushroomCellRenderer::OnEnabled() {
  engine::SceneObject* e = eyes.Get();
  if (!e) return;
  const float r1 = engine::Random::Value();
  const float r2 = engine::Random::Range(-10.0f, 10.0f);
  const bool shown = r1 < eyeRandom;
  e->SetActive(shown);
  if (!shown) return;
  e->transform().SetLocalScale(baseScale * engine::Random::Range(0.5f, 1.0f));
  e->transform().SetLocalEulerAngles({0, 0, r2});
  blinkDuration = engine::Random::Range(randomDuration.x, randomDuration.y);
  // Enabling again without a deactivation in between keeps one loop, not two.
  if (!blinkRoutine_.IsNull()) StopRoutine(blinkRoutine_);
  blinkRoutine_ = StartRoutine(BlinkLoop());
}

engine::Routine MushroomCellRenderer::BlinkLoop() {
  // A fresh copy of the template is enabled before the animator below it has its controller; its
  // first blink waits for it, one frame.
  if (const engine::Animator* animator = anim.Get(); animator && !animator->Controller()) co_await engine::NextFrame();
  Blink();
  co_await engine::WaitSeconds(blinkDuration);
  while (true) {
    blinkDuration = engine::Random::Range(randomDuration.x, randomDuration.y);
    Blink();
    co_await engine::WaitSeconds(blinkDuration);
  }
}

void MushroomCellRenderer::Blink() {
  if (engine::Animator* animator = anim.Get()) animator->SetTrigger("blink");
}

void MushroomCellRenderer::OnAfterFrame() {
  engine::SpriteRenderer* blob = body.Get();
  const MushroomCell* owner = cell.Get();
  if (!blob || !owner) return;
  blob->color = BodyWeights(owner->groupIndex(), owner->GetColor(), owner->main, owner->PowerUpColor);
}

void MushroomCellRenderer::Describe(engine::TypeBuilder<MushroomCellRenderer>& t) {
  t.Field("eyes", &MushroomCellRenderer::eyes);
  t.Field("eyeRandom", &MushroomCellRenderer::eyeRandom);
  t.Field("anim", &MushroomCellRenderer::anim);
  t.Field("randomDuration", &MushroomCellRenderer::randomDuration);
  t.Field("body", &MushroomCellRenderer::body);
}

}  // namespace game
