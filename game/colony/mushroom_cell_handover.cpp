// A cell's visible end handed to a dead cell (shrinking, or flown along suction legs), and the
// colour flash of the power-up wave.
#include <stdexcept>

#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "game/colony/dead_cell.h"
#include "game/colony/mushroom.h"
#include "game/colony/mushroom_cell.h"

namespace game {
namespace {

// Hands a cell's visible end over to a pooled dead cell, and runs the power-up flash on the living
// one. Each hand-over goes through TakeDeadCell, which finds the colony's pool, wakes a free dead
// cell and puts it at this cell's pose before any tween moves or shrinks it. The living cell is
// not removed here: at most its visuals are hidden, and taking it out of the colony is left to the
// caller.
constexpr float kShrinkDuration = 2;
constexpr float kFlashDuration = 1;

}  // namespace

ObjectPool& MushroomCell::deadCellPool() {
  if (!colony_) colony_ = Owner().GetComponentInParent<Mushroom>();
  if (!colony_) throw std::logic_error("MushroomCell '" + Owner().Path() + "' is not under a colony: it has no dead-cell pool");
  ObjectPool* pool = colony_->deadCellPool();
  if (!pool) throw std::logic_error("MushroomCell '" + Owner().Path() + "': its colony has not run Init, so there are no dead cells yet");
  return *pool;
}

DeadCell& MushroomCell::TakeDeadCell() {
  // The cast gives null both for an exhausted pool and for an object of another type, so one test
  // covers both.
  auto* dead = dynamic_cast<DeadCell*>(deadCellPool().GetPooledObject());
  if (!dead) throw std::runtime_error("MushroomCell '" + Owner().Path() + "': the dead-cell pool gave no dead cell");
  dead->SetActive();
  dead->TakePlace(transform().Position(), transform().Rotation());
  return *dead;
}

void MushroomCell::HideVisuals() {
  if (engine::SceneObject* visuals = rndContainer.Get()) visuals->SetActive(false);
}

void MushroomCell::ShowVisuals() {
  if (engine::SceneObject* visuals = rndContainer.Get(); visuals && !visuals->ActiveSelf()) visuals->SetActive(true);
}

// The cell's own visuals stay untouched: CheckForSplit calls RemoveCell right after this, and a
// refused removal leaves the cell living.
void MushroomCell::AnimDestroy() {
  DeadCell& dead = TakeDeadCell();
  if (playSplashOnDestroy) dead.PlaySplash();
  engine::Tween::Scale(dead.Owner(), {0, 0, 0}, kShrinkDuration)
      .SetEase(engine::Ease::OutCubic)
      .OnComplete([handle = engine::Handle<DeadCell>(&dead)] {
        // The dead cell may be gone by the time the shrink ends, hence a handle and not the
        // reference.
        if (DeadCell* d = handle.Get()) d->DestroyPoolObject(0);
      });
}

DeadCell* MushroomCell::TurnToDeadCell() {
  DeadCell& dead = TakeDeadCell();
  HideVisuals();
  return &dead;
}

engine::TweenHandle MushroomCell::SuckDeadCell(DeadCell& deadCell, engine::Vector3 interpos, engine::Vector3 endpos,
                                               float interDuration, float endDuration, engine::Ease interEasing,
                                               engine::Ease endEasing) {
  return engine::Tween::Move(deadCell.Owner(), interpos, interDuration)
      .SetEase(interEasing)
      .OnComplete([handle = engine::Handle<DeadCell>(&deadCell), endpos, endDuration, endEasing] {
        // This leg is created only when the first completes, so the returned handle does not cover
        // it: with durations 0.5 and 1 the handle spans the first 0.5 s of 1.5.
        if (DeadCell* d = handle.Get()) engine::Tween::Move(d->Owner(), endpos, endDuration).SetEase(endEasing);
      });
}

engine::TweenHandle MushroomCell::GetSucked(engine::Vector3 interpos, engine::Vector3 endpos, float interDuration,
                                            float endDuration, engine::Ease interEasing, engine::Ease endEasing) {
  DeadCell& dead = TakeDeadCell();
  HideVisuals();
  return SuckDeadCell(dead, interpos, endpos, interDuration, endDuration, interEasing, endEasing);
}

engine::TweenHandle MushroomCell::GetSuckedFromTubeEntry(engine::Vector3 endpos, float endDuration, engine::Ease endEasing) {
  DeadCell& dead = TakeDeadCell();
  HideVisuals();
  return engine::Tween::Move(dead.Owner(), endpos, endDuration).SetEase(endEasing);
}

void MushroomCell::RestartFlash() {
  // Two flashes running together would both write the colour.
  if (!powerUpRoutine.IsNull()) StopRoutine(powerUpRoutine);
  powerUpRoutine = StartRoutine(PowerUpFlash());
}

engine::Routine MushroomCell::PowerUpFlash() {
  // Starts from the group-0 colour whatever the cell shows, and ends on it.
  const engine::Color start = main;
  float t = 0;
  // With frames of 0.25 s the curve is read at 0, 0.25, 0.5 and 0.75; t = 1 ends the loop, and the
  // start colour is then set outright, whatever the curve's last value.
  do {
    const float weight = engine::Clamp01(powerupCurve.Evaluate(t / kFlashDuration));
    SetColor(engine::Color::Lerp(start, PowerUpColor, weight));
    co_await engine::NextFrame();
    t += GetWorld().GetClock().deltaTime();
  } while (t < kFlashDuration);
  SetColor(start);
}

}  // namespace game
