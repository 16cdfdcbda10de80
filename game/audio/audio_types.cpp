// The designer's view of the audio classes: their data fields and the operations scene events may call.
#include "game/audio/audio_types.h"

#include "engine/data/reflection.h"
#include "game/audio/audio_demo.h"
#include "game/audio/music_master.h"
#include "game/audio/repeater_modifiers.h"
#include "game/audio/sound.h"
#include "game/audio/sound_data.h"
#include "game/audio/sound_library.h"
#include "game/audio/sound_repeater.h"

namespace game {

// Each Describe ties the text names used by data files and scene events to members of one audio
// class, and RegisterAudioTypes hands those classes to the engine under their own names. The
// strings are independent of the C++ identifiers, so a member can be renamed freely while its
// string must stay as existing data spells it. Nothing is loaded or played here: the classes act
// on the bound values later, for instance in OnLoaded or OnFirstRun.
void SoundData::Describe(engine::TypeBuilder<SoundData>& type) {
  // "Clip" is bound to clipFile_, the path text, not to the decoded Clip pointer. OnLoaded turns
  // the path into a clip and quotes this field name in its error, so the two strings must change
  // together.
  type.Field("Clip", &SoundData::clipFile_)
      .Field("Volume", &SoundData::Volume)
      .Field("MaxVolume", &SoundData::MaxVolume)
      .Field("Autoplay", &SoundData::Autoplay)
      .Field("Loop", &SoundData::Loop)
      .Field("OverridePlay", &SoundData::OverridePlay)
      .Field("DestroyAtEnd", &SoundData::DestroyAtEnd)
      .Field("Pitch", &SoundData::Pitch)
      .Field("Spatialize3D", &SoundData::Spatialize3D)
      .Field("MinDistance", &SoundData::MinDistance)
      .Field("MaxDistance", &SoundData::MaxDistance)
      .Field("Tags", &SoundData::Tags)
      .Operation("AddTag", &SoundData::AddTag)
      .Operation("RemoveTag", &SoundData::RemoveTag);
}

void SoundLibrary::Describe(engine::TypeBuilder<SoundLibrary>& type) {
  type.Field("SoundList", &SoundLibrary::SoundList);
}

void Sound::Describe(engine::TypeBuilder<Sound>& type) {
  // Writing data_ through this binding does not pass through SetData, so nothing reaches the audio
  // source at that moment; Sound::OnFirstRun applies the data and honours its Autoplay.
  type.Field("data", &Sound::data_)
      .Operation("Play", &Sound::Play)
      .Operation("Pause", &Sound::Pause)
      .Operation("Resume", &Sound::Resume)
      .Operation("Stop", &Sound::Stop)
      .Operation("PlayOnce", &Sound::PlayOnce)
      .Operation("PlayOneShot", &Sound::PlayOneShot)
      .Operation("JumpTo", &Sound::JumpTo)
      .Operation("StopAndDestroy", &Sound::StopAndDestroy)
      .Operation("RefreshData", &Sound::RefreshData)
      .Operation("SetVolume", &Sound::SetVolume)
      .Operation("FadeIn", &Sound::FadeIn)
      .Operation("FadeOut", &Sound::FadeOut)
      .Operation("FadeInFromCurrentVolume", &Sound::FadeInFromCurrentVolume)
      .Operation("FadeOutFromCurrentVolume", &Sound::FadeOutFromCurrentVolume);
}

// PlayMusic is overloaded, so the cast is needed to pick the one-argument form, which fades over 2
// s. The forms taking a fade flag and duration are not bound and can be called from code only.
void MusicMaster::Describe(engine::TypeBuilder<MusicMaster>& type) {
  type.Field("dontDestroyOnLoad", &MusicMaster::dontDestroyOnLoad)
      .Field("PreloadedMusics", &MusicMaster::PreloadedMusics)
      .Operation("PlayMusic", static_cast<void (MusicMaster::*)(SoundData*)>(&MusicMaster::PlayMusic))
      .Operation("StopCurentMusic", &MusicMaster::StopCurentMusic);
}

void SoundRepeater::Describe(engine::TypeBuilder<SoundRepeater>& type) {
  type.Field("repeatCount", &SoundRepeater::repeatCount)
      .Field("delayBetweenClip", &SoundRepeater::delayBetweenClip)
      .Operation("Play", &SoundRepeater::Play)
      .Operation("Stop", &SoundRepeater::Stop)
      .Operation("RepeatSound", &SoundRepeater::RepeatSound);
}

void RandomPitch::Describe(engine::TypeBuilder<RandomPitch>& type) {
  type.Field("minPitchRange", &RandomPitch::minPitchRange).Field("maxPitchRange", &RandomPitch::maxPitchRange);
}

void RandomVolume::Describe(engine::TypeBuilder<RandomVolume>& type) {
  type.Field("minVolumeRange", &RandomVolume::minVolumeRange).Field("maxVolumeRange", &RandomVolume::maxVolumeRange);
}

void VolumeModifier::Describe(engine::TypeBuilder<VolumeModifier>& type) {
  type.Field("newVolume", &VolumeModifier::newVolume);
}

// This autoplay belongs to the modifier and is separate from the "Autoplay" of the design it
// draws; either one can start the sound.
void RandomSound::Describe(engine::TypeBuilder<RandomSound>& type) {
  type.Field("soundList", &RandomSound::soundList).Field("autoplay", &RandomSound::autoplay);
}

// switchEvery and fadeDuration are passed by value when the demo first runs, so changing them
// later does not affect the running cycle, while musicMaster and musics are read again at each
// switch.
void AudioDemo::Describe(engine::TypeBuilder<AudioDemo>& type) {
  type.Field("musicMaster", &AudioDemo::musicMaster)
      .Field("musics", &AudioDemo::musics)
      .Field("switchEvery", &AudioDemo::switchEvery)
      .Field("fadeDuration", &AudioDemo::fadeDuration)
      .Field("repeater", &AudioDemo::repeater);
}

// RepeaterModifer is abstract and is left out; its concrete modifiers are registered one by one.
void RegisterAudioTypes() {
  engine::RegisterType<SoundData>("SoundData");
  engine::RegisterType<SoundLibrary>("SoundLibrary");
  engine::RegisterType<Sound>("Sound");
  engine::RegisterType<MusicMaster>("MusicMaster");
  engine::RegisterType<SoundRepeater>("SoundRepeater");
  engine::RegisterType<RandomPitch>("RandomPitch");
  engine::RegisterType<RandomVolume>("RandomVolume");
  engine::RegisterType<VolumeModifier>("VolumeModifier");
  engine::RegisterType<RandomSound>("RandomSound");
  engine::RegisterType<AudioDemo>("AudioDemo");
}

}  // namespace game
