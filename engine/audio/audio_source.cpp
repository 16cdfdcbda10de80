// Source state kept on our side, voices borrowed from the device while something sounds.
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Keeps an emitter's settings and turns them into gain, pitch, loop and direction for the voices
// it borrows. Play and PlayOneShot take a slot from the device and start the backend on it. Most
// setters push to sounding voices at once, while a new position or group waits for the next push,
// at the latest the device's per-frame Refresh, which also returns ended voices. A null device_
// means the device has closed, and the public calls that need it check for that first.
constexpr Vector3 kAhead{0, 0, -1};

}  // namespace

AudioSource::AudioSource(AudioDevice& device) : device_(&device) {
  oneShots_.reserve(8);
  device.Register(this);
}

AudioSource::~AudioSource() {
  // After Detach there are no voices left to return and the device has dropped its list, so there
  // is nothing to unregister from.
  if (!device_) return;
  ReleaseMain();
  ReleaseOneShots();
  device_->Unregister(this);
}

void AudioSource::SetClip(AudioClipPtr clip) {
  // Setting the same clip again neither interrupts it nor loses a start time set earlier.
  if (clip == clip_) return;
  ReleaseMain();
  clip_ = std::move(clip);
  startTime_ = 0;
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::max(volume, 0.0f);
  PushParams();
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::clamp(pitch, 0.0f, kMaxPitch);
  PushParams();
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  PushParams();
}

void AudioSource::SetSpatialBlend(float blend) {
  spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
  PushParams();
}

void AudioSource::SetMinDistance(float distance) {
  minDistance_ = std::max(distance, 0.0f);
  PushParams();
}

void AudioSource::SetMaxDistance(float distance) {
  maxDistance_ = std::max(distance, 0.0f);
  PushParams();
}

void AudioSource::Play() {
  if (!device_ || !clip_) return;
  // Giving back the source's own voice first means a restart can reuse that slot even when all the
  // others are busy.
  ReleaseMain();
  const int voice = device_->AcquireVoice(this, false);
  if (voice < 0) {
    Log::Warning("audio: all voices are busy; '" + clip_->Name() + "' not played");
    return;
  }
  mainVoice_ = voice;
  // The start time is used once: it is cleared below whether or not the start worked, but the
  // early return above keeps it for a later try.
  if (!device_->backend_->Start(voice, clip_, {EffectiveVolume(), pitch_, loop_, PanDirection()}, startTime_))
    ReleaseMain();
  startTime_ = 0;
}

void AudioSource::Pause() {
  if (!device_) return;
  // Paused voices are not Stopped, so Refresh leaves them alone and they go on holding their
  // slots.
  if (mainVoice_ >= 0) device_->backend_->Pause(mainVoice_);
  for (const OneShot& shot : oneShots_) device_->backend_->Pause(shot.voice);
}

void AudioSource::UnPause() {
  if (!device_) return;
  if (mainVoice_ >= 0) device_->backend_->Resume(mainVoice_);
  for (const OneShot& shot : oneShots_) device_->backend_->Resume(shot.voice);
}

void AudioSource::Stop() {
  ReleaseMain();
  ReleaseOneShots();
  startTime_ = 0;
}

bool AudioSource::IsPlaying() const {
  if (!device_) return false;
  const AudioBackend& backend = *device_->backend_;
  if (mainVoice_ >= 0 && backend.State(mainVoice_) == VoiceState::Playing) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const OneShot& s) { return backend.State(s.voice) == VoiceState::Playing; });
}

float AudioSource::Time() const {
  // A clip that has ended but still holds its voice until the next Refresh already counts as
  // stopped here.
  if (device_ && mainVoice_ >= 0 && device_->backend_->State(mainVoice_) != VoiceState::Stopped)
    return static_cast<float>(device_->backend_->Time(mainVoice_));
  return static_cast<float>(startTime_);
}

void AudioSource::SetTime(float seconds) {
  if (!clip_) return;
  // The last frame's start is the furthest a clip can be placed and still sound.
  const double last = std::max(0.0, static_cast<double>(clip_->FrameCount() - 1) / clip_->Frequency());
  // A 4-frame clip at 2 Hz has last = 3 / 2 = 1.5, so 5 becomes 1.5 and -1 becomes 0. An empty
  // clip would give a negative last, which the max above raises to 0 to keep the clamp's bounds in
  // order.
  const double t = std::clamp(static_cast<double>(seconds), 0.0, last);
  if (device_ && mainVoice_ >= 0 && device_->backend_->State(mainVoice_) != VoiceState::Stopped)
    device_->backend_->SetTime(mainVoice_, t);
  else
    startTime_ = t;
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!device_ || !clip) return;
  // This may cut one of this source's own one-shots and erase it from oneShots_, so the new entry
  // is added only afterwards.
  const int voice = device_->AcquireVoice(this, true);
  if (voice < 0) {
    Log::Warning("audio: all voices are busy; one-shot '" + clip->Name() + "' not played");
    return;
  }
  const OneShot shot{voice, std::max(volumeScale, 0.0f), pitch_};
  oneShots_.push_back(shot);
  const VoiceParams params{EffectiveVolume() * shot.volumeScale, shot.pitch, false, PanDirection()};
  if (!device_->backend_->Start(voice, clip, params, 0)) {
    oneShots_.pop_back();
    device_->ReleaseVoice(voice);
  }
}

int AudioSource::ActiveOneShots() const {
  if (!device_) return 0;
  return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) {
    return device_->backend_->State(s.voice) != VoiceState::Stopped;
  }));
}

float AudioSource::EffectiveVolume() const {
  float v = volume_ * (group_ ? group_->EffectiveVolume() : 1.0f);
  if (spatialBlend_ > 0 && device_) {
    const float d = Vector3::Distance(position_, device_->ListenerPosition());
    float falloff = 1;
    // With a minimum of 10 and a maximum of 5, distance 7 plays in full and 11 is silent. The
    // division below runs only when d lies strictly between the two, so its divisor is above zero.
    if (d >= maxDistance_ && d > minDistance_)
      falloff = 0;
    else if (d > minDistance_)
      falloff = 1 - (d - minDistance_) / (maxDistance_ - minDistance_);
    // With minimum 1, maximum 5 and distance 3 the falloff is 0.5; at blend 0.5 the factor is 1 -
    // 0.5 * 0.5 = 0.75.
    v *= 1 + (falloff - 1) * spatialBlend_;
  }
  return v;
}

void AudioSource::Refresh() {
  AudioBackend& backend = *device_->backend_;
  if (mainVoice_ >= 0 && backend.State(mainVoice_) == VoiceState::Stopped) ReleaseMain();
  for (size_t i = 0; i < oneShots_.size();) {
    if (backend.State(oneShots_[i].voice) == VoiceState::Stopped) {
      device_->ReleaseVoice(oneShots_[i].voice);
      // The last entry fills the gap and i stays put, so the moved entry is checked too.
      oneShots_[i] = oneShots_.back();
      oneShots_.pop_back();
    } else {
      ++i;
    }
  }
  PushParams();
}

void AudioSource::Detach() {
  ReleaseMain();
  ReleaseOneShots();
  // Cleared last, because both releases above need the device to free their slots.
  device_ = nullptr;
}

// Only drops the record. The device is about to give the slot to a new owner, so releasing it here
// would be wrong.
void AudioSource::ForgetOneShot(int voice) {
  std::erase_if(oneShots_, [voice](const OneShot& s) { return s.voice == voice; });
}

// With a blend above 0 this needs a live device_, which callers ensure.
Vector3 AudioSource::PanDirection() const {
  // Pan towards the source as far as it is 3D; a 2D source sounds from straight ahead.
  if (spatialBlend_ <= 0) return kAhead;
  Vector3 toSource = device_->DirectionFromListener(position_);
  if (toSource.SqrLength() == 0) toSource = kAhead;
  // A source to the right at blend 0.5 mixes to (0.5,0,-0.5), halfway between ahead and right. One
  // directly behind at 0.5 cancels to zero, hence the fallback to kAhead.
  const Vector3 direction = Vector3::Lerp(kAhead, toSource, spatialBlend_).Normalized();
  return direction.SqrLength() == 0 ? kAhead : direction;
}

void AudioSource::PushParams() {
  // With nothing sounding there is no voice to update; the next start works out its own
  // parameters.
  if (!device_ || (mainVoice_ < 0 && oneShots_.empty())) return;
  const float gain = EffectiveVolume();
  const Vector3 direction = PanDirection();
  AudioBackend& backend = *device_->backend_;
  if (mainVoice_ >= 0) backend.SetParams(mainVoice_, {gain, pitch_, loop_, direction});
  for (const OneShot& shot : oneShots_)
    backend.SetParams(shot.voice, {gain * shot.volumeScale, shot.pitch, false, direction});
}

void AudioSource::ReleaseMain() {
  if (device_ && mainVoice_ >= 0) device_->ReleaseVoice(mainVoice_);
  mainVoice_ = -1;
}

void AudioSource::ReleaseOneShots() {
  if (device_)
    for (const OneShot& shot : oneShots_) device_->ReleaseVoice(shot.voice);
  oneShots_.clear();
}

}  // namespace engine
