// Clip decoding through libsndfile, and clips built from samples.
#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include <atomic>
#include <limits>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {

std::atomic<uint64_t> nextClipId{1};

// The clip's name is its file name without folders or extension, as a designer would call it.
std::string NameFromPath(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

AudioClipLoad Fail(const std::string& path, const std::string& why) {
  return {nullptr, "audio clip '" + path + "': " + why};
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      frequency_(frequency),
      id_(nextClipId.fetch_add(1, std::memory_order_relaxed)) {}

AudioClipLoad AudioClip::Load(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return Fail(path, std::string("cannot decode: ") + sf_strerror(nullptr));

  // Close on every path out, including the error returns below.
  struct Closer {
    SNDFILE* f;
    ~Closer() { sf_close(f); }
  } closer{file};

  if (info.channels != 1 && info.channels != 2)
    return Fail(path, std::to_string(info.channels) + " channels; only mono and stereo clips are supported");
  if (info.samplerate <= 0) return Fail(path, "invalid sample rate " + std::to_string(info.samplerate));
  if (info.frames <= 0) return Fail(path, "contains no samples");
  // A clip lives in memory whole; refuse a header that promises more than a vector can index.
  if (info.frames > std::numeric_limits<int32_t>::max() / info.channels)
    return Fail(path, "too long to load into memory");

  std::vector<float> samples(static_cast<size_t>(info.frames) * info.channels);
  const sf_count_t read = sf_readf_float(file, samples.data(), info.frames);
  if (read <= 0) return Fail(path, std::string("cannot read samples: ") + sf_strerror(file));
  // A truncated file keeps what could be read, which is what a player would hear from it.
  if (read < info.frames) {
    Log::Warning("audio clip '" + path + "': truncated, " + std::to_string(read) + " of " +
                 std::to_string(info.frames) + " frames read");
    samples.resize(static_cast<size_t>(read) * info.channels);
  }

  AudioClipPtr clip(new AudioClip(NameFromPath(path), std::move(samples), info.channels, info.samplerate));
  return {std::move(clip), {}};
}

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels, int sampleRate) {
  if (channels != 1 && channels != 2) {
    Log::Error("AudioClip::FromSamples('" + name + "'): channels must be 1 or 2, not " + std::to_string(channels));
    return nullptr;
  }
  if (sampleRate <= 0) {
    Log::Error("AudioClip::FromSamples('" + name + "'): sample rate must be positive, not " +
               std::to_string(sampleRate));
    return nullptr;
  }
  if (samples.size() % static_cast<size_t>(channels) != 0) {
    Log::Error("AudioClip::FromSamples('" + name + "'): " + std::to_string(samples.size()) +
               " samples do not make whole frames of " + std::to_string(channels) + " channels");
    return nullptr;
  }
  return AudioClipPtr(new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

}  // namespace engine
