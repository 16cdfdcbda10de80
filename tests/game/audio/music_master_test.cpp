// MusicMaster: the cross-fade, the music that is already current, sound reuse and preloading.
#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "game/audio/music_master.h"
#include "tests/game/audio/audio_world.h"

namespace game::testing {
namespace {

// Checks how MusicMaster switches between two musics, at once or with a cross-fade. The fixture
// owns the SoundData of both, and SoundFor gives the Sound that the master made for one of them. A
// fade moves Volume in the data, so the tests read fades there and read playback from the Sound's
// source. Game time passes only when a test runs frames.
class MusicMasterTest : public AudioWorldTest {
 protected:
  MusicMasterTest() {
    // Looping keeps a clip's own end from stopping the music, so a stop seen in a test comes from
    // the master.
    for (auto* music : {&calm, &play}) (*music)->Loop = true;
  }
  static bool Sounding(const Sound* s) { return s && s->Source()->IsPlaying(); }

  std::unique_ptr<SoundData> calm = Data(12.8f, "music_calm");
  std::unique_ptr<SoundData> play = Data(16, "music_play");
  MusicMaster& master = *world.CreateObject("Music")->AddComponent<MusicMaster>();
};

TEST_F(MusicMasterTest, PlayMusicWithAFadeCrossFadesAndStopsTheOldMusic) {
  master.PlayMusic(calm.get(), false, 0);
  Sound* a = master.SoundFor(calm.get());
  RunSeconds(1);

  master.PlayMusic(play.get(), true, 2);
  Sound* b = master.SoundFor(play.get());
  EXPECT_FLOAT_EQ(play->Volume, 0);
  EXPECT_FLOAT_EQ(calm->Volume, 1);
  RunSeconds(1);
  EXPECT_NEAR(play->Volume, 0.5f, 0.01f);
  EXPECT_NEAR(calm->Volume, 0.5f, 0.01f);
  EXPECT_TRUE(Sounding(a));

  // In total 2.05 s have passed, a few frames beyond the 2 s fade to allow for rounding.
  RunSeconds(1.05f);
  EXPECT_FALSE(Sounding(a));
  EXPECT_EQ(a->PlayingStatus, Sound::PlayingState::none);
  EXPECT_TRUE(Sounding(b));
  EXPECT_FLOAT_EQ(b->Source()->Volume(), 1);
  EXPECT_EQ(master.CurrentMusic(), b);
}

TEST_F(MusicMasterTest, AskingForTheCurrentMusicKeepsItPlaying) {
  for (bool withFade : {false, true}) {
    SCOPED_TRACE(withFade ? "with fade" : "without fade");
    master.PlayMusic(calm.get(), withFade, 2);
    RunSeconds(3);
    master.PlayMusic(calm.get(), withFade, 2);
    // Three seconds outlast the 2 s fade, so a fade-out begun by the repeated request would have
    // ended the music by now.
    RunSeconds(3);
    Sound* music = master.SoundFor(calm.get());
    EXPECT_TRUE(Sounding(music));
    EXPECT_EQ(music->PlayingStatus, Sound::PlayingState::playing);
    EXPECT_FLOAT_EQ(calm->Volume, 1);
    master.StopCurrentMusic(false, 0);
  }
}

TEST_F(MusicMasterTest, EachMusicGetsOneSoundUnderTheMaster) {
  master.PlayMusic(calm.get(), false, 0);
  Sound* first = master.SoundFor(calm.get());
  master.PlayMusic(play.get(), false, 0);
  // No frame has run since the switch: without a fade the old music stops inside PlayMusic.
  EXPECT_FALSE(Sounding(first));
  master.PlayMusic(calm.get(), false, 0);

  EXPECT_EQ(master.SoundFor(calm.get()), first);
  EXPECT_TRUE(Sounding(first));
  EXPECT_EQ(master.Owner().ChildCount(), 2);
  EXPECT_EQ(first->Owner().Path(), "Music/music_calm_sound");

  // Destroys the Sound behind the master's back. The next PlayMusic must notice and make a new one
  // instead of using the dead one.
  world.DestroyImmediate(&first->Owner());
  master.PlayMusic(calm.get());
  EXPECT_TRUE(Sounding(master.SoundFor(calm.get())));
}

TEST_F(MusicMasterTest, StopCurrentMusicAtOnceOrWithAFade) {
  master.StopCurentMusic();  // nothing current yet
  master.PlayMusic(calm.get(), false, 0);
  Sound* music = master.CurrentMusic();

  master.StopCurrentMusic(false, 0);
  EXPECT_FALSE(Sounding(music));
  // Stopping leaves the music current, so CurrentMusic tells what was last chosen, not what can be
  // heard.
  EXPECT_EQ(master.CurrentMusic(), music);

  master.PlayMusic(calm.get(), false, 0);
  master.StopCurentMusic();
  // The call without arguments fades: the music still sounds at 1.9 s and is silent by 2.1 s.
  RunSeconds(1.9f);
  EXPECT_TRUE(Sounding(music));
  RunSeconds(0.2f);
  EXPECT_FALSE(Sounding(music));
}

TEST_F(MusicMasterTest, PreloadedMusicsGetTheirSoundWhenTheMasterFirstRuns) {
  // Autoplay on one of the two separates being created from being started.
  play->Autoplay = true;
  engine::SceneObject& object = *world.CreateObject("Preloading");
  auto& preloading = *object.AddComponent<MusicMaster>();
  preloading.PreloadedMusics = {calm.get(), play.get()};
  RunFrames(1);
  ASSERT_NE(preloading.SoundFor(calm.get()), nullptr);
  EXPECT_FALSE(Sounding(preloading.SoundFor(calm.get())));
  EXPECT_TRUE(Sounding(preloading.SoundFor(play.get())));
  // Autoplay starts the Sound without going through PlayMusic, so no music becomes current.
  EXPECT_EQ(preloading.CurrentMusic(), nullptr);
}

}  // namespace
}  // namespace game::testing
