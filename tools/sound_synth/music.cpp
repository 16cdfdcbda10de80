// The two music loops: a calm one for the menus and a light, bouncy one under play.
#include <vector>

#include "tools/sound_synth/instruments.h"
#include "tools/sound_synth/loop_mix.h"
#include "tools/sound_synth/sounds.h"

namespace synth {

namespace {

constexpr int kRate = 22050;

struct Note {
  float beat;
  int midi;
};

/// The bar's notes as beats within it.
using Bar = std::vector<Note>;

}  // namespace

Audio MusicCalm() {
  // 75 beats a minute, four bars of four: Cmaj7, Em7, Am7, Fmaj7, and round again.
  constexpr float kBeat = 60.0f / 75;
  constexpr float kBar = 4 * kBeat;
  const std::vector<std::vector<int>> chords = {{48, 55, 59, 64}, {52, 55, 59, 62}, {45, 55, 60, 64}, {41, 57, 60, 64}};
  const std::vector<Bar> bells = {
      {{0, 76}, {1.5f, 79}, {2, 83}, {3, 79}},
      {{0, 76}, {1.5f, 79}, {2.5f, 74}, {3.5f, 71}},
      {{0, 72}, {1.5f, 76}, {2, 79}, {3, 84}},
      {{0, 81}, {1.5f, 77}, {2.5f, 76}, {3.5f, 72}},
  };

  Rng rng(0xCA1A);
  LoopMix pads(kRate, 4 * kBar), melody(kRate, 4 * kBar);
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    const float start = bar * kBar;
    float pan = -0.4f;
    for (int midi : chords[bar]) {
      pads.Add(start, Pad(MidiHz(static_cast<float>(midi)), kBar, kRate, rng), 1, pan);
      pan += 0.27f;
    }
    pads.Add(start, Bass(MidiHz(static_cast<float>(chords[bar][0] - 12)), kBar * 0.9f, kRate), 0.35f, 0);
    bool right = bar % 2 == 0;
    for (const Note& n : bells[bar]) {
      melody.Add(start + n.beat * kBeat, Bell(MidiHz(static_cast<float>(n.midi)), kRate), 0.22f, right ? 0.3f : -0.3f);
      right = !right;
    }
  }

  LoopMix mix = pads;
  mix.Add(melody, 1);
  mix.Add(PingPongDelay(melody, 0.75f * kBeat, 0.45f), 0.35f);
  mix.Add(Reverb(mix, 0.86f, 0.35f), 0.45f);
  Audio out = mix.ToAudio();
  Normalize(out, 0.6f);
  return out;
}

Audio MusicPlay() {
  // 120 beats a minute, eight bars: F, Dm, Bb, C twice, the second time with a new ending.
  constexpr float kBeat = 0.5f;
  constexpr float kBar = 4 * kBeat;
  const int roots[4] = {41, 38, 34, 36};
  const std::vector<std::vector<int>> comp = {{57, 60, 65}, {57, 62, 65}, {58, 62, 65}, {55, 60, 64}};
  const std::vector<Bar> tune = {
      {{0, 72}, {0.5f, 74}, {1, 77}, {2, 81}, {2.5f, 79}, {3, 77}},
      {{0, 74}, {1, 77}, {1.5f, 81}, {2, 79}, {3, 77}, {3.5f, 74}},
      {{0, 74}, {0.5f, 77}, {1, 82}, {2, 81}, {2.5f, 79}, {3, 77}},
      {{0, 79}, {1, 76}, {1.5f, 72}, {2, 74}, {3, 76}},
      {{0, 72}, {0.5f, 74}, {1, 77}, {2, 81}, {2.5f, 84}, {3, 81}},
      {{0, 74}, {1, 77}, {1.5f, 81}, {2, 79}, {3, 77}, {3.5f, 74}},
      {{0, 77}, {0.5f, 79}, {1, 82}, {2, 86}, {2.5f, 84}, {3, 82}},
      {{0, 79}, {0.5f, 81}, {1, 84}, {2, 82}, {2.5f, 81}, {3, 79}, {3.5f, 76}},
  };

  Rng rng(0x9A1F);
  LoopMix band(kRate, 8 * kBar), lead(kRate, 8 * kBar);
  for (size_t bar = 0; bar < tune.size(); ++bar) {
    const float start = bar * kBar;
    const int chord = static_cast<int>(bar % 4);
    const int root = roots[chord];
    // Bouncy bass: root, root on the off-beat, fifth, octave pick-up.
    const Note bass[4] = {{0, root}, {1.5f, root}, {2, root + 7}, {3.5f, root + 12}};
    for (const Note& n : bass)
      band.Add(start + n.beat * kBeat, Bass(MidiHz(static_cast<float>(n.midi)), 0.3f, kRate), 0.55f, 0);
    // Off-beat mallet chords.
    for (float beat : {0.5f, 1.5f, 2.5f, 3.5f}) {
      float pan = -0.25f;
      for (int midi : comp[chord]) {
        band.Add(start + beat * kBeat, Mallet(MidiHz(static_cast<float>(midi)), kRate), 0.09f, pan);
        pan += 0.25f;
      }
    }
    for (const Note& n : tune[bar])
      lead.Add(start + n.beat * kBeat, Mallet(MidiHz(static_cast<float>(n.midi)), kRate), 0.3f, 0.1f);
    // Soft drums: kick on one and three, snap on two and four, shaker on every eighth.
    for (float beat : {0.0f, 2.0f}) band.Add(start + beat * kBeat, Kick(kRate), 0.5f, 0);
    for (float beat : {1.0f, 3.0f}) band.Add(start + beat * kBeat, Snap(kRate, rng), 0.22f, 0.15f);
    for (int eighth = 0; eighth < 8; ++eighth)
      band.Add(start + eighth * 0.5f * kBeat, Shaker(kRate, rng), eighth % 2 ? 0.22f : 0.12f, eighth % 2 ? 0.4f : -0.4f);
  }

  LoopMix mix = band;
  mix.Add(lead, 1);
  mix.Add(PingPongDelay(lead, 0.75f * kBeat, 0.3f), 0.25f);
  mix.Add(Reverb(mix, 0.78f, 0.45f), 0.2f);
  Audio out = mix.ToAudio();
  Normalize(out, 0.6f);
  return out;
}

}  // namespace synth
