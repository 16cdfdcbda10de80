// Clips made in code and decoded from files, including the files the game ships.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {
namespace {

// Checks clip creation along two paths: samples handed over in memory, and files read through
// AudioClip::Load, which returns either a clip or an error text. The shipped sounds are compared
// with known lengths and formats, while damaged files are written to a temporary directory and
// must fail with a message. In this first test the sample count covers both channels: 44100 values
// in 2 channels make 22050 frames, or 1 s at 22050 Hz.
TEST(AudioClip, FromSamplesKnowsItsShape) {
  const AudioClipPtr stereo = AudioClip::FromSamples("pair", std::vector<float>(2 * 22050, 0.25f), 2, 22050);
  ASSERT_TRUE(stereo);
  EXPECT_EQ(stereo->Name(), "pair");
  EXPECT_EQ(stereo->Channels(), 2);
  EXPECT_EQ(stereo->Frequency(), 22050);
  EXPECT_EQ(stereo->FrameCount(), 22050);
  EXPECT_FLOAT_EQ(stereo->Length(), 1.0f);
  EXPECT_EQ(stereo->Samples().size(), 2u * 22050);
  EXPECT_FLOAT_EQ(stereo->Samples()[7], 0.25f);

  const AudioClipPtr mono = AudioClip::FromSamples("short", std::vector<float>(441, 0.0f), 1, 44100);
  ASSERT_TRUE(mono);
  EXPECT_FLOAT_EQ(mono->Length(), 0.01f);
  EXPECT_NE(mono->Id(), stereo->Id());
}

TEST(AudioClip, FromSamplesRefusesMisshapenInput) {
  struct Case {
    size_t samples;
    int channels, rate;
  };
  // Each case fails to form whole frames at a usable rate: 100 samples do not divide by 3, nor 101
  // by 2, and the other two have zero channels or a zero rate.
  for (const Case& c : {Case{100, 3, 1000}, Case{100, 0, 1000}, Case{100, 1, 0}, Case{101, 2, 1000}}) {
    SCOPED_TRACE(std::to_string(c.samples) + " samples, " + std::to_string(c.channels) + " channels, " +
                 std::to_string(c.rate) + " Hz");
    EXPECT_FALSE(AudioClip::FromSamples("bad", std::vector<float>(c.samples, 0.0f), c.channels, c.rate));
  }
}

TEST(AudioClip, DecodesTheShippedSounds) {
  struct Case {
    const char* file;
    float seconds;
    int channels, rate;
  };
  for (const Case& c : {Case{"blop_soft.wav", 0.22f, 1, 44100}, Case{"coin.wav", 0.55f, 1, 44100},
                        Case{"music_calm.wav", 12.8f, 2, 22050}, Case{"music_play.wav", 16.0f, 2, 22050}}) {
    SCOPED_TRACE(c.file);
    const AudioClipLoad load = AudioClip::Load(std::string(MYCO_ASSET_DIR) + "/sounds/" + c.file);
    // A fatal assertion, because the lines below dereference load.clip; a failed load also ends
    // the loop for the files after it.
    ASSERT_TRUE(load) << load.error;
    EXPECT_NEAR(load.clip->Length(), c.seconds, 1e-4);
    EXPECT_EQ(load.clip->Channels(), c.channels);
    EXPECT_EQ(load.clip->Frequency(), c.rate);
    // The clip is named after its file without the four characters of the extension, so "coin.wav"
    // gives "coin".
    EXPECT_EQ(load.clip->Name(), std::string(c.file).substr(0, std::string(c.file).size() - 4));
    // Not silence: the synthesiser wrote real sound.
    float peak = 0;
    for (float s : load.clip->Samples()) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.3f);
  }
}

// Gives each test a directory carrying that test's own name, so tests of this fixture do not meet
// in one place, and removes it with its contents afterwards.
class BrokenFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("myco_audio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string Write(const char* name, const std::string& bytes) {
    const std::string path = (dir / name).string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the caller can load the path.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::filesystem::path dir;
};

// A well-formed 16-bit mono WAV header whose data chunk holds nothing.
std::string EmptyWav() {
  const unsigned char header[44] = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                    16,  0,   0,   0,   1,  0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0,
                                    2,   0,   16,  0,   'd', 'a', 't', 'a', 0, 0, 0, 0};
  // The length is passed explicitly because the header contains zero bytes; read as a C string it
  // would end at the first of them.
  return std::string(reinterpret_cast<const char*>(header), sizeof header);
}

TEST_F(BrokenFiles, ErrorsNameTheFile) {
  const std::string paths[] = {
      Write("not_audio.wav", "this is a text file, not a sound"),
      // A RIFF header that stops before any format chunk.
      Write("cut_short.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16)),
      Write("no_samples.wav", EmptyWav()),
      Write("empty.wav", ""),
      (dir / "missing.wav").string(),
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const AudioClipLoad load = AudioClip::Load(path);
    EXPECT_FALSE(load);
    EXPECT_EQ(load.clip, nullptr);
    EXPECT_NE(load.error.find(path), std::string::npos) << load.error;
  }
}

}  // namespace
}  // namespace engine
