// How loud a source plays: mixer group chains and distance from the listener.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/mixer_group.h"
#include "silent_audio.h"

namespace engine {
namespace {

// Checks the loudness a source reports, which combines its own volume, the product of its mixer
// groups from leaf to root, and its distance from the listener. Group volumes are looked up
// through the chain, so a change to the master reaches its children: 0.5 × 0.4 gives 0.2 for
// music, while sfx stays at 0.5. A negative volume counts as 0.
TEST(MixerGroup, VolumeIsTheProductAlongTheChain) {
  const MixerGroupPtr master = MixerGroup::Create("Master");
  const MixerGroupPtr music = MixerGroup::Create("Music", master);
  const MixerGroupPtr sfx = MixerGroup::Create("SFX", master);
  EXPECT_EQ(music->Path(), "Master/Music");
  EXPECT_EQ(master->Path(), "Master");

  master->SetVolume(0.5f);
  music->SetVolume(0.4f);
  EXPECT_FLOAT_EQ(music->EffectiveVolume(), 0.2f);
  EXPECT_FLOAT_EQ(sfx->EffectiveVolume(), 0.5f);
  master->SetVolume(-1);
  EXPECT_FLOAT_EQ(sfx->EffectiveVolume(), 0);
}

using Loudness = testing::SilentAudio;

TEST_F(Loudness, GroupChangesReachAPlayingSource) {
  const MixerGroupPtr master = MixerGroup::Create("Master");
  const MixerGroupPtr music = MixerGroup::Create("Music", master);
  AudioSource source(*device);
  source.SetOutputGroup(music);
  source.SetVolume(0.8f);
  source.SetClip(Clip(1.0f));
  source.Play();
  EXPECT_FLOAT_EQ(source.EffectiveVolume(), 0.8f);
  master->SetVolume(0.5f);
  music->SetVolume(0.5f);
  Advance(0.1f);
  // 0.8 of the source × 0.5 of music × 0.5 of master = 0.2.
  EXPECT_FLOAT_EQ(source.EffectiveVolume(), 0.2f);
  EXPECT_TRUE(source.IsPlaying());
}

// Full volume up to the minimum distance, then a straight fall to 0 at the maximum: at 6 it is 1 −
// (6 − 2) ÷ (10 − 2) = 0.5. The blend mixes that with an undamped 1, so blend 0.5 at distance 6
// gives 0.5 + 0.5 × 0.5 = 0.75.
TEST_F(Loudness, DistanceFallsOffLinearlyAsFarAsTheSourceIs3D) {
  struct Case {
    float blend, distance, expected;
  };
  // Minimum distance 2, maximum 10.
  const Case cases[] = {
      {0, 50, 1},    {1, 1, 1},        {1, 2, 1},   {1, 6, 0.5f}, {1, 10, 0},
      {1, 50, 0},    {0.5f, 50, 0.5f}, {0.5f, 6, 0.75f},
  };
  device->SetListenerPosition({3, 4, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "blend " << c.blend << ", distance " << c.distance);
    AudioSource source(*device);
    source.SetSpatialBlend(c.blend);
    source.SetMinDistance(2);
    source.SetMaxDistance(10);
    // Offset from the listener along y alone, so the distance is exactly c.distance.
    source.SetPosition({3, 4 + c.distance, 0});
    EXPECT_NEAR(source.EffectiveVolume(), c.expected, 1e-5);
  }
}

// With the maximum at 3 and the minimum at 5 there is no range to fade over, so volume drops from
// 1 to 0 at 5. The listener is left at its default position, which the distances here take as the
// origin.
TEST_F(Loudness, MaximumBelowMinimumCutsOffAtTheMinimum) {
  AudioSource source(*device);
  source.SetSpatialBlend(1);
  source.SetMinDistance(5);
  source.SetMaxDistance(3);
  source.SetPosition({4.9f, 0, 0});
  EXPECT_FLOAT_EQ(source.EffectiveVolume(), 1);
  source.SetPosition({5.1f, 0, 0});
  EXPECT_FLOAT_EQ(source.EffectiveVolume(), 0);
}

TEST_F(Loudness, MasterVolumeIsClampedAndKept) {
  device->SetMasterVolume(0.3f);
  EXPECT_FLOAT_EQ(device->MasterVolume(), 0.3f);
  device->SetMasterVolume(4);
  EXPECT_FLOAT_EQ(device->MasterVolume(), 1);
}

}  // namespace
}  // namespace engine
