// A hazard: every main-group cell that touches its trigger volume is taken from the colony, which then
// checks whether it has been cut apart; the player feels a pulse and, at random, hears a sound.
#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"
#include "game/audio/sound_repeater.h"

namespace engine {
class Collider;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class Mushroom;

/// - Created: the hazard's size becomes uniform, baseScale (its local x scale) × SCALE_MULTIPLIER.
/// - Each entering collider whose own object is a cell of the main group (groupIndex 0) not yet in
///   the end zone is removed (the colony may refuse at its minimum; the split flag is raised anyway).
/// - Pulses and sounds are held back, never the removals: one light pulse per hapticPulseMinDelay,
///   one sound per 0.05 s, both in game time. Enabling the hazard ends both pauses.
/// - useSoundOnDestroy without a `sound` is a designer mistake: the contact's sound step fails with
///   the reason in the log (the cell is still removed).
class MushroomDestroyer : public engine::Component {
 public:
  /// Applied to every hazard's scale when it is created; the console sets it before a reload.
  static inline float SCALE_MULTIPLIER = 1;
  static constexpr float kSoundReloadDelay = 0.05f;

  float hapticPulseMinDelay = 0.02f;
  float baseScale = 1;  ///< the local x scale the hazard was made with
  bool useSoundOnDestroy = false;
  /// A sound plays when a draw from [0, 1] is greater than this.
  float playSoundProbability = 0;
  engine::Handle<SoundRepeater> sound;

  // Run-time state.
  bool waithaptic = false;   ///< a haptic pause is running
  bool reloadSound = false;  ///< a sound pause is running
  engine::Handle<Mushroom> mushroom;

  void OnTriggerEntered(engine::Collider& other) override;

  [[nodiscard]] std::string_view TypeName() const override { return "MushroomDestroyer"; }
  static void Describe(engine::TypeBuilder<MushroomDestroyer>& type);

 protected:
  void OnCreated() override;
  void OnEnabled() override;

 private:
  void Pulse();
  void PlaySound();
  engine::Routine HapticPause(float seconds);
  engine::Routine SoundPause();

  engine::RoutineHandle hapticPause_;
  engine::RoutineHandle soundPause_;
};

}  // namespace game
