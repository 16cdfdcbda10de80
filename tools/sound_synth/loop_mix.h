// A stereo buffer that is one loop long: notes that run past the end wrap to the start, and the
// effects run round it twice, so the loop joins without a seam.
#pragma once

#include <vector>

#include "tools/sound_synth/dsp.h"

namespace synth {

struct LoopMix {
  int rate;
  int frames;
  std::vector<float> left, right;

  LoopMix(int rate_, float seconds);

  /// Mixes mono `note` in at `startSeconds`, pan -1 (left) .. 1 (right), equal power.
  void Add(float startSeconds, const std::vector<float>& note, float gain, float pan);
  void Add(const LoopMix& other, float gain);
  [[nodiscard]] Audio ToAudio() const;
};

/// Wet output of a ping-pong echo: the first repeat comes from the left, then alternates.
LoopMix PingPongDelay(const LoopMix& in, float seconds, float feedback);
/// Wet output of a small room: parallel damped combs into series all-passes, per channel.
LoopMix Reverb(const LoopMix& in, float feedback, float damping);

}  // namespace synth
