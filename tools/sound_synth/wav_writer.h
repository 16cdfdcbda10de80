// 16-bit PCM WAV output, written by hand so the tool needs nothing but the standard library.
#pragma once

#include <string>

#include "tools/sound_synth/dsp.h"

namespace synth {

/// Writes `audio` (clamped to -1..1, rounded to 16 bits). Returns false and fills `error` on failure.
bool WriteWav(const std::string& path, const Audio& audio, std::string& error);

}  // namespace synth
