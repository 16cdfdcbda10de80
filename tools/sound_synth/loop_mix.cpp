// Circular mixing and the two circular effects of the music loops.
#include "tools/sound_synth/loop_mix.h"

#include <cmath>

namespace synth {

// Mixes notes into a stereo buffer treated as a circle, then derives echo and reverb that also run
// round it. The effects return only their wet signal as a new LoopMix, which the caller adds back
// at the gain it wants. RunTwice drives both effects sample by sample, while the delay lines hold
// their memory between passes. The member order matters here: `frames` must be set before it sizes
// the two channels.
LoopMix::LoopMix(int rate_, float seconds)
    : rate(rate_), frames(static_cast<int>(std::lround(seconds * rate_))), left(frames, 0.0f), right(frames, 0.0f) {}

void LoopMix::Add(float startSeconds, const std::vector<float>& note, float gain, float pan) {
  // Pan -1 gives angle 0, all left; pan 0 gives an eighth turn, about 0.707 on each side; squared
  // gains sum to the same power throughout.
  const float angle = (pan + 1) * kTau / 8;  // 0 .. quarter turn
  const float gl = gain * std::cos(angle), gr = gain * std::sin(angle);
  const long start = std::lround(startSeconds * rate);
  for (size_t i = 0; i < note.size(); ++i) {
    // In a loop of 100 frames, a 20-sample note starting at 90 puts its last ten samples at 0 to
    // 9. The start must not be negative, because % keeps the sign.
    const auto at = static_cast<size_t>((start + static_cast<long>(i)) % frames);
    left[at] += gl * note[i];
    right[at] += gr * note[i];
  }
}

void LoopMix::Add(const LoopMix& other, float gain) {
  // Indexes `other` by this loop's length, so both must have the same number of frames.
  for (int i = 0; i < frames; ++i) {
    left[i] += gain * other.left[i];
    right[i] += gain * other.right[i];
  }
}

Audio LoopMix::ToAudio() const {
  Audio audio{rate, 2, {}};
  audio.samples.reserve(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    audio.samples.push_back(left[i]);
    audio.samples.push_back(right[i]);
  }
  return audio;
}

namespace {

// The first pass fills the effect's memory with the loop's end; the second is what is kept.
template <typename Step>
LoopMix RunTwice(const LoopMix& in, Step step) {
  // The copy supplies rate and size; the steps keep reading the dry `in`, so the second pass gets
  // the same input as the first.
  LoopMix out = in;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < in.frames; ++i) {
      float l = in.left[i], r = in.right[i];
      step(l, r);
      if (pass == 1) {
        out.left[i] = l;
        out.right[i] = r;
      }
    }
  return out;
}

// Read before Write: Read then returns what was written a full buffer length ago. The length must
// be at least 1, or the wrap would divide by zero.
struct DelayLine {
  std::vector<float> buffer;
  size_t at = 0;
  explicit DelayLine(size_t length) : buffer(length, 0.0f) {}
  float Read() const { return buffer[at]; }
  void Write(float v) {
    buffer[at] = v;
    at = (at + 1) % buffer.size();
  }
};

struct Comb {
  DelayLine line;
  float store = 0;
  float Process(float x, float feedback, float damping) {
    const float y = line.Read();
    // A low-pass inside the feedback path, so highs fade faster with every round; damping 0.35
    // takes 65% of the new value and 35% of the old.
    store = y * (1 - damping) + store * damping;
    line.Write(x + store * feedback);
    return y;
  }
};

struct AllPass {
  DelayLine line;
  float Process(float x) {
    const float b = line.Read();
    line.Write(x + b * 0.5f);
    // A single 1 fed into an empty line comes out as -1 at once, then as 1, 0.5, 0.25 at intervals
    // of the line length.
    return b - x;
  }
};

struct Room {
  std::vector<Comb> combs;
  std::vector<AllPass> allPasses;
  Room(int rate, int spread) {
    for (float ms : {25.3f, 26.9f, 28.9f, 30.7f, 32.2f, 33.8f})
      combs.push_back({DelayLine(static_cast<size_t>(ms * rate / 1000) + spread)});
    for (float ms : {12.6f, 10.0f, 7.7f, 5.1f})
      allPasses.push_back({DelayLine(static_cast<size_t>(ms * rate / 1000) + spread)});
  }
  float Process(float x, float feedback, float damping) {
    float sum = 0;
    for (Comb& c : combs) sum += c.Process(x, feedback, damping);
    // Averaging keeps the level independent of the number of combs.
    sum /= static_cast<float>(combs.size());
    for (AllPass& a : allPasses) sum = a.Process(sum);
    return sum;
  }
};

}  // namespace

LoopMix PingPongDelay(const LoopMix& in, float seconds, float feedback) {
  const auto length = static_cast<size_t>(std::lround(seconds * in.rate));
  DelayLine toLeft(length), toRight(length);
  return RunTwice(in, [&](float& l, float& r) {
    // Both lines are read before either is written, so each crossing costs a full delay. With
    // feedback 0.45 a pulse returns left at 1, right at 0.45, then left at 0.2025 of its mono
    // level.
    const float outL = toLeft.Read(), outR = toRight.Read();
    // Both inputs enter on the left; each repeat crosses to the other side.
    toLeft.Write(0.5f * (l + r) + outR * feedback);
    toRight.Write(outL * feedback);
    l = outL;
    r = outR;
  });
}

LoopMix Reverb(const LoopMix& in, float feedback, float damping) {
  // Every line on the right is 11 frames longer, so the two sides differ although both are fed the
  // same mono signal.
  Room roomL(in.rate, 0), roomR(in.rate, 11);
  return RunTwice(in, [&](float& l, float& r) {
    const float mono = 0.5f * (l + r);
    l = roomL.Process(mono, feedback, damping);
    r = roomR.Process(mono, feedback, damping);
  });
}

}  // namespace synth
