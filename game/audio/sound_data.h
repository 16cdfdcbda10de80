// The settings of one sound design, shared by every Sound that plays it. Fades and volume changes
// write into this asset, so they reach every sound that shares it.
#pragma once

#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer_group.h"
#include "engine/data/asset.h"

namespace engine {
class SceneObject;
class Transform;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class Sound;

/// In a data file the clip is named by its sound file under the asset folder
/// ("Clip": "sounds/blop_soft.wav"); it is decoded when the asset loads.
class SoundData : public engine::Asset {
 public:
  explicit SoundData(std::string name = "SoundData") : name_(std::move(name)) {}

  /// The name given in code, or the file's name without folder and extension once loaded.
  [[nodiscard]] const std::string& Name() const { return name_; }

  engine::AudioClipPtr Clip;
  engine::MixerGroupPtr OutputMixerGroup;
  float Volume = 1;
  float MaxVolume = 1;
  bool Autoplay = false;
  bool Loop = false;
  bool OverridePlay = false;
  bool DestroyAtEnd = false;
  float Pitch = 1;
  bool Spatialize3D = false;
  float MinDistance = 1;
  float MaxDistance = 500;
  std::string Tags;

  /// What the source plays at.
  [[nodiscard]] float RealVolume() const { return MaxVolume * Volume; }

  /// Adds a Sound playing this data to `target` (it starts at once when Autoplay is set).
  Sound* CreateSound(engine::SceneObject& target);
  /// The same on a new object "<name>_sound" under `parent`, at the world origin with no rotation.
  Sound* CreateSound(engine::Transform& parent);
  /// The same on a new object "<name>_sound" at the root of the current World's active scene.
  Sound* CreateSound();

  /// Appends ",tag", so the first tag on an empty text is preceded by a comma too.
  void AddTag(std::string_view tag);
  /// True when `tag` occurs anywhere in Tags, as part of another tag too ("a" is found in "ab").
  [[nodiscard]] bool IsTagged(std::string_view tag) const;
  /// Removes the first tag equal to `tag` and rewrites Tags as the rest joined by "," with no
  /// leading or trailing comma.
  void RemoveTag(std::string_view tag);

  /// Takes its name from the file and decodes the clip file; a missing or unreadable one fails the
  /// load with the asset's file and the field in the message.
  void OnLoaded() override;
  static void Describe(engine::TypeBuilder<SoundData>& type);

 private:
  Sound* CreateSoundOn(engine::SceneObject& object);

  std::string name_;
  std::string clipFile_;
};

}  // namespace game
