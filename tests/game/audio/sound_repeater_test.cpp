// SoundRepeater with its modifiers: repetition counts, overlapping one-shots, seeded random variation.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/scene_object.h"
#include "game/audio/repeater_modifiers.h"
#include "game/audio/sound_library.h"
#include "game/audio/sound_repeater.h"
#include "tests/game/audio/audio_world.h"

namespace game::testing {
namespace {

// Plays a Sound through a SoundRepeater on the same object, with modifiers added as further
// components. A play first lets the enabled modifiers change the SoundData or swap it, then fires
// the sound as a one-shot. The tests therefore read results from the data, the source and the
// device's voice count. Random picks are predicted by a second stream with the same seed, which
// holds only while both streams draw in the same order.
class SoundRepeaterTest : public AudioWorldTest {
 protected:
  SoundRepeaterTest() {
    // The tests that predict random values build their own stream from this same 7; changing one
    // without the other breaks them.
    engine::Random::Seed(7);
    // The repeater needs a Sound on its own object and logs an error on its first run if there is
    // none.
    object.AddComponent<Sound>()->SetData(blop.get());
    repeater = object.AddComponent<SoundRepeater>();
  }
  Sound& sound() { return *repeater->GetSound(); }

  std::unique_ptr<SoundData> blop = Data(1, "blop");
  engine::SceneObject& object = *world.CreateObject("Blops");
  SoundRepeater* repeater = nullptr;
};

TEST_F(SoundRepeaterTest, RepeatSoundPlaysUpToRepeatCountOverTheRepeatersLife) {
  repeater->repeatCount = 3;
  repeater->delayBetweenClip = 0.5f;
  std::vector<uint64_t> playedAt;
  repeater->OnRepeat.Add([&](Sound&) { playedAt.push_back(clock.frameCount()); });

  repeater->RepeatSound();
  RunSeconds(3);
  ASSERT_EQ(playedAt.size(), 3u);
  // A delay of 0.5 s is 30 frames at 60 frames per second, give or take one for rounding.
  EXPECT_NEAR(static_cast<double>(playedAt[1] - playedAt[0]), 30, 1);
  EXPECT_NEAR(static_cast<double>(playedAt[2] - playedAt[1]), 30, 1);

  // The three plays are used up for good, so a second call adds none and the count stays at 3.
  repeater->RepeatSound();
  RunSeconds(1);
  EXPECT_EQ(playedAt.size(), 3u);
  EXPECT_EQ(repeater->RepeatingCount(), 3);
}

TEST_F(SoundRepeaterTest, StopEndsTheRepetitionAndTheSound) {
  repeater->delayBetweenClip = 0.25f;
  int plays = 0;
  repeater->OnRepeat.Add([&](Sound&) { ++plays; });
  repeater->RepeatSound();
  // With 0.25 s between plays, they fall at about 0, 0.25 and 0.5 s. The fourth would come at 0.75
  // s, after Stop.
  RunSeconds(0.6f);
  repeater->Stop();
  RunSeconds(1);
  EXPECT_EQ(plays, 3);
  EXPECT_EQ(sound().PlayingStatus, Sound::PlayingState::none);
  EXPECT_FALSE(sound().Source()->IsPlaying());
}

TEST_F(SoundRepeaterTest, RandomPitchFiresEachPlayAtANewPitchWithoutCuttingTheOthers) {
  auto* pitch = object.AddComponent<RandomPitch>();
  pitch->minPitchRange = 0.9f;
  pitch->maxPitchRange = 1.1f;
  RunFrames(1);  // the repeater's first run stops the sound, so fire after it
  engine::RandomStream expected(7);
  std::vector<float> pitches;
  for (int i = 0; i < 8; ++i) {
    repeater->Play();
    pitches.push_back(blop->Pitch);
    // The modifier makes one draw per play, so the two streams stay in step. An extra draw
    // anywhere would shift every later value.
    EXPECT_FLOAT_EQ(blop->Pitch, expected.Range(0.9f, 1.1f));
    EXPECT_FLOAT_EQ(sound().Source()->Pitch(), blop->Pitch);
    RunFrames(1);
  }
  // The eight plays start one frame apart, and a clip of 1 s lasts far longer than those eight
  // frames even at pitch 1.1, so none has ended yet.
  EXPECT_EQ(sound().Source()->ActiveOneShots(), 8);
  EXPECT_GT(*std::max_element(pitches.begin(), pitches.end()) - *std::min_element(pitches.begin(), pitches.end()),
            0.05f);
}

TEST_F(SoundRepeaterTest, ModifiersRunInTheOrderEnabledAndOnlyWhileEnabled) {
  auto* low = object.AddComponent<VolumeModifier>();
  low->newVolume = 0.2f;
  auto* high = object.AddComponent<VolumeModifier>();
  high->newVolume = 0.7f;
  // Both modifiers write the same Volume, so the one that runs last decides: high was added second
  // and leaves 0.7.
  repeater->Play();
  EXPECT_FLOAT_EQ(blop->Volume, 0.7f);

  low->SetEnabled(false);
  low->SetEnabled(true);  // now enabled after `high`, so it has the last word
  repeater->Play();
  EXPECT_FLOAT_EQ(blop->Volume, 0.2f);

  low->SetEnabled(false);
  high->SetEnabled(false);
  // A modifier's value stays in the data after it is disabled. Volume is set back by hand, so the
  // final check shows that nothing writes to it any more.
  blop->Volume = 1;
  repeater->Play();
  EXPECT_FLOAT_EQ(blop->Volume, 1);
}

TEST_F(SoundRepeaterTest, OnlyRandomVolumeStartsAnIdleSoundBesideTheOneShot) {
  struct Case {
    const char* name;
    void (*add)(engine::SceneObject&);
    int voices;
  };
  const Case cases[] = {
      {"RandomVolume", [](engine::SceneObject& o) { o.AddComponent<RandomVolume>()->minVolumeRange = 0.5f; }, 2},
      {"RandomPitch", [](engine::SceneObject& o) { o.AddComponent<RandomPitch>(); }, 1},
      {"VolumeModifier", [](engine::SceneObject& o) { o.AddComponent<VolumeModifier>()->newVolume = 0.5f; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneObject& o = *world.CreateObject(c.name);
    o.AddComponent<Sound>()->SetData(blop.get());
    auto* r = o.AddComponent<SoundRepeater>();
    c.add(o);
    // No frame has run, so the repeater's first run, which would stop the idle sound, has not
    // happened and both voices can be counted.
    r->Play();
    EXPECT_EQ(audio.Device().VoicesInUse(), c.voices);
    // Destroying the object frees its voices, so the next case counts from zero.
    world.DestroyImmediate(&o);
  }
}

TEST_F(SoundRepeaterTest, RandomSoundPicksADesignFromItsLibrary) {
  auto soft = Data(0.2f, "blop_soft");
  auto big = Data(0.5f, "blop_big");
  SoundLibrary library;
  library.SoundList = {soft.get(), big.get()};
  auto* random = object.AddComponent<RandomSound>();
  random->soundList = &library;

  engine::RandomStream expected(7);
  for (int i = 0; i < 6; ++i) {
    repeater->Play();
    // The upper bound is exclusive: Range(0, 2) gives 0 or 1, the valid indexes of the two
    // entries.
    SoundData* picked = library.SoundList[static_cast<size_t>(expected.Range(0, 2))].Get();
    EXPECT_EQ(sound().Data(), picked);
    EXPECT_EQ(sound().Source()->Clip(), picked->Clip);
  }
  EXPECT_TRUE(sound().Source()->IsPlaying());

  // An empty library leaves nothing to pick, and the exception reaches the caller of Play.
  library.SoundList.clear();
  EXPECT_THROW(repeater->Play(), std::out_of_range);
}

TEST_F(SoundRepeaterTest, FirstRunStopsTheSoundAndTurnsItsLoopOff) {
  blop->Loop = true;
  blop->Autoplay = true;
  sound().SetData(blop.get());  // autoplay starts the looping clip at once
  ASSERT_TRUE(sound().Source()->Loop());
  RunFrames(1);
  // The loop is turned off in the shared data as well as in the source, so other sounds using this
  // data are affected too.
  EXPECT_FALSE(blop->Loop);
  EXPECT_FALSE(sound().Source()->Loop());
  EXPECT_EQ(sound().Source()->ActiveOneShots(), 1);  // the repeater's own autoplay
  EXPECT_EQ(audio.Device().VoicesInUse(), 1);        // the looping clip was stopped
}

TEST_F(SoundRepeaterTest, ARepeaterWithoutASoundIsReportedWhenItFirstRuns) {
  world.CreateObject("Lonely")->AddComponent<SoundRepeater>();
  RunFrames(1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "SoundRepeater on 'Lonely': there is no Sound on this object to repeat");
}

}  // namespace
}  // namespace game::testing
