// Every sound file of the game, each made from a fixed seed so a rebuild gives the same bytes.
#pragma once

#include "tools/sound_synth/dsp.h"

namespace synth {

Audio BlopSoft();
Audio BlopBig();
Audio Splash();
Audio Coin();
Audio Cut();
Audio MusicCalm();
Audio MusicPlay();

}  // namespace synth
