// Variations a SoundRepeater applies before each play: random pitch, random volume, a fixed volume,
// a random sound design. They write into the SoundData, so the change reaches every sound sharing it.
#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/audio/sound.h"
#include "game/audio/sound_library.h"
#include "game/audio/sound_repeater.h"

namespace engine {
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

/// Joins the SoundRepeater of its object while enabled: enabling adds Modifier to the repeater's
/// OnRepeat, disabling takes it out again. Enabling on an object without a repeater throws
/// std::logic_error.
class RepeaterModifer : public engine::Component {
 public:
  virtual void Modifier(Sound& s) = 0;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

  /// The data `s` plays; throws std::logic_error when it has none.
  [[nodiscard]] SoundData& DataOf(Sound& s) const;

 private:
  engine::Handle<SoundRepeater> repeater_;
  SoundRepeater::OnRepeatCallback::Id subscription_ = 0;
};

/// The next play at a pitch drawn in [minPitchRange, maxPitchRange], both ends possible.
class RandomPitch : public RepeaterModifer {
 public:
  float minPitchRange = 1;
  float maxPitchRange = 1;
  void Modifier(Sound& s) override;
  [[nodiscard]] std::string_view TypeName() const override { return "RandomPitch"; }
  static void Describe(engine::TypeBuilder<RandomPitch>& type);
};

/// A volume drawn in [minVolumeRange, maxVolumeRange], then the sound's own Play: an idle sound is
/// started as well, so its clip sounds once more beside the repeater's one-shot.
class RandomVolume : public RepeaterModifer {
 public:
  float minVolumeRange = 1;
  float maxVolumeRange = 1;
  void Modifier(Sound& s) override;
  [[nodiscard]] std::string_view TypeName() const override { return "RandomVolume"; }
  static void Describe(engine::TypeBuilder<RandomVolume>& type);
};

/// Sets the volume to newVolume and starts nothing.
class VolumeModifier : public RepeaterModifer {
 public:
  float newVolume = 1;
  void Modifier(Sound& s) override;
  [[nodiscard]] std::string_view TypeName() const override { return "VolumeModifier"; }
  static void Describe(engine::TypeBuilder<VolumeModifier>& type);
};

/// Gives the sound a design drawn from soundList (played at once when its Autoplay is set), then
/// plays it when autoplay is set. An empty or missing library throws.
class RandomSound : public RepeaterModifer {
 public:
  engine::Handle<SoundLibrary> soundList;
  bool autoplay = true;
  void Modifier(Sound& s) override;
  [[nodiscard]] std::string_view TypeName() const override { return "RandomSound"; }
  static void Describe(engine::TypeBuilder<RandomSound>& type);
};

}  // namespace game
