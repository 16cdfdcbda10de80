// The repeater's modifiers and how they join and leave its OnRepeat list.
#include "game/audio/repeater_modifiers.h"

#include <stdexcept>
#include <string>

#include "engine/core/random.h"
#include "engine/scene/scene_object.h"

namespace game {

// Subscribes a modifier to the repeater beside it and changes the sound or its shared data each
// time OnRepeat is raised. The repeater is remembered through a handle, so disabling still works
// when it has already gone.
void RepeaterModifer::OnEnabled() {
  SoundRepeater* repeater = Owner().GetComponent<SoundRepeater>();
  // The engine's report of a failed step names this component and its object.
  if (!repeater) throw std::logic_error("there is no SoundRepeater on this object to modify");
  repeater_ = repeater;
  // The handler captures this, so the id must be kept for OnDisabled to remove it.
  subscription_ = repeater->OnRepeat.Add([this](Sound& s) { Modifier(s); });
}

void RepeaterModifer::OnDisabled() {
  if (SoundRepeater* repeater = repeater_.Get()) repeater->OnRepeat.Remove(subscription_);
  repeater_.Reset();
  subscription_ = 0;
}

SoundData& RepeaterModifer::DataOf(Sound& s) const {
  SoundData* data = s.Data();
  if (!data) throw std::logic_error(std::string(TypeName()) + " on '" + Owner().Path() + "': the sound has no SoundData");
  return *data;
}

void RandomPitch::Modifier(Sound& s) {
  DataOf(s).Pitch = engine::Random::Range(minPitchRange, maxPitchRange);
  // The source takes a new pitch only through UpdateSound; volume needs no such call, as
  // Sound::OnFrame copies it while playing.
  s.RefreshData();
}

void RandomVolume::Modifier(Sound& s) {
  DataOf(s).Volume = engine::Random::Range(minVolumeRange, maxVolumeRange);
  s.Play();
}

void VolumeModifier::Modifier(Sound& s) { DataOf(s).Volume = newVolume; }

void RandomSound::Modifier(Sound& s) {
  SoundLibrary* library = soundList.Get();
  if (!library) throw std::logic_error("RandomSound on '" + Owner().Path() + "' has no soundList");
  s.SetData(library->PickRandomSound());
  // If SetData already started the sound, this restarts it only when the design has OverridePlay.
  if (autoplay) s.Play();
}

}  // namespace game
