// Choosing the output at start, the voice slots that sources share, the listener.
#include "engine/audio/audio_device.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Opens the output, shares a fixed set of voice slots among the registered sources, and turns
// world positions into listener space. The constructor picks the OpenAL or silent backend and
// makes itself the active device. Sources register themselves, then acquire and release slots as
// sounds start and end. Each Update moves the backend forward first and refreshes the sources
// afterwards, so voices that have just ended give back their slots in the same frame.
bool forceSilent = false;
AudioDevice* activeDevice = nullptr;

bool SilentAskedFor() {
  if (forceSilent) return true;
  const char* env = std::getenv("MYCO_AUDIO");
  return env != nullptr && std::string_view(env) == "silent";
}

}  // namespace

void AudioDevice::ForceSilent(bool silent) { forceSilent = silent; }

AudioDevice* AudioDevice::Active() { return activeDevice; }

AudioDevice::AudioDevice() {
  if (!SilentAskedFor()) {
    std::string error;
    backend_ = CreateOpenALBackend(error);
    if (!backend_) Log::Warning("audio: " + error + "; sounds keep time but make no noise");
  }
  // Reached both when silence was asked for and when OpenAL failed, so backend_ is set from here
  // until the destructor and is used without null checks.
  if (!backend_) backend_ = CreateSilentBackend();
  silent_ = std::string_view(backend_->Name()) == "silent";
  sources_.reserve(64);
  activeDevice = this;
}

// Detach hands voices back through ReleaseVoice, which needs backend_, and it leaves sources_
// unchanged, so the loop can run over it.
AudioDevice::~AudioDevice() {
  // Sources still alive let go of their voices before the output closes under them.
  for (AudioSource* source : sources_) source->Detach();
  sources_.clear();
  backend_.reset();
  // When an older device closes after a newer one has opened, the newer one stays active.
  if (activeDevice == this) activeDevice = nullptr;
}

const char* AudioDevice::BackendName() const { return backend_->Name(); }

void AudioDevice::Update(float unscaledDt) {
  backend_->Update(std::max(unscaledDt, 0.0f));
  for (AudioSource* source : sources_) source->Refresh();
}

void AudioDevice::SetListenerOrientation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.Normalized();
  // Takes out the part of up that lies along forward: forward (0,0,1) with up (0,1,1) gives
  // (0,1,0). A parallel pair leaves zero, which the next check refuses.
  const Vector3 u = (up - f * Vector3::Dot(up, f)).Normalized();
  if (f.SqrLength() == 0 || u.SqrLength() == 0) {
    Log::Warning("AudioDevice::SetListenerOrientation: forward and up must be non-zero and not parallel");
    return;
  }
  listenerForward_ = f;
  listenerUp_ = u;
}

void AudioDevice::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  backend_->SetMasterGain(masterVolume_);
}

int AudioDevice::VoicesInUse() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.owner; }));
}

void AudioDevice::Register(AudioSource* source) {
  source->registryIndex_ = sources_.size();
  sources_.push_back(source);
}

// Constant-time removal: the last source moves into the gap and its stored index is updated, so
// the order of sources_ is not kept.
void AudioDevice::Unregister(AudioSource* source) {
  const size_t i = source->registryIndex_;
  sources_[i] = sources_.back();
  sources_[i]->registryIndex_ = i;
  sources_.pop_back();
}

int AudioDevice::AcquireVoice(AudioSource* owner, bool oneShot) {
  int chosen = -1;
  for (int v = 0; v < kMaxVoices && chosen < 0; ++v)
    if (!slots_[v].owner) chosen = v;
  if (chosen < 0) {
    // All busy: the oldest one-shot is nearly over and the least missed.
    uint64_t oldest = UINT64_MAX;
    for (int v = 0; v < kMaxVoices; ++v) {
      if (slots_[v].oneShot && slots_[v].startOrder < oldest) {
        oldest = slots_[v].startOrder;
        chosen = v;
      }
    }
    if (chosen < 0) return -1;
    // The old owner is read from the slot, so it must be told before the slot is overwritten
    // below.
    slots_[chosen].owner->ForgetOneShot(chosen);
    backend_->Stop(chosen);
  }
  slots_[chosen] = {owner, oneShot, nextStartOrder_++};
  return chosen;
}

void AudioDevice::ReleaseVoice(int voice) {
  backend_->Stop(voice);
  slots_[voice] = {};
}

Vector3 AudioDevice::DirectionFromListener(Vector3 world) const {
  // With forward +z and up +y, right is +x, and a source 5 units ahead becomes (0,0,-5), then
  // (0,0,-1).
  const Vector3 d = world - listenerPosition_;
  // Our world is left-handed (forward +z); listener space is right-handed with -z ahead.
  const Vector3 right = Vector3::Cross(listenerUp_, listenerForward_);
  const Vector3 local{Vector3::Dot(d, right), Vector3::Dot(d, listenerUp_), -Vector3::Dot(d, listenerForward_)};
  return local.Normalized();
}

}  // namespace engine
