// The scene side of an audio source: activation, play-on-creation and position.
#include "engine/audio/audio_source_component.h"

#include <utility>

#include "engine/audio/audio_device.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Ties an audio source to its scene object: starting sound requires the component to be active and
// enabled, while disabling it stops everything.
AudioSourceComponent::AudioSourceComponent() {
  if (AudioDevice* device = AudioDevice::Active()) source_ = std::make_unique<AudioSource>(*device);
}

AudioSourceComponent::~AudioSourceComponent() = default;

void AudioSourceComponent::Play() {
  if (!source_ || !IsActiveAndEnabled()) return;
  // Set before starting, so the first gain and pan use the object's current place, not the one
  // from the last frame step.
  source_->SetPosition(transform().Position());
  source_->Play();
}

void AudioSourceComponent::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!source_ || !IsActiveAndEnabled()) return;
  source_->SetPosition(transform().Position());
  source_->PlayOneShot(std::move(clip), volumeScale);
}

void AudioSourceComponent::OnEnabled() {
  // Play checks IsActiveAndEnabled again, so that must already be true when this hook runs.
  if (source_ && source_->PlayOnCreation()) Play();
}

void AudioSourceComponent::OnDisabled() {
  if (source_) source_->Stop();
}

void AudioSourceComponent::OnAfterFrame() {
  if (source_) source_->SetPosition(transform().Position());
}

}  // namespace engine
