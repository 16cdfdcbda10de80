// The settings of one sound design, shared by every Sound that plays it. Fades and volume changes
// write into this asset, so they reach every sound that shares it.
#pragma once

#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer_group.h"
#include "engine/scene/handle.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class Sound;

class SoundData : public engine::Object {
 public:
  explicit SoundData(std::string name = "SoundData") : name_(std::move(name)) {}

  [[nodiscard]] const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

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

 private:
  Sound* CreateSoundOn(engine::SceneObject& object);

  std::string name_;
};

}  // namespace game
