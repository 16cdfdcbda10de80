// Sound on the silent device: the playing state, the end timer, fades through shared data, tags.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/audio/audio_source_component.h"
#include "engine/scene/scene_object.h"
#include "tests/game/audio/audio_world.h"

namespace game::testing {
namespace {

// Drives a Sound frame by frame on the silent device and checks its state, events, timing and
// volume. Play starts the source and sets a timer for the clip's end; when that fires, the state
// returns to none and AtSoundEnd is raised. Volume and fades live in the SoundData, so sounds that
// share the data share its volume. Expected times are given in frames, 60 to the second, mostly
// with one frame of slack.
class SoundTest : public AudioWorldTest {
 protected:
  /// Frames run until `done` holds, or -1 after `limit` frames.
  int FramesUntil(const std::function<bool()>& done, int limit = 1000) {
    // The condition is tested before a frame runs, so the result is 0 if it already holds. It is
    // also tested once more after the last allowed frame.
    for (int frames = 0; frames <= limit; ++frames) {
      if (done()) return frames;
      RunFrames(1);
    }
    return -1;
  }
  static bool Idle(const Sound& s) { return s.PlayingStatus == Sound::PlayingState::none; }
};

TEST_F(SoundTest, PlayReportsTheEndOfTheClipOnceAndStops) {
  auto data = Data(3);
  Sound& sound = MakeSound(*data);
  int starts = 0, ends = 0;
  sound.AtSoundStart.Add([&] { ++starts; });
  sound.AtSoundEnd.Add([&] { ++ends; });

  sound.Play();
  EXPECT_EQ(sound.PlayingStatus, Sound::PlayingState::playing);
  EXPECT_EQ(starts, 1);
  // A clip of 3 s ends after 3 x 60 = 180 frames.
  EXPECT_NEAR(FramesUntil([&] { return ends > 0; }), 180, 1);
  EXPECT_TRUE(Idle(sound));
  EXPECT_FALSE(sound.Source()->IsPlaying());
  // Waits longer than the whole clip, so a second report of the end would show up in the count.
  RunSeconds(4);
  EXPECT_EQ(ends, 1);
}

TEST_F(SoundTest, PlayOnAPlayingSoundKeepsOrRestartsTheClipByOverridePlay) {
  struct Case {
    bool overridePlay;
    int starts;
    float timeAfter;
    int framesToEnd;
  };
  // After one second, a Play without OverridePlay raises no second start and leaves 2 s, or 120
  // frames. With it the clip starts over: two starts, time 0 and the full 180 frames.
  for (const Case& c : {Case{false, 1, 1.0f, 120}, Case{true, 2, 0.0f, 180}}) {
    SCOPED_TRACE(c.overridePlay ? "OverridePlay" : "no OverridePlay");
    auto data = Data(3);
    data->OverridePlay = c.overridePlay;
    Sound& sound = MakeSound(*data);
    int starts = 0, ends = 0;
    sound.AtSoundStart.Add([&] { ++starts; });
    sound.AtSoundEnd.Add([&] { ++ends; });
    sound.Play();
    RunSeconds(1);

    sound.Play();
    EXPECT_EQ(starts, c.starts);
    EXPECT_NEAR(sound.PlaybackTime(), c.timeAfter, 0.02f);
    EXPECT_NEAR(FramesUntil([&] { return ends > 0; }), c.framesToEnd, 1);
    // A restart must replace the first timer. If the old one lived on, the end would come after
    // 120 frames.
    EXPECT_EQ(ends, 1);
  }
}

TEST_F(SoundTest, PauseHoldsTheClipAndPlayResumesWithTheRemainingTime) {
  auto data = Data(3);
  Sound& sound = MakeSound(*data);
  int ends = 0;
  sound.AtSoundEnd.Add([&] { ++ends; });
  sound.Play();
  RunSeconds(1);

  sound.Pause();
  EXPECT_EQ(sound.PlayingStatus, Sound::PlayingState::paused);
  // Five seconds exceed the 2 s that remain, so a timer that kept running during the pause would
  // have fired.
  RunSeconds(5);
  EXPECT_EQ(ends, 0);
  EXPECT_NEAR(sound.PlaybackTime(), 1.0f, 0.02f);

  sound.Play();
  EXPECT_EQ(sound.PlayingStatus, Sound::PlayingState::playing);
  EXPECT_NEAR(sound.PlaybackTime(), 1.0f, 0.02f);
  EXPECT_NEAR(FramesUntil([&] { return ends > 0; }), 120, 1);
}

TEST_F(SoundTest, ResumeDoesNotRearmTheEndTimerButJumpToDoes) {
  auto data = Data(3);
  Sound& sound = MakeSound(*data);
  int ends = 0;
  sound.AtSoundEnd.Add([&] { ++ends; });
  sound.Play();
  sound.Pause();
  // Pause drops the end timer and Resume doesn't set a new one, unlike Play on a paused sound.
  sound.Resume();
  RunSeconds(4);
  EXPECT_EQ(ends, 0);  // no timer: the state still reads playing after the clip ran out
  EXPECT_EQ(sound.PlayingStatus, Sound::PlayingState::playing);

  // Clears the leftover playing state, so the next Play is a fresh start.
  sound.Stop();
  sound.Play();
  // The timer is set again from the new position: 3 - 2.5 = 0.5 s, or 30 frames.
  sound.JumpTo(2.5f);
  EXPECT_NEAR(FramesUntil([&] { return ends > 0; }), 30, 1);
}

TEST_F(SoundTest, ALoopingSoundPlaysOnPastItsFirstPass) {
  auto data = Data(1);
  data->Loop = true;
  Sound& sound = MakeSound(*data);
  int ends = 0;
  sound.AtSoundEnd.Add([&] { ++ends; });
  sound.Play();
  RunSeconds(3.5f);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(sound.Source()->IsPlaying());
  EXPECT_EQ(sound.PlayingStatus, Sound::PlayingState::playing);

  sound.PlayOnce();  // turns the loop off: this pass is the last
  // After 3.5 passes of the 1 s clip, half a pass is left, which is 30 frames.
  EXPECT_NEAR(FramesUntil([&] { return ends > 0; }), 30, 1);
  EXPECT_FALSE(sound.Source()->IsPlaying());
}

TEST_F(SoundTest, DestroyAtEndRemovesTheObjectAfterAtSoundEnd) {
  auto data = Data(0.5f);
  data->DestroyAtEnd = true;
  Sound& sound = MakeSound(*data);
  engine::Handle<engine::SceneObject> object = &sound.Owner();
  // Starts as true so that the test also fails if the handler never runs.
  bool destroyedWhenReported = true;
  sound.AtSoundEnd.Add([&] { destroyedWhenReported = object->IsDestroyQueued(); });
  sound.Play();
  RunSeconds(0.6f);
  EXPECT_FALSE(destroyedWhenReported);
  // The handle reads empty once the object is gone. The sound reference is dead by then and must
  // not be used.
  EXPECT_FALSE(object);
}

TEST_F(SoundTest, AFadeThroughOneSoundReachesEverySoundSharingItsData) {
  auto data = Data(5);
  Sound& a = MakeSound(*data);
  Sound& b = MakeSound(*data);
  a.Play();
  b.Play();

  // The fade lowers Volume in the shared data, but the stop at its end belongs to a alone.
  a.FadeOut(1);
  RunSeconds(0.5f);
  EXPECT_NEAR(a.Source()->Volume(), 0.5f, 0.03f);
  EXPECT_NEAR(b.Source()->Volume(), 0.5f, 0.03f);
  EXPECT_NEAR(FramesUntil([&] { return Idle(a); }), 30, 1);
  // Gives b's source one more frame to take up the final volume.
  RunFrames(1);
  EXPECT_FLOAT_EQ(data->Volume, 0);
  EXPECT_FLOAT_EQ(b.Source()->Volume(), 0);  // b plays on, silenced: only a stops
  EXPECT_TRUE(b.Source()->IsPlaying());

  data->MaxVolume = 0.5f;
  b.SetVolume(0.8f);
  RunFrames(1);
  // MaxVolume scales the volume that was set: 0.8 x 0.5 = 0.4.
  EXPECT_FLOAT_EQ(b.Source()->Volume(), 0.4f);
}

TEST_F(SoundTest, FadesStartFromFullOrFromTheCurrentVolume) {
  struct Case {
    const char* name;
    void (Sound::*fade)(float);
    float start;
    float middle;
    bool stops;
  };
  // The data starts at 0.3. The plain fades ignore that and start from 1 or 0, while the others
  // start from 0.3, so halfway they stand at 0.15 or at (0.3 + 1) / 2 = 0.65.
  const Case cases[] = {
      {"FadeOut", &Sound::FadeOut, 1.0f, 0.5f, true},
      {"FadeOutFromCurrentVolume", &Sound::FadeOutFromCurrentVolume, 0.3f, 0.15f, true},
      {"FadeIn", &Sound::FadeIn, 0.0f, 0.5f, false},
      {"FadeInFromCurrentVolume", &Sound::FadeInFromCurrentVolume, 0.3f, 0.65f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto data = Data(5);
    data->Volume = 0.3f;
    Sound& sound = MakeSound(*data);
    sound.Play();
    (sound.*c.fade)(2);
    EXPECT_FLOAT_EQ(data->Volume, c.start);
    RunSeconds(1);
    EXPECT_NEAR(data->Volume, c.middle, 0.01f);
    RunSeconds(1.05f);
    EXPECT_FLOAT_EQ(data->Volume, c.stops ? 0.0f : 1.0f);
    EXPECT_EQ(Idle(sound), c.stops);
  }
}

TEST_F(SoundTest, AtFadeEndHandlersLastForOneFade) {
  auto data = Data(5);
  Sound& sound = MakeSound(*data);
  int calls = 0;
  sound.FadeIn(0.5f);
  // The first fade to end, at 0.5 s, calls the handler and clears it. The second ends at 1 s and
  // finds none, so the count stays at 1.
  sound.AtFadeEnd.Add([&] { ++calls; });
  sound.FadeFromTo(0, 0.5f, 1);  // overlaps the first and ends later
  RunSeconds(0.55f);
  EXPECT_EQ(calls, 1);
  RunSeconds(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(SoundTest, AFadeStartedWhenAFadeEndsKeepsItsOwnStop) {
  auto data = Data(5);
  Sound& sound = MakeSound(*data);
  sound.Play();
  sound.FadeIn(0.5f);
  // The new fade is started from inside the end of the old one. Clearing up after the old fade
  // must not drop the new one's stop, or the sound would play on in silence.
  sound.AtFadeEnd.Add([&] { sound.FadeOut(0.5f); });
  RunSeconds(0.55f);
  EXPECT_FALSE(Idle(sound));
  RunSeconds(0.55f);
  EXPECT_TRUE(Idle(sound));
}

TEST_F(SoundTest, PlayThatLeavesTheSourceSilentLogsAndKeepsTheState) {
  auto noClip = std::make_unique<SoundData>("empty");
  Sound& unplayable = MakeSound(*noClip);
  unplayable.Play();
  EXPECT_TRUE(Idle(unplayable));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "a problem occurs in the play function of empty");

  auto data = Data(1);
  Sound& disabled = MakeSound(*data);
  // The clip is valid here, but a disabled source can't play it. The result is the same as without
  // a clip: one logged error and a state that stays none.
  disabled.Owner().GetComponent<engine::AudioSourceComponent>()->SetEnabled(false);
  disabled.Play();
  EXPECT_TRUE(Idle(disabled));
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(SoundTest, ADeactivatedObjectFallsSilentAndItsSourceFollowsTheObject) {
  auto data = Data(3);
  Sound& sound = MakeSound(*data);
  sound.Owner().transform().SetPosition({4, 0, 0});
  sound.Play();
  // The source takes over the object's position when a frame runs. Falling silent on
  // SetActive(false), by contrast, needs no frame.
  RunFrames(1);
  EXPECT_EQ(sound.Source()->Position(), (engine::Vector3{4, 0, 0}));
  sound.Owner().SetActive(false);
  EXPECT_FALSE(sound.Source()->IsPlaying());
}

TEST_F(SoundTest, OperationsThatNeedDataRefuseASoundWithout) {
  Sound& sound = *world.CreateObject("bare")->AddComponent<Sound>();
  EXPECT_THROW(sound.SetVolume(0.5f), std::logic_error);
  EXPECT_THROW(sound.FadeIn(1), std::logic_error);
  EXPECT_THROW(sound.FadeOut(1), std::logic_error);
  EXPECT_THROW(sound.PlayOneShot(1), std::logic_error);
  sound.Play();  // without data it only logs, like a missing clip
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(SoundTest, CreateSoundPlacesTheObjectAndAutoplays) {
  auto data = Data(1, "blop");
  data->Autoplay = true;
  engine::SceneObject& parent = *world.CreateObject("Speaker");
  parent.transform().SetPosition({5, 2, 0});

  // The overload decides the place: a transform gets a new child object, a scene object gets the
  // Sound as its own component, and no argument makes an object without a parent.
  Sound& child = *data->CreateSound(parent.transform());
  EXPECT_EQ(child.Owner().Path(), "Speaker/blop_sound");
  EXPECT_EQ(child.Owner().transform().Position(), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(child.PlayingStatus, Sound::PlayingState::playing);

  Sound& onParent = *data->CreateSound(parent);
  EXPECT_EQ(&onParent.Owner(), &parent);
  EXPECT_TRUE(onParent.Source()->IsPlaying());
  EXPECT_EQ(data->CreateSound()->Owner().Parent(), nullptr);
}

TEST_F(SoundTest, PlayOneShotOverlapsAndReadsPlayingUntilStopped) {
  auto data = Data(1);
  data->Loop = true;
  Sound& sound = MakeSound(*data);
  sound.PlayOneShot(1);
  RunFrames(2);
  sound.PlayOneShot(0.5f);
  EXPECT_EQ(sound.Source()->ActiveOneShots(), 2);
  EXPECT_FALSE(sound.Source()->Loop());
  // Both one-shots have ended by now, yet the state still reads playing, because a one-shot sets
  // no end timer. Stop is what resets it.
  RunSeconds(2);
  EXPECT_EQ(sound.PlayingStatus, Sound::PlayingState::playing);
  sound.Stop();
  EXPECT_TRUE(Idle(sound));
}

TEST(SoundDataTags, AddIsTaggedAndRemove) {
  SoundData data;
  data.AddTag("a");
  // The comma goes in front of the tag even when the list was empty.
  EXPECT_EQ(data.Tags, ",a");
  data.Tags = "ab";
  // IsTagged also matches part of a tag, so "a" is found in "ab". RemoveTag compares whole tags
  // and leaves "ab" alone, as a case below shows.
  EXPECT_TRUE(data.IsTagged("a"));
  EXPECT_FALSE(data.IsTagged("c"));

  struct Case {
    const char* tags;
    const char* remove;
    const char* left;
  };
  // RemoveTag takes out the first match only, so "a,b,a" becomes "b,a". It also rebuilds the list
  // without empty entries: "a,,b," becomes "a,b" even though "x" is not in it.
  for (const Case& c : {Case{",a,b,c", "b", "a,c"}, Case{",a,b,c", "c", "a,b"}, Case{"a,b,a", "a", "b,a"},
                        Case{"a,,b,", "x", "a,b"}, Case{"ab", "a", "ab"}, Case{"", "a", ""}}) {
    data.Tags = c.tags;
    data.RemoveTag(c.remove);
    EXPECT_EQ(data.Tags, c.left) << c.tags << " without " << c.remove;
  }
}

}  // namespace
}  // namespace game::testing
