// The instruments of the two music loops.
#include "tools/sound_synth/instruments.h"

#include <cmath>

namespace synth {

namespace {

// Renders single notes and drum hits into mono buffers by adding sines or filtering noise, then
// shaping the result with an envelope. Each call allocates its own buffer, sized in seconds and
// truncated to whole samples, and works out time from the sample index. The noise-based hits and
// the pad draw from the caller's random source, so the order of calls affects how later ones
// sound.
Samples Empty(float seconds, int rate) { return Samples(static_cast<size_t>(seconds * rate), 0.0f); }

struct Partial {
  float ratio, amplitude, decay;
};

Samples Partials(float hz, int rate, float seconds, float attack, std::initializer_list<Partial> partials) {
  Samples out = Empty(seconds, rate);
  const float nyquist = 0.45f * rate;
  for (const Partial& p : partials) {
    // Partials near half the sample rate would fold back as false low tones. At 22050 Hz the limit
    // is 9922.5 Hz, so a mallet on MIDI note 86 (1174.7 Hz) loses its 9.2 partial at about 10807
    // Hz.
    if (hz * p.ratio >= nyquist) continue;
    for (size_t i = 0; i < out.size(); ++i) {
      const float t = static_cast<float>(i) / rate;
      out[i] += p.amplitude * AttackDecay(t, attack, p.decay) * std::sin(kTau * hz * p.ratio * t);
    }
  }
  return out;
}

}  // namespace

Samples Pad(float hz, float holdSeconds, int rate, Rng& rng) {
  constexpr float kAttack = 0.9f, kRelease = 1.4f;
  Samples out = Empty(holdSeconds + kRelease, rate);
  // Three voices slightly apart beat slowly against each other: at 440 Hz they lie 1.5 Hz below,
  // on, and 1.8 Hz above the note.
  const float detune[3] = {-0.0035f, 0.0f, 0.0041f};
  const float nyquist = 0.45f * rate;
  for (float d : detune) {
    const float start = rng.Uniform();
    for (int n = 1; n <= 10; ++n) {
      const float f = hz * (1 + d) * n;
      if (f >= nyquist) break;
      const float amp = 1.0f / std::pow(static_cast<float>(n), 1.4f);
      // Scaling the offset by the harmonic number shifts the whole voice in time and leaves its
      // waveform unchanged.
      const float phase0 = start * n;
      for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        out[i] += amp * std::sin(kTau * (f * t + phase0));
      }
    }
  }
  Svf lowpass;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    // The cutoff swings between 700 and 1200 Hz about once every 4.3 seconds.
    lowpass.Process(out[i], 700 + 500 * (0.5f + 0.5f * std::sin(kTau * 0.23f * t)), 0.7f, rate);
    out[i] = 0.18f * lowpass.low * AttackRelease(t, kAttack, holdSeconds, kRelease);
  }
  return out;
}

Samples Bell(float hz, int rate) {
  return Partials(hz, rate, 2.6f, 0.003f,
                  {{1, 1, 0.9f}, {2.0f, 0.35f, 0.45f}, {3.01f, 0.12f, 0.22f}, {4.23f, 0.06f, 0.12f}});
}

Samples Mallet(float hz, int rate) {
  return Partials(hz, rate, 0.9f, 0.0015f, {{1, 1, 0.28f}, {3.93f, 0.3f, 0.05f}, {9.2f, 0.08f, 0.015f}});
}

Samples Bass(float hz, float holdSeconds, int rate) {
  // The release lasts 0.08 seconds, so the extra 0.1 lets it reach zero inside the buffer.
  Samples out = Empty(holdSeconds + 0.1f, rate);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const float bright = std::exp(-t / 0.12f);
    // As `bright` falls from 1 to 0, the second harmonic drops from 0.5 to 0.15 and the third from
    // 0.2 to nothing.
    const float tone = std::sin(kTau * hz * t) + (0.15f + 0.35f * bright) * std::sin(kTau * 2 * hz * t) +
                       0.2f * bright * std::sin(kTau * 3 * hz * t);
    out[i] = 0.5f * tone * AttackRelease(t, 0.006f, holdSeconds, 0.08f) * std::exp(-t / 0.7f);
  }
  return out;
}

Samples Kick(int rate) {
  Samples out = Empty(0.35f, rate);
  Phase phase;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    // The pitch falls from 148 Hz towards 48 Hz and is near 85 Hz after 0.025 seconds.
    const float hz = 48 + 100 * std::exp(-t / 0.025f);
    out[i] = 0.8f * Sine(phase.Advance(hz, rate)) * AttackDecay(t, 0.002f, 0.11f);
  }
  return out;
}

Samples Shaker(int rate, Rng& rng) {
  Samples out = Empty(0.12f, rate);
  Svf filter;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    filter.Process(rng.Bipolar(), 6500, 0.8f, rate);
    out[i] = 0.35f * filter.high * AttackDecay(t, 0.004f, 0.025f);
  }
  return out;
}

Samples Snap(int rate, Rng& rng) {
  Samples out = Empty(0.3f, rate);
  Svf filter;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    filter.Process(rng.Bipolar(), 1900, 1.4f, rate);
    const float body = 0.3f * std::sin(kTau * 210 * t) * AttackDecay(t, 0.001f, 0.03f);
    // The body passes through its own envelope and this one, so it dies by e in about 0.019
    // seconds rather than 0.03.
    out[i] = (0.9f * filter.band + body) * AttackDecay(t, 0.002f, 0.055f);
  }
  return out;
}

}  // namespace synth
