// The audio engine: the recording null backend, missing files, effect ids
// and volumes.
#include <cmath>
#include <string>

#include "test_audio_support.h"

using namespace stage;

TEST_F(AudioTest, NullBackendIsTheDefaultAndRecordsMusic) {
    ASSERT_NE(recorder, nullptr);
    EXPECT_STREQ(audio->getBackend()->name(), "null");
    audio->preloadBackgroundMusic(tone());
    audio->playBackgroundMusic(tone(), true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    std::vector<std::string> ops;
    for (const AudioCall& c : recorder->calls()) ops.push_back(c.op);
    // The whole list is compared, so the order matters and nothing else may be recorded. Asking
    // whether music is playing leaves no entry.
    EXPECT_EQ(ops, (std::vector<std::string>{"preloadMusic", "playMusic", "pauseMusic", "resumeMusic", "stopMusic"}));
    const AudioCall& play = recorder->calls()[1];
    EXPECT_EQ(play.file, tone());
    EXPECT_TRUE(play.loop);
    EXPECT_FALSE(play.missing);
    // The recorder still names the last music after it was stopped, so this value does not tell
    // whether anything is playing.
    EXPECT_EQ(recorder->currentMusic(), tone());
}

// Stopping keeps the decoded music unless asked to let it go (the unload).
TEST_F(AudioTest, StoppingTheMusicReleasesItsDataOnlyWhenAsked) {
    audio->preloadBackgroundMusic(tone());
    audio->playBackgroundMusic(tone(), true);
    audio->stopBackgroundMusic();
    // Plays the same file again after a plain stop, then stops it with the release flag, so the
    // two recorded stops can be compared side by side.
    audio->playBackgroundMusic(tone(), false);
    audio->stopBackgroundMusic(true);
    const auto stops = recorder->callsOf("stopMusic");
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_FALSE(stops[0].releaseData);
    EXPECT_TRUE(stops[1].releaseData);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioTest, EffectsGetDistinctIdsAndKeepTheirParameters) {
    audio->preloadEffect(tone());
    const unsigned a = audio->playEffect(tone(), true, 1.5f, -0.5f, 0.8f);
    const unsigned b = audio->playEffect(tone());
    // An id of 0 is what a failed play returns, so a real effect must never get it.
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    auto plays = recorder->callsOf("playEffect");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].id, a);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.5f);
    EXPECT_FLOAT_EQ(plays[0].pan, -0.5f);
    EXPECT_FLOAT_EQ(plays[0].gain, 0.8f);
    EXPECT_FALSE(plays[1].loop);
    // Both count as active, also the one that does not loop, until they are stopped. Stopping the
    // first by id must leave the second alone, and stopAllEffects then clears the rest.
    EXPECT_EQ(recorder->activeEffects().size(), 2u);

    audio->stopEffect(a);
    EXPECT_EQ(recorder->activeEffects().count(a), 0u);
    audio->stopAllEffects();
    EXPECT_TRUE(recorder->activeEffects().empty());
    audio->unloadEffect(tone());
    EXPECT_EQ(recorder->callsOf("unloadEffect").size(), 1u);
}

TEST_F(AudioTest, OutOfRangeParametersAreClamped) {
    // Pan is held to -1..1 and gain to 0..1, so 3 becomes 1 and -1 becomes 0. A pitch of 0 is
    // replaced by the normal 1 and not by some smallest allowed value.
    audio->playEffect(tone(), false, 0.0f, 3.0f, -1.0f);
    // NaN fails every ordinary comparison, so a plain range check could let it through. As a pitch
    // it must also end up as 1.
    audio->playEffect(tone(), false, NAN, -9.0f, 7.0f);
    auto plays = recorder->callsOf("playEffect");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(plays[0].pan, 1.0f);
    EXPECT_FLOAT_EQ(plays[0].gain, 0.0f);
    EXPECT_FLOAT_EQ(plays[1].pitch, 1.0f);
    EXPECT_FLOAT_EQ(plays[1].pan, -1.0f);
    EXPECT_FLOAT_EQ(plays[1].gain, 1.0f);
}

TEST_F(AudioTest, MissingFileIsLoggedOncePerNameAndPlaysNothing) {
    EXPECT_EQ(audio->playEffect("sound/no_such_effect.ogg"), 0u);
    // A repeated request for the same missing name fails again with 0 but is not logged a second
    // time, even with other parameters.
    EXPECT_EQ(audio->playEffect("sound/no_such_effect.ogg", true), 0u);
    EXPECT_EQ(gAudioLog.size(), 1u);
    EXPECT_EQ(audio->playEffect(""), 0u);  // a sound row without a file
    EXPECT_EQ(gAudioLog.size(), 2u);
    EXPECT_TRUE(recorder->activeEffects().empty());
    // The requests are visible to tests, marked as missing.
    auto plays = recorder->callsOf("playEffect");
    // All three failed requests reach the recorder, including the one with the empty name,
    // although none becomes an active effect.
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_TRUE(plays[0].missing);
    EXPECT_EQ(plays[0].file, "sound/no_such_effect.ogg");

    // New music that cannot play still replaces the old.
    audio->playBackgroundMusic(tone(), true);
    // The missing file must end the music that was playing, and its new name adds the third log
    // line.
    audio->playBackgroundMusic("sound/no_such_music.ogg", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(gAudioLog.size(), 3u);
}

TEST_F(AudioTest, StoppingZeroOrUnknownIdsIsHarmless) {
    audio->stopEffect(0);
    audio->pauseEffect(0);
    audio->resumeEffect(0);
    // Id 0 stands for no effect, so the engine drops these calls before they reach the backend and
    // nothing is recorded.
    EXPECT_TRUE(recorder->calls().empty());
    const unsigned id = audio->playEffect(tone(), true);
    audio->stopEffect(id + 1000);
    audio->stopEffect(id);
    // Stopping an id that has already been stopped must be accepted too, since callers may hold on
    // to old ids.
    audio->stopEffect(id);
    EXPECT_TRUE(recorder->activeEffects().empty());
}

TEST_F(AudioTest, VolumesAreClampedKeptAndHandedToANewBackend) {
    audio->setBackgroundMusicVolume(0.3f);
    audio->setEffectsVolume(1.7f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
    audio->setEffectsVolume(-2.0f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);
    // NaN must not be stored: the volume still reads 0, as it did before the call.
    audio->setEffectsVolume(NAN);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);

    // The engine takes ownership of the new backend. The fixture's recorder belonged to the one
    // replaced, so the new one has to be fetched before its calls can be read.
    audio->setBackend(std::make_unique<NullAudioBackend>());
    NullAudioBackend* fresh = nullAudioBackend();
    ASSERT_NE(fresh, nullptr);
    auto music = fresh->callsOf("musicVolume");
    auto effects = fresh->callsOf("effectsVolume");
    // The engine keeps the volumes itself and hands each one over exactly once, after clamping, so
    // a new backend starts at 0.3 and 0 and not at its own defaults.
    ASSERT_EQ(music.size(), 1u);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_FLOAT_EQ(music[0].volume, 0.3f);
    EXPECT_FLOAT_EQ(effects[0].volume, 0.0f);
    // Null goes back to a recording backend.
    audio->setBackend(nullptr);
    EXPECT_NE(nullAudioBackend(), nullptr);
}
