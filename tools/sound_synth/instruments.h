// Single notes and hits, each rendered as mono samples that start at their onset.
#pragma once

#include <vector>

#include "tools/sound_synth/dsp.h"

namespace synth {

using Samples = std::vector<float>;

/// A warm held chord tone: detuned harmonics, slow swell, a breathing low-pass.
Samples Pad(float hz, float holdSeconds, int rate, Rng& rng);
/// A soft bell: a few inharmonic partials, each dying away at its own rate.
Samples Bell(float hz, int rate);
/// A wooden mallet note: strong fundamental, quick bright partials.
Samples Mallet(float hz, int rate);
/// A round bass note that thins out as it decays.
Samples Bass(float hz, float holdSeconds, int rate);
Samples Kick(int rate);
Samples Shaker(int rate, Rng& rng);
/// A soft finger snap on the back beat.
Samples Snap(int rate, Rng& rng);

}  // namespace synth
