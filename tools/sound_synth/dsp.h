// The building blocks every sound here is made of: a seeded noise source, oscillators, envelopes
// and filters. Plain functions and small structs, so a sound reads as a recipe.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

inline constexpr float kTau = 6.283185307179586f;

/// Mono or interleaved stereo samples in -1..1.
struct Audio {
  int rate = 44100;
  int channels = 1;
  std::vector<float> samples;
};

/// xorshift32: the same seed gives the same sound on every machine, unlike std distributions.
struct Rng {
  uint32_t state;
  explicit Rng(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  /// 0 .. 1
  float Uniform() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
  /// -1 .. 1
  float Bipolar() { return Uniform() * 2 - 1; }
  float Range(float a, float b) { return a + (b - a) * Uniform(); }
};

inline float MidiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

/// Rises over `attack` seconds, then falls by e every `decay` seconds.
inline float AttackDecay(float t, float attack, float decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

/// Attack, hold at 1 until `release` starts at `holdEnd`, linear release to 0; smooth-stepped edges.
inline float AttackRelease(float t, float attack, float holdEnd, float release) {
  float e;
  if (t < 0) e = 0;
  else if (t < attack) e = t / attack;
  else if (t < holdEnd) e = 1;
  else if (t < holdEnd + release) e = 1 - (t - holdEnd) / release;
  else e = 0;
  return e * e * (3 - 2 * e);
}

/// Phase accumulator, so pitch may glide without clicks.
struct Phase {
  float phase = 0;
  float Advance(float hz, int rate) {
    phase += hz / static_cast<float>(rate);
    phase -= std::floor(phase);
    return phase;
  }
};

inline float Sine(float phase) { return std::sin(kTau * phase); }
inline float Triangle(float phase) { return 4 * std::fabs(phase - std::floor(phase + 0.5f)) - 1; }

/// One-pole low-pass; `coefficient` from Coefficient(cutoff, rate).
struct OnePole {
  float z = 0;
  static float Coefficient(float cutoffHz, int rate) { return 1 - std::exp(-kTau * cutoffHz / rate); }
  float Low(float x, float a) { return z += a * (x - z); }
  float High(float x, float a) { return x - Low(x, a); }
};

/// State-variable filter (trapezoidal form): stable while the cutoff moves every sample.
struct Svf {
  float ic1 = 0, ic2 = 0;
  float low = 0, band = 0, high = 0;
  void Process(float x, float cutoffHz, float q, int rate) {
    const float g = std::tan(kTau * 0.5f * std::fmin(cutoffHz, 0.45f * rate) / rate);
    const float k = 1 / q;
    const float a1 = 1 / (1 + g * (g + k));
    const float v3 = x - ic2;
    const float v1 = a1 * ic1 + g * a1 * v3;
    const float v2 = ic2 + g * v1;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    low = v2;
    band = v1;
    high = x - k * v1 - v2;
  }
};

/// Scales so the loudest sample is `peak`.
inline void Normalize(Audio& audio, float peak) {
  float m = 0;
  for (float s : audio.samples) m = std::fmax(m, std::fabs(s));
  if (m > 0)
    for (float& s : audio.samples) s *= peak / m;
}

/// Short linear ramps at both ends so a clip never starts or stops on a click.
inline void FadeEdges(Audio& audio, float fadeIn, float fadeOut) {
  const int frames = static_cast<int>(audio.samples.size()) / audio.channels;
  const int in = static_cast<int>(fadeIn * audio.rate), out = static_cast<int>(fadeOut * audio.rate);
  for (int i = 0; i < frames; ++i) {
    float g = 1;
    if (i < in) g = static_cast<float>(i) / in;
    if (frames - 1 - i < out) g = std::fmin(g, static_cast<float>(frames - 1 - i) / out);
    for (int c = 0; c < audio.channels; ++c) audio.samples[i * audio.channels + c] *= g;
  }
}

}  // namespace synth
