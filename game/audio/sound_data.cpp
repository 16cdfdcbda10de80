// Sound creation from a data asset and the comma-separated tag text.
#include "game/audio/sound_data.h"

#include <stdexcept>
#include <vector>

#include "engine/data/asset_database.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/audio/clip_files.h"
#include "game/audio/sound.h"

namespace game {

// Prepares a sound design after loading and builds Sounds that play it. OnLoaded derives the name
// from the asset path and decodes the clip, so it has to run before a Sound is made. The
// CreateSound forms differ only in where the Sound goes: on a given object, on a new child, or on
// a new object in the current world. All of them end in CreateSoundOn.
void SoundData::OnLoaded() {
  const std::string& path = AssetPath();
  const size_t slash = path.rfind('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  // Only the last extension is cut, so "music.v2.asset" becomes "music.v2"; a name whose only dot
  // comes first is kept whole.
  if (const size_t dot = file.rfind('.'); dot != std::string::npos && dot > 0) file.resize(dot);
  name_ = std::move(file);
  if (clipFile_.empty()) return;
  try {
    Clip = LoadClipFile(clipFile_);
  } catch (const std::exception& e) {
    throw std::runtime_error(engine::AssetDisplayPath(path) + ": field \"Clip\": " + e.what());
  }
}

Sound* SoundData::CreateSound(engine::SceneObject& target) { return CreateSoundOn(target); }

Sound* SoundData::CreateSound(engine::Transform& parent) {
  engine::SceneObject& object = *parent.Object().GetWorld().CreateObject(name_ + "_sound", &parent.Object());
  object.transform().SetPositionAndRotation(engine::Vector3{}, engine::Quaternion{});
  return CreateSoundOn(object);
}

Sound* SoundData::CreateSound() {
  engine::World* world = engine::World::Current();
  if (!world) throw std::logic_error("SoundData '" + name_ + "': CreateSound needs a World to put the sound in");
  return CreateSoundOn(*world->CreateObject(name_ + "_sound"));
}

Sound* SoundData::CreateSoundOn(engine::SceneObject& object) {
  Sound* sound = object.AddComponent<Sound>();
  // Applies this design at once and starts the sound if Autoplay is set.
  sound->SetData(this);
  return sound;
}

void SoundData::AddTag(std::string_view tag) {
  Tags += ',';
  Tags += tag;
}

bool SoundData::IsTagged(std::string_view tag) const { return Tags.find(tag) != std::string::npos; }

// Removes the first exact match only and drops empty pieces: taking "a" from ",a,b,a" leaves
// "b,a".
void SoundData::RemoveTag(std::string_view tag) {
  std::vector<std::string_view> kept;
  bool removed = false;
  const std::string_view text = Tags;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(start, end - start);
    if (!part.empty()) {
      if (!removed && part == tag)
        removed = true;
      else
        kept.push_back(part);
    }
    start = end + 1;
  }
  std::string joined;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) joined += ',';
    joined += kept[i];
  }
  // Replaced last, because text and the kept pieces are views into Tags.
  Tags = std::move(joined);
}

}  // namespace game
