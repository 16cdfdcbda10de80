// Sound output through OpenAL Soft: one AL source per voice slot, made on first use and reused;
// one AL buffer per clip, uploaded on first play and deleted once the clip is gone.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Plays clips by mapping each voice slot to an AL source and each clip id to a 16-bit AL buffer.
// Start fetches or makes both, applies the parameters and plays; Stop detaches the buffer but
// keeps the source for reuse. A sounding voice holds its clip strongly in attached_, while the
// buffer cache holds it weakly. Update therefore first lets go of clips on ended voices, then
// deletes buffers whose clip has expired. AL calls act on the current context, which must stay
// this object's own.
class OpenALBackend final : public AudioBackend {
 public:
  OpenALBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

  ~OpenALBackend() override {
    for (ALuint& s : sources_) {
      if (s == 0) continue;
      alSourceStop(s);
      // AL refuses to delete a buffer that is still attached to a source, so every source lets go
      // before the buffers are deleted.
      alSourcei(s, AL_BUFFER, 0);
      alDeleteSources(1, &s);
    }
    for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer.name);
    // A context must not be current when it is destroyed, and the device can close only after its
    // contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  const char* Name() const override { return "openal"; }

  bool Start(int voice, const AudioClipPtr& clip, const VoiceParams& params, double startTime) override {
    // AL does not accept a new buffer on a playing or paused source.
    Stop(voice);
    // An empty clip is over before it starts; AL would refuse a zero-sized buffer anyway.
    if (clip->FrameCount() == 0) return true;
    const ALuint source = SourceFor(voice);
    const ALuint buffer = BufferFor(clip);
    if (source == 0 || buffer == 0) return false;
    // Clears any older error, so the check after alSourcePlay reports only on this start.
    alGetError();
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // Applied before playing, so the first samples already have the right gain, pitch and
    // direction.
    SetParams(voice, params);
    if (startTime > 0) alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(startTime));
    alSourcePlay(source);
    if (const ALenum err = alGetError(); err != AL_NO_ERROR) {
      Log::Warning(std::string("audio: OpenAL could not play '") + clip->Name() + "': " + alGetString(err));
      Stop(voice);
      return false;
    }
    // Keeps the clip alive while it sounds; otherwise its cache entry could expire and Update
    // would try to delete a buffer in use.
    attached_[voice] = clip;
    return true;
  }

  void Pause(int voice) override {
    if (sources_[voice] != 0) alSourcePause(sources_[voice]);
  }
  void Resume(int voice) override {
    // Only a paused source may be played here: alSourcePlay would rewind a playing one and restart
    // a stopped one.
    if (State(voice) == VoiceState::Paused) alSourcePlay(sources_[voice]);
  }
  void Stop(int voice) override {
    const ALuint s = sources_[voice];
    if (s == 0) return;
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    attached_[voice].reset();
  }

  void SetParams(int voice, const VoiceParams& params) override {
    const ALuint s = sources_[voice];
    if (s == 0) return;
    alSourcef(s, AL_GAIN, params.gain);
    alSourcef(s, AL_PITCH, params.pitch);
    alSourcei(s, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    alSource3f(s, AL_POSITION, params.direction.x, params.direction.y, params.direction.z);
  }

  VoiceState State(int voice) const override {
    const ALuint s = sources_[voice];
    if (s == 0) return VoiceState::Stopped;
    ALint state = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return VoiceState::Playing;
    if (state == AL_PAUSED) return VoiceState::Paused;
    // A source that has never played is in AL's initial state, which also counts as Stopped.
    return VoiceState::Stopped;
  }

  double Time(int voice) const override {
    if (State(voice) == VoiceState::Stopped) return 0;
    ALfloat seconds = 0;
    alGetSourcef(sources_[voice], AL_SEC_OFFSET, &seconds);
    return seconds;
  }

  void SetTime(int voice, double seconds) override {
    if (State(voice) != VoiceState::Stopped) alSourcef(sources_[voice], AL_SEC_OFFSET, static_cast<ALfloat>(seconds));
  }

  void SetMasterGain(float gain) override { alListenerf(AL_GAIN, gain); }

  void Update(float) override {
    // Voices that ran out let go of their clip, so a clip nobody holds can free its buffer.
    for (int v = 0; v < kMaxVoices; ++v)
      if (attached_[v] && State(v) == VoiceState::Stopped) Stop(v);
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      // True once neither a voice nor anyone else holds the clip. The voice pass ran first, so a
      // clip it let go of can lose its buffer in this same call.
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.name);
        it = buffers_.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint name = 0;
  };

  // Returns the voice's AL source, making it on first use. On failure the entry stays 0, so the
  // voice reads as Stopped and a later start tries again.
  ALuint SourceFor(int voice) {
    ALuint& s = sources_[voice];
    if (s != 0) return s;
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) {
      Log::Warning("audio: OpenAL could not make another source");
      s = 0;
      return 0;
    }
    // Distance and panning are worked out above the backend: AL only pans by the direction given.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0);
    return s;
  }

  // Looks the clip up by id, so its samples are converted and uploaded once however many voices
  // play it.
  ALuint BufferFor(const AudioClipPtr& clip) {
    if (auto it = buffers_.find(clip->Id()); it != buffers_.end()) return it->second.name;
    const std::span<const float> samples = clip->Samples();
    std::vector<int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float f) {
      // Clamping first keeps loud samples from overflowing: 1.5 becomes 32767 and -1 becomes
      // -32767.
      return static_cast<int16_t>(std::lrint(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    });
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    alBufferData(name, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->Frequency());
    if (const ALenum err = alGetError(); err != AL_NO_ERROR) {
      Log::Warning(std::string("audio: OpenAL could not load '") + clip->Name() + "': " + alGetString(err));
      if (name != 0) alDeleteBuffers(1, &name);
      // A failed upload is not cached, so the next play of this clip tries again.
      return 0;
    }
    buffers_.emplace(clip->Id(), Buffer{clip, name});
    return name;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  // 0 marks a voice that has no AL source yet.
  std::array<ALuint, kMaxVoices> sources_{};
  std::array<AudioClipPtr, kMaxVoices> attached_;
  std::unordered_map<uint64_t, Buffer> buffers_;
};

}  // namespace

// Returns null with error filled in on each failure. On success the backend owns the device and
// context and closes them in its destructor.
std::unique_ptr<AudioBackend> CreateOpenALBackend(std::string& error) {
  // AL calls go to the current context, so two devices at once would talk over each other.
  if (alcGetCurrentContext() != nullptr) {
    error = "another OpenAL device is already open";
    return nullptr;
  }
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) {
    error = "no OpenAL output device";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
    error = "OpenAL context could not be created";
    // Reached with a context when it was made but could not become current; it has to go before
    // its device closes.
    if (context != nullptr) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  Log::Info(std::string("audio: OpenAL output '") + (name != nullptr ? name : "?") + "'");
  return std::make_unique<OpenALBackend>(device, context);
}

}  // namespace engine
