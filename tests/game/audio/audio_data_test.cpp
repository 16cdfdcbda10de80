// The audio assets and the demo scene as data: loading, clip files, bad data, and the scene at play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/random.h"
#include "engine/data/asset_database.h"
#include "engine/data/scene_files.h"
#include "engine/scene/scene_object.h"
#include "game/audio/audio_types.h"
#include "game/audio/music_master.h"
#include "game/audio/sound_library.h"
#include "game/audio/sound_repeater.h"
#include "tests/game/audio/audio_world.h"

namespace game::testing {
namespace {

// Loads the audio assets and the demo scene from JSON and checks the result, both as plain data
// and while the silent world plays it. The constructor registers the audio types before a test
// loads them. The destructor unloads the assets and restores the asset root, since both belong to
// the process and not to one test. That matters because a fade writes into the loaded asset and
// one test moves the root to a temporary folder.
class AudioDataTest : public AudioWorldTest {
 protected:
  AudioDataTest() { RegisterAudioTypes(); }
  ~AudioDataTest() override {
    engine::UnloadAllAssets();
    engine::SetAssetRoot(MYCO_ASSET_DIR);
  }
};

TEST_F(AudioDataTest, TheGamesSoundAssetsLoadWithTheirClips) {
  struct Case {
    const char* path;
    float length;
    bool loop;
  };
  for (const Case& c : {Case{"audio/blop_soft.json", 0.22f, false}, Case{"audio/music_calm.json", 12.8f, true},
                        Case{"audio/music_play.json", 16, true}, Case{"audio/coin.json", 0.55f, false}}) {
    SCOPED_TRACE(c.path);
    std::string error;
    SoundData* data = engine::LoadAsset<SoundData>(c.path, error);
    ASSERT_NE(data, nullptr) << error;
    ASSERT_NE(data->Clip, nullptr);
    EXPECT_NEAR(data->Clip->Length(), c.length, 0.01f);
    EXPECT_EQ(data->Loop, c.loop);
  }
  std::string error;
  SoundLibrary* blops = engine::LoadAsset<SoundLibrary>("audio/blops.json", error);
  ASSERT_NE(blops, nullptr) << error;
  ASSERT_EQ(blops->SoundList.size(), 2u);
  EXPECT_EQ(blops->SoundList[1]->Name(), "blop_big");
  // The library's entry and a separate load of the same path must share one clip, not hold two
  // equal ones.
  EXPECT_EQ(blops->SoundList[0]->Clip, engine::LoadAsset<SoundData>("audio/blop_soft.json", error)->Clip);
}

TEST_F(AudioDataTest, AFadedAssetReadsFullVolumeOnceLoadedAgain) {
  std::string error;
  SoundData* data = engine::LoadAsset<SoundData>("audio/splash.json", error);
  ASSERT_NE(data, nullptr) << error;
  MakeSound(*data).FadeOut(0.5f);
  // Half of the 0.5 s fade has run, and the lowered volume now sits in the loaded asset itself.
  RunSeconds(0.25f);
  EXPECT_LT(data->Volume, 1);
  // Unloading makes the next load read the file again. The test takes the volume from that new
  // load and no longer touches data, whose asset is gone.
  engine::UnloadAllAssets();
  EXPECT_FLOAT_EQ(engine::LoadAsset<SoundData>("audio/splash.json", error)->Volume, 1);
}

TEST_F(AudioDataTest, ABadClipFileFailsTheLoadNamingTheAssetAndTheField) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "myco_audio_data_test";
  std::filesystem::create_directories(root / "audio");
  // The stream is a temporary, so it closes at the end of the statement and the file is complete
  // before it is loaded. The clip it names is never created, whereas the next asset names a path
  // that climbs out of the root.
  std::ofstream(root / "audio" / "nothing.json") << R"({"type": "SoundData", "fields": {"Clip": "sounds/none.wav"}})";
  std::ofstream(root / "audio" / "outside.json") << R"({"type": "SoundData", "fields": {"Clip": "../secret.wav"}})";
  engine::SetAssetRoot(root.string());

  struct Case {
    const char* path;
    const char* mentions;
  };
  for (const Case& c : {Case{"audio/nothing.json", "sounds/none.wav"}, Case{"audio/outside.json", "not a sound file inside the asset folder"}}) {
    std::string error;
    EXPECT_EQ(engine::LoadAsset<SoundData>(c.path, error), nullptr);
    // The error has to lead from the asset file to the field, as in:
    // myco_audio_data_test/audio/nothing.json: field "Clip".
    EXPECT_NE(error.find(std::string("myco_audio_data_test/") + c.path + ": field \"Clip\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
  std::filesystem::remove_all(root);
}

TEST_F(AudioDataTest, TheDemoSceneCrossFadesTheMusicsAndFiresBlops) {
  // Fixes the random draws, so the demo's pitches are the same on every run.
  engine::Random::Seed(3);
  std::string error;
  ASSERT_TRUE(engine::LoadSceneFile(world, world.CreateScene("audio_demo"), "scenes/audio_demo.json", error)) << error;
  MusicMaster& master = *world.FindObject("Music")->GetComponent<MusicMaster>();
  SoundRepeater& blops = *world.FindObject("Blops")->GetComponent<SoundRepeater>();
  SoundData* calm = engine::LoadAsset<SoundData>("audio/music_calm.json", error);
  SoundData* play = engine::LoadAsset<SoundData>("audio/music_play.json", error);

  RunSeconds(1);
  EXPECT_EQ(master.CurrentMusic(), master.SoundFor(calm));
  EXPECT_TRUE(master.SoundFor(calm)->Source()->IsPlaying());
  EXPECT_GE(blops.RepeatingCount(), 2);
  const float pitch = blops.GetSound()->Source()->Pitch();
  EXPECT_GE(pitch, 0.8f);
  EXPECT_LE(pitch, 1.25f);

  // The clock now reads 7 s, which puts the switch at 6 s. Both volumes at one half after one
  // second mean a fade of two seconds.
  RunSeconds(6);  // one second into the first cross-fade
  EXPECT_EQ(master.CurrentMusic(), master.SoundFor(play));
  EXPECT_NEAR(play->Volume, 0.5f, 0.02f);
  EXPECT_NEAR(calm->Volume, 0.5f, 0.02f);
  // At 8.5 s the fade is over, and the calm music must have stopped, not merely gone quiet.
  RunSeconds(1.5f);
  EXPECT_FALSE(master.SoundFor(calm)->Source()->IsPlaying());
  EXPECT_TRUE(master.SoundFor(play)->Source()->IsPlaying());
  RunSeconds(6);  // past the second switch: back to the calm loop, which plays again
  EXPECT_EQ(master.CurrentMusic(), master.SoundFor(calm));
  EXPECT_TRUE(master.SoundFor(calm)->Source()->IsPlaying());
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace game::testing
