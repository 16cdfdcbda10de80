// Choosing the output, falling back cleanly, and lifetimes across the device's end.
#include "engine/audio/audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_source.h"
#include "silent_audio.h"

namespace engine {
namespace {

// Exercises the audio device as a whole: which backend it picks, whether a real backend keeps
// time, and what sources do once their device is gone. The backend depends on process-wide state,
// namely the ForceSilent switch and environment variables, so tests set these before constructing
// a device and undo what would affect later ones. Beep supplies a faint square wave that flips
// sign every 25 samples, which at 22050 Hz is a 441 Hz tone.
AudioClipPtr Beep(float seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * 22050));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 25) % 2 ? 0.01f : -0.01f;
  return AudioClip::FromSamples("beep", std::move(samples), 1, 22050);
}

TEST(AudioDevice, OpenALOpensOrFallsBackToSilent) {
  AudioDevice::ForceSilent(false);
  unsetenv("MYCO_AUDIO");
  AudioDevice device;
  const std::string backend = device.BackendName();
  ASSERT_TRUE(backend == "openal" || backend == "silent") << backend;
  EXPECT_EQ(device.IsSilent(), backend == "silent");
  EXPECT_EQ(AudioDevice::Active(), &device);

  // Either way the same calls work: a quiet beep starts, reports time and stops.
  AudioSource source(device);
  source.SetVolume(0.05f);
  source.SetClip(Beep(0.5f));
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  device.Update(0.01f);
  EXPECT_GE(source.Time(), 0);
  EXPECT_LT(source.Time(), 0.5f);
  source.PlayOneShot(Beep(0.2f));
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  // Zero voices shows that Stop gave back the one-shot's voice as well as the clip's.
  EXPECT_EQ(device.VoicesInUse(), 0);
}

// OpenAL Soft's null output mixes in real time without a sound card, so the real backend runs in CI.
TEST(AudioDevice, OpenALKeepsTimeLikeTheSilentDevice) {
  using Clock = std::chrono::steady_clock;
  AudioDevice::ForceSilent(false);
  unsetenv("MYCO_AUDIO");
  // OpenAL Soft reads this variable when it starts up, so it has to be set before the device is
  // constructed and can be cleared right after.
  setenv("ALSOFT_DRIVERS", "null", 1);
  AudioDevice device;
  unsetenv("ALSOFT_DRIVERS");
  if (device.IsSilent()) GTEST_SKIP() << "no OpenAL null output (or OpenAL was started earlier in this process)";

  AudioSource source(device);
  source.SetClip(Beep(0.3f));
  source.SetPitch(2);
  const Clock::time_point start = Clock::now();
  source.Play();
  // The 3 s limit turns a source that never ends into a failed check below instead of a hung test.
  while (source.IsPlaying() && Clock::now() - start < std::chrono::seconds(3)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    device.Update(0.002f);
  }
  const double took = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_GT(took, 0.1);  // 0.15 s at pitch 2; generous bounds for a loaded machine
  EXPECT_EQ(device.VoicesInUse(), 0);

  source.SetPitch(1);
  // Looping keeps the 0.3 s clip from ending by itself, so only Pause can explain the source not
  // playing below.
  source.SetLoop(true);
  source.Play();
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  source.Pause();
  const float held = source.Time();
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_FLOAT_EQ(source.Time(), held);
  source.SetTime(0.2f);
  EXPECT_NEAR(source.Time(), 0.2f, 0.01f);
  source.UnPause();
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();
  EXPECT_FLOAT_EQ(source.Time(), 0);
}

TEST(AudioDevice, EnvironmentAsksForSilence) {
  AudioDevice::ForceSilent(false);
  setenv("MYCO_AUDIO", "silent", 1);
  {
    AudioDevice device;
    EXPECT_TRUE(device.IsSilent());
    EXPECT_STREQ(device.BackendName(), "silent");
  }
  unsetenv("MYCO_AUDIO");
  EXPECT_EQ(AudioDevice::Active(), nullptr);
}

// The source refers to a device that is destroyed while a looping clip and a one-shot are still
// running. Every later call must do nothing harmful and leave the source not playing.
TEST(AudioDevice, SourceOutlivingItsDeviceGoesQuiet) {
  AudioDevice::ForceSilent(true);
  auto device = std::make_unique<AudioDevice>();
  AudioSource source(*device);
  source.SetClip(testing::SilentAudio::Clip(1.0f));
  source.SetLoop(true);
  source.Play();
  source.PlayOneShot(source.Clip());
  device.reset();
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  source.PlayOneShot(source.Clip());
  source.SetTime(0.5f);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  // This test does not use the fixture, so it has to clear the process-wide switch itself.
  AudioDevice::ForceSilent(false);
}

using DeviceLifetime = testing::SilentAudio;

// The local clip pointer is gone before Play, so the source has to hold its own share. Half of the
// 1 s clip is then played, leaving both the clip and the one-shot running.
TEST_F(DeviceLifetime, APlayingSourceKeepsItsClip) {
  AudioSource source(*device);
  {
    AudioClipPtr clip = Clip(1.0f);
    source.SetClip(clip);
    source.PlayOneShot(clip);
  }
  source.Play();
  Advance(0.5f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.ActiveOneShots(), 1);
}

TEST_F(DeviceLifetime, ListenerOrientationIgnoresDegenerateInput) {
  // Neither vector is of unit length or square to the other: forward is scaled to z = 1, and up
  // loses its 0.5 along forward before becoming y = 1.
  device->SetListenerOrientation({0, 0, 2}, {0, 3, 0.5f});
  EXPECT_NEAR(device->ListenerForward().z, 1, 1e-6);
  EXPECT_NEAR(device->ListenerUp().y, 1, 1e-6);
  EXPECT_NEAR(device->ListenerUp().z, 0, 1e-6);
  // Parallel vectors define no orientation, so the earlier one stays in force.
  device->SetListenerOrientation({1, 0, 0}, {2, 0, 0});
  EXPECT_NEAR(device->ListenerForward().z, 1, 1e-6);
}

}  // namespace
}  // namespace engine
