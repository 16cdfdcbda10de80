// Source timing on the silent device: ends, loops, pauses, stops, jumps and overlapping one-shots.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "silent_audio.h"

namespace engine {
namespace {

using AudioSourceTest = testing::SilentAudio;

TEST_F(AudioSourceTest, ClipEndsAfterLengthOverPitch) {
  for (float pitch : {1.0f, 2.0f, 0.5f}) {
    SCOPED_TRACE(pitch);
    AudioSource source(*device);
    source.SetClip(Clip(1.0f));
    source.SetPitch(pitch);
    source.Play();
    const float end = 1.0f / pitch;
    Advance(end - 0.02f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), (end - 0.02f) * pitch, 1e-3);
    Advance(0.03f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 0);
    EXPECT_EQ(device->VoicesInUse(), 0);
  }
}

TEST_F(AudioSourceTest, LoopWrapsAndKeepsPlaying) {
  AudioSource source(*device);
  source.SetClip(Clip(1.0f));
  source.SetLoop(true);
  source.Play();
  Advance(2.25f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.Time(), 0.25f, 1e-3);

  // Turning the loop off while playing lets the current pass finish.
  source.SetLoop(false);
  Advance(0.7f);
  EXPECT_TRUE(source.IsPlaying());
  Advance(0.1f);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTimeAndUnPauseResumes) {
  AudioSource source(*device);
  source.SetClip(Clip(1.0f));
  source.Play();
  Advance(0.3f);
  source.Pause();
  Advance(5.0f);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_NEAR(source.Time(), 0.3f, 1e-3);

  source.UnPause();
  EXPECT_TRUE(source.IsPlaying());
  Advance(0.3f);
  EXPECT_NEAR(source.Time(), 0.6f, 1e-3);
  // The pause does not count towards the clip: it ends 0.4 s later, not at once.
  Advance(0.38f);
  EXPECT_TRUE(source.IsPlaying());
  Advance(0.03f);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, StopRewindsAndPlayStartsOver) {
  AudioSource source(*device);
  source.SetClip(Clip(1.0f));
  source.Play();
  Advance(0.5f);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_FLOAT_EQ(source.Time(), 0);
  Advance(1.0f);
  source.Play();
  Advance(0.2f);
  EXPECT_NEAR(source.Time(), 0.2f, 1e-3);

  // Play on a playing or paused clip restarts it.
  source.Pause();
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FLOAT_EQ(source.Time(), 0);
}

TEST_F(AudioSourceTest, SetTimeJumpsWithinTheClip) {
  AudioSource source(*device);
  source.SetClip(Clip(2.0f));

  // Set while stopped: where the next Play begins.
  source.SetTime(1.5f);
  EXPECT_FLOAT_EQ(source.Time(), 1.5f);
  source.Play();
  Advance(0.1f);
  EXPECT_NEAR(source.Time(), 1.6f, 1e-3);

  source.SetTime(0.25f);
  EXPECT_NEAR(source.Time(), 0.25f, 1e-3);
  Advance(1.7f);
  EXPECT_TRUE(source.IsPlaying());
  Advance(0.06f);
  EXPECT_FALSE(source.IsPlaying());

  // Out of range is clamped into the clip, never past its last frame.
  source.SetTime(-3);
  EXPECT_FLOAT_EQ(source.Time(), 0);
  source.SetTime(99);
  EXPECT_NEAR(source.Time(), 1.999f, 1e-4);
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClip) {
  AudioSource source(*device);
  source.Play();
  source.SetTime(1);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_FLOAT_EQ(source.Time(), 0);
  EXPECT_EQ(device->VoicesInUse(), 0);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
  AudioSource source(*device);
  source.SetClip(Clip(1.0f));
  source.Play();
  Advance(0.4f);
  source.SetClip(Clip(3.0f));
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_FLOAT_EQ(source.Time(), 0);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEndOnTheirOwn) {
  AudioSource source(*device);
  source.SetClip(Clip(2.0f));
  source.Play();
  const AudioClipPtr blop = Clip(0.5f, "blop");
  source.PlayOneShot(blop);
  Advance(0.2f);
  source.SetPitch(2);  // later one-shots are faster; the first keeps its pitch
  source.PlayOneShot(blop, 0.5f);
  Advance(0.1f);
  source.PlayOneShot(blop);
  EXPECT_EQ(source.ActiveOneShots(), 3);
  EXPECT_EQ(device->VoicesInUse(), 4);

  // t = 0.3: the second (pitch 2, fired at 0.2) ends at 0.45, the third at 0.55, the first at 0.5.
  Advance(0.16f);
  EXPECT_EQ(source.ActiveOneShots(), 2);
  Advance(0.05f);
  EXPECT_EQ(source.ActiveOneShots(), 1);
  Advance(0.05f);
  EXPECT_EQ(source.ActiveOneShots(), 0);
  // The clip itself was never cut off by them.
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(device->VoicesInUse(), 1);
}

TEST_F(AudioSourceTest, OneShotsCountAsPlayingAndFollowPauseAndStop) {
  AudioSource source(*device);
  source.PlayOneShot(Clip(0.5f));
  source.PlayOneShot(Clip(0.5f));
  EXPECT_TRUE(source.IsPlaying());
  Advance(0.2f);
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  Advance(1.0f);
  EXPECT_EQ(source.ActiveOneShots(), 2);
  source.UnPause();
  Advance(0.29f);
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.ActiveOneShots(), 0);
  EXPECT_EQ(device->VoicesInUse(), 0);
}

TEST_F(AudioSourceTest, AFullDeviceCutsTheOldestOneShot) {
  AudioSource a(*device), b(*device);
  const AudioClipPtr blop = Clip(1.0f);
  a.PlayOneShot(blop);
  Advance(0.1f);
  for (int i = 1; i < AudioDevice::kMaxVoices; ++i) b.PlayOneShot(blop);
  EXPECT_EQ(device->VoicesInUse(), AudioDevice::kMaxVoices);

  // The next one-shot takes the oldest voice, which is a's.
  b.PlayOneShot(blop);
  EXPECT_EQ(a.ActiveOneShots(), 0);
  EXPECT_EQ(b.ActiveOneShots(), AudioDevice::kMaxVoices);

  // A clip started on a full device also takes a one-shot's voice.
  a.SetClip(Clip(2.0f));
  a.Play();
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_EQ(b.ActiveOneShots(), AudioDevice::kMaxVoices - 1);
}

TEST_F(AudioSourceTest, ClipsPlayingOnEverySourceLeaveOneShotsOut) {
  std::vector<std::unique_ptr<AudioSource>> sources;
  for (int i = 0; i < AudioDevice::kMaxVoices; ++i) {
    sources.push_back(std::make_unique<AudioSource>(*device));
    sources.back()->SetClip(Clip(1.0f));
    sources.back()->Play();
  }
  AudioSource late(*device);
  late.PlayOneShot(Clip(1.0f));
  late.SetClip(Clip(1.0f));
  late.Play();
  EXPECT_FALSE(late.IsPlaying());
  for (const auto& s : sources) EXPECT_TRUE(s->IsPlaying());

  // A voice given back is free again.
  sources.pop_back();
  late.Play();
  EXPECT_TRUE(late.IsPlaying());
}

}  // namespace
}  // namespace engine
