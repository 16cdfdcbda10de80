// The hazard's contact rule and its two pauses.
#include "game/level/mushroom_destroyer.h"

#include <stdexcept>

#include "engine/core/random.h"
#include "engine/data/reflection.h"
#include "engine/physics2d/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/colony/mushroom.h"
#include "game/colony/mushroom_cell.h"
#include "game/level/haptic_service.h"
#include "game/level/mushroom_lookup.h"

namespace game {

// Takes main-group cells out of the colony when they enter the trigger, and paces the feedback the
// player gets. A contact passes the cell filter, then the cell is removed and the split flag
// raised, and only then come the pulse and the sound. Each of those is gated by a flag that its
// own routine raises, holds through a wait and clears.
void MushroomDestroyer::Describe(engine::TypeBuilder<MushroomDestroyer>& type) {
  type.Field("hapticPulseMinDelay", &MushroomDestroyer::hapticPulseMinDelay)
      .Field("useSoundOnDestroy", &MushroomDestroyer::useSoundOnDestroy)
      .Field("playSoundProbability", &MushroomDestroyer::playSoundProbability)
      .Field("sound", &MushroomDestroyer::sound);
}

void MushroomDestroyer::OnCreated() {
  // Only x is read, and y and z are overwritten. A local scale of (2, 1, 3) with a multiplier of
  // 1.5 gives baseScale 2 and a final scale of (3, 3, 3).
  baseScale = transform().LocalScale().x;
  const float s = baseScale * SCALE_MULTIPLIER;
  transform().SetLocalScale({s, s, s});
}

void MushroomDestroyer::OnEnabled() {
  // A pause left from before (the component was only disabled, so its routine lived on) must not
  // clear a flag that a new pause set.
  if (!hapticPause_.IsNull()) StopRoutine(hapticPause_);
  if (!soundPause_.IsNull()) StopRoutine(soundPause_);
  hapticPause_ = soundPause_ = {};
  waithaptic = false;
  reloadSound = false;
}

void MushroomDestroyer::OnTriggerEntered(engine::Collider& other) {
  MushroomCell* cell = other.Owner().GetComponent<MushroomCell>();
  if (!cell || cell->groupIndex() != 0 || cell->IsInEndZone) return;
  Mushroom* colony = FindMushroom(GetWorld(), mushroom);
  if (!colony) return;
  colony->RemoveCell(cell);
  colony->Split = true;
  if (!waithaptic) Pulse();
  // The sound comes last because PlaySound can throw; by then the removal, the split flag and the
  // pulse are done.
  if (useSoundOnDestroy && !reloadSound) PlaySound();
}

void MushroomDestroyer::Pulse() {
  // The handle is kept so that OnEnabled can stop the pause before it resets the flag.
  hapticPause_ = StartRoutine(HapticPause(hapticPulseMinDelay));
  HapticService().LightImpact();
}

void MushroomDestroyer::PlaySound() {
  // The value is a threshold to beat: 0.75 lets about a quarter of the draws through, and 1 lets
  // none. A failed draw starts no pause, so the next contact draws again.
  if (engine::Random::Value() <= playSoundProbability) return;
  SoundRepeater* repeater = sound.Get();
  if (!repeater) throw std::logic_error("useSoundOnDestroy is set but `sound` is not");
  repeater->Play();
  soundPause_ = StartRoutine(SoundPause());
}

engine::Routine MushroomDestroyer::HapticPause(float seconds) {
  waithaptic = true;
  co_await engine::WaitSeconds(seconds);
  waithaptic = false;
}

engine::Routine MushroomDestroyer::SoundPause() {
  reloadSound = true;
  co_await engine::WaitSeconds(kSoundReloadDelay);
  reloadSound = false;
}

}  // namespace game
