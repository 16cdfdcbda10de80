// Turns the Sound of its object into a one-shot player: every Play lets the modifiers on the object
// vary the sound, then fires the clip over whatever still sounds. It can also repeat the clip.
#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/core/multicast.h"
#include "game/audio/sound.h"

namespace engine {
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

/// - Rapid plays overlap instead of cutting each other off (one per sucked or destroyed cell).
/// - OnRepeat is raised before every play; the modifiers subscribe to it when enabled, so they run
///   in the order they were enabled.
/// - repeatCount limits the plays of the repetition routine over the component's whole life; the
///   count is never reset. Negative means no limit.
/// - An object without a Sound is refused with std::logic_error when the repeater first runs.
class SoundRepeater : public engine::Component {
 public:
  using OnRepeatCallback = engine::Multicast<Sound&>;

  int repeatCount = -1;
  float delayBetweenClip = 0;
  OnRepeatCallback OnRepeat;

  virtual void Play();
  virtual void Stop();
  /// Starts the repetition routine: play, wait delayBetweenClip, again, until repeatCount plays.
  void RepeatSound();

  [[nodiscard]] Sound* GetSound() const { return sound.Get(); }
  [[nodiscard]] int RepeatingCount() const { return repeatingCount; }

  [[nodiscard]] std::string_view TypeName() const override { return "SoundRepeater"; }
  static void Describe(engine::TypeBuilder<SoundRepeater>& type);

 protected:
  void OnCreated() override;
  void OnFirstRun() override;

  engine::Handle<Sound> sound;
  engine::RoutineHandle repeatRoutine;

 private:
  Sound& RequireSound() const;
  engine::Routine Repeat(float delay);

  int repeatingCount = 0;
};

}  // namespace game
