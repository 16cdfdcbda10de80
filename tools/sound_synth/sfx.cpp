// The short sounds: cells growing and bursting, water, coins and the cutting hazards.
#include <cmath>

#include "tools/sound_synth/sounds.h"

namespace synth {

namespace {

// Builds each short effect by adding layers to a silent mono clip of fixed length: gliding sines,
// filtered noise and plain tones, each under its own envelope. The public functions then fade the
// edges and normalise last, so the peak is measured on the finished shape. Noise sources have
// fixed seeds, so a sound comes out the same on every run of the tool.
constexpr int kRate = 44100;

Audio Silence(float seconds) { return {kRate, 1, std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f)}; }

/// A bubble: a sine whose pitch rises as it dies, the sound of an air pocket closing.
void AddBubble(Audio& out, float at, float fromHz, float toHz, float rise, float decay, float gain) {
  Phase phase;
  const auto start = static_cast<size_t>(at * kRate);
  // The bubble may ring until the clip ends and never lengthens it; a start beyond the end adds
  // nothing.
  for (size_t i = start; i < out.samples.size(); ++i) {
    const float t = static_cast<float>(i - start) / kRate;
    // The pitch closes in on toHz by e every `rise` seconds: from 360 to 820 Hz with 0.05, it has
    // reached about 651 Hz after 0.05 seconds.
    const float hz = toHz + (fromHz - toHz) * std::exp(-t / rise);
    const float p = phase.Advance(hz, kRate);
    out.samples[i] += gain * AttackDecay(t, 0.004f, decay) * (Sine(p) + 0.15f * Sine(2 * p));
  }
}

void LowPass(Audio& audio, float cutoff) {
  // Two one-pole filters in a row cut twice as steeply as one; each needs its own state.
  OnePole a, b;
  const float k = OnePole::Coefficient(cutoff, audio.rate);
  for (float& s : audio.samples) s = b.Low(a.Low(s, k), k);
}

}  // namespace

Audio BlopSoft() {
  Audio out = Silence(0.22f);
  AddBubble(out, 0, 360, 820, 0.05f, 0.045f, 1);
  LowPass(out, 3200);
  FadeEdges(out, 0.001f, 0.02f);
  Normalize(out, 0.75f);
  return out;
}

Audio BlopBig() {
  Audio out = Silence(0.55f);
  AddBubble(out, 0, 140, 330, 0.08f, 0.11f, 1);
  // A smaller, higher bubble follows 0.085 seconds later at about a third of the level.
  AddBubble(out, 0.085f, 250, 540, 0.04f, 0.05f, 0.35f);
  // A low thump and a little wet noise give it weight.
  Rng rng(0xB10B);
  OnePole noiseFilter;
  const float k = OnePole::Coefficient(700, kRate);
  for (size_t i = 0; i < out.samples.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    out.samples[i] += 0.5f * std::sin(kTau * 70 * t) * AttackDecay(t, 0.003f, 0.06f);
    out.samples[i] += 0.4f * noiseFilter.Low(rng.Bipolar(), k) * AttackDecay(t, 0.002f, 0.03f);
  }
  LowPass(out, 2600);
  FadeEdges(out, 0.001f, 0.04f);
  Normalize(out, 0.85f);
  return out;
}

Audio Splash() {
  Audio out = Silence(0.8f);
  Rng rng(0x5B1A54);
  Svf body;
  OnePole hissFilter;
  const float hissK = OnePole::Coefficient(4000, kRate);
  for (size_t i = 0; i < out.samples.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float noise = rng.Bipolar();
    // The band sweeps down from 3300 Hz towards 700 Hz, so the splash starts bright and darkens.
    body.Process(noise, 700 + 2600 * std::exp(-t / 0.12f), 1.1f, kRate);
    out.samples[i] = body.band * AttackDecay(t, 0.008f, 0.16f) +
                     0.3f * hissFilter.High(noise, hissK) * AttackDecay(t, 0.003f, 0.07f);
  }
  // Droplets falling back after the splash.
  for (int d = 0; d < 7; ++d) {
    // These draws continue the sequence used for the noise above, so changing the clip's length
    // also moves and retunes every droplet.
    const float at = rng.Range(0.06f, 0.5f);
    const float hz = rng.Range(900, 1700);
    AddBubble(out, at, hz, hz * 1.8f, 0.015f, 0.02f, rng.Range(0.12f, 0.28f));
  }
  FadeEdges(out, 0.001f, 0.08f);
  Normalize(out, 0.8f);
  return out;
}

Audio Coin() {
  Audio out = Silence(0.55f);
  // Two notes a fourth apart, the second ringing on: B5 then E6.
  struct Note {
    float at, hz, decay, cut;
  };
  // `cut` is when a note is choked, counted from its own onset. The first is cut at 0.075 seconds,
  // just after the second enters at 0.07; the second's cut of 1 second lies beyond the clip, so it
  // rings freely.
  for (const Note& n : {Note{0, MidiHz(83), 0.05f, 0.075f}, Note{0.07f, MidiHz(88), 0.15f, 1}}) {
    const auto start = static_cast<size_t>(n.at * kRate);
    for (size_t i = start; i < out.samples.size(); ++i) {
      const float t = static_cast<float>(i - start) / kRate;
      const float gate = t < n.cut ? 1 : std::exp(-(t - n.cut) / 0.008f);
      // The slightly sharp copy beats against the fundamental, about 2.3 times a second for the
      // first note at 988 Hz.
      const float tone = std::sin(kTau * n.hz * t) + 0.5f * std::sin(kTau * n.hz * 1.0023f * t) +
                         0.3f * std::sin(kTau * 2 * n.hz * t) * std::exp(-t / 0.04f) +
                         0.1f * std::sin(kTau * 3 * n.hz * t) * std::exp(-t / 0.02f);
      out.samples[i] += tone * AttackDecay(t, 0.004f, n.decay) * gate;
    }
  }
  FadeEdges(out, 0.001f, 0.05f);
  Normalize(out, 0.7f);
  return out;
}

Audio Cut() {
  Audio out = Silence(0.22f);
  Rng rng(0xC07);
  Svf swish;
  Phase squish;
  for (size_t i = 0; i < out.samples.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The noise band falls from 6500 Hz towards 1500 Hz, most of the way within a tenth of a
    // second.
    swish.Process(rng.Bipolar(), 1500 + 5000 * std::exp(-t / 0.05f), 2.0f, kRate);
    const float snick = (0.6f * std::sin(kTau * 2850 * t) + 0.4f * std::sin(kTau * 4170 * t)) *
                        AttackDecay(t, 0.0008f, 0.012f);
    // The pitch glides from 980 to 380 Hz, so the phase is accumulated; multiplying the changing
    // pitch by t would give a different glide.
    const float tone = Sine(squish.Advance(380 + 600 * std::exp(-t / 0.03f), kRate)) * AttackDecay(t, 0.003f, 0.045f);
    out.samples[i] = swish.band * AttackDecay(t, 0.004f, 0.04f) + 0.45f * snick + 0.3f * tone;
  }
  FadeEdges(out, 0.0005f, 0.03f);
  Normalize(out, 0.8f);
  return out;
}

}  // namespace synth
