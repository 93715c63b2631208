// SoundManage: music, effects and the sound switch, over the recording null
// audio backend and a small sound table.
#include <gtest/gtest.h>

#include <string>

#include "Data/JsonReader.h"
#include "Data/SaveManage.h"
#include "Entity/SoundList.h"
#include "Sound/SoundManage.h"
#include "stage/audio/AudioEngine.h"
#include "stage/audio/NullAudioBackend.h"
#include "test_helpers_support.h"

using namespace stage;
using services_test::ServicesTest;
using services_test::TempDir;

namespace {

// Drives SoundManage and judges it by what reaches the null backend: the calls it recorded, the
// effects still active and the current music. Each test starts from a table and empty sound files
// in a temporary folder, with the managers dropped so that they are built again on first use. The
// sound switch is kept in the store and outlives freshManagers(), while remembered effects and
// loops live in SoundManage and do not. Files are compared by the end of their path, which leaves
// the temporary folder's location out of the checks.
bool endsWith(const std::string& s, const std::string& tail) {
    // The length test must come first: for a shorter s the subtraction would wrap around and
    // compare() would throw std::out_of_range.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class SoundTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Some rows are special cases: 77 appears twice with different files, and 99 names "null",
        // for which no file is written below.
        res.write("config/Sound.json", R"([
            {"SoundID": 1, "AndroidFile": "sound/", "MusicFile": "home", "IsMusic": 1},
            {"SoundID": 2, "AndroidFile": "sound/", "MusicFile": "hall", "IsMusic": 1},
            {"SoundID": 3, "AndroidFile": "sound/", "MusicFile": "kitchen", "IsMusic": 1},
            {"SoundID": 50, "AndroidFile": "sound/", "MusicFile": "tap"},
            {"SoundID": 63, "AndroidFile": "sound/", "MusicFile": "hum"},
            {"SoundID": 77, "AndroidFile": "sound/", "MusicFile": "bell"},
            {"SoundID": 77, "AndroidFile": "sound/", "MusicFile": "bell_second"},
            {"SoundID": 99, "AndroidFile": "sound/", "MusicFile": "null"},
            {"SoundID": 255, "AndroidFile": "sound/", "MusicFile": "pour"},
            {"SoundID": 304, "AndroidFile": "sound/", "MusicFile": "oven"}
        ])");
        for (const char* f : {"home", "hall", "kitchen", "tap", "hum", "bell", "bell_second", "pour", "oven"})
            res.write(std::string("sound/") + f + ".ogg", "");
        // The search path has to point at the temporary folder before any manager is built, or the
        // table would be looked up elsewhere.
        FileUtils::getInstance()->setSearchPaths({res.str()});
        freshManagers();
    }
    void TearDown() override {
        SoundManage::destroyInstance();
        SoundList::destroyInstance();
        JsonReader::getInstance()->clear();
        AudioEngine::destroyInstance();
        ServicesTest::TearDown();
    }
    // As a new run would: table read again, switch read from the store.
    void freshManagers() {
        // Both the sound list and the JSON reader are emptied, so no earlier copy of the table is
        // reused. The backend pointer is fetched after the engine is destroyed, because the old
        // pointer would belong to the engine that is gone.
        SoundManage::destroyInstance();
        SoundList::destroyInstance();
        JsonReader::getInstance()->clear();
        AudioEngine::destroyInstance();
        backend = nullAudioBackend();
        ASSERT_NE(backend, nullptr);
    }
    SoundManage* sm() { return SoundManage::getInstance(); }
    std::vector<AudioCall> plays() { return backend->callsOf("playEffect"); }

    TempDir res;
    NullAudioBackend* backend = nullptr;
};

}  // namespace

TEST_F(SoundTest, FreshInstallStartsOnAndTheSwitchIsSaved) {
    EXPECT_TRUE(sm()->isSoundOn());
    sm()->setSoundOn(false);
    EXPECT_FALSE(SaveManage::getInstance()->getBoolSave(SAVE_ID_BOOL_IS_SOUND_ON, true));
    restartStore();
    freshManagers();
    EXPECT_FALSE(sm()->isSoundOn());
}

TEST_F(SoundTest, NothingPlaysWhileTheSwitchIsOff) {
    // The switch is saved before the first sm() call, so SoundManage is created with sound already
    // off rather than being turned off.
    SaveManage::getInstance()->setBoolSave(SAVE_ID_BOOL_IS_SOUND_ON, false);
    sm()->playMusic(2);
    sm()->playSound(50, false, false);
    // The arguments after the id are remember, then loop.
    sm()->playSound(304, true, true);
    EXPECT_TRUE(backend->callsOf("playMusic").empty());
    EXPECT_TRUE(plays().empty());
    // remember still notes the id and loop flag; there is no handle.
    EXPECT_EQ(sm()->getRememberedId(), 304);
    EXPECT_TRUE(sm()->isRememberedLoop());
    EXPECT_EQ(sm()->getRememberedHandle(), 0u);
}

TEST_F(SoundTest, MusicLoopsAndEffectsPlayAtUnitPitchAndGain) {
    sm()->playMusic(3);
    ASSERT_EQ(backend->callsOf("playMusic").size(), 1u);
    EXPECT_TRUE(endsWith(backend->currentMusic(), "sound/kitchen.ogg"));
    // playMusic() takes no loop flag; music is always expected to loop.
    EXPECT_TRUE(backend->callsOf("playMusic")[0].loop);

    sm()->playSound(50);
    ASSERT_EQ(plays().size(), 1u);
    // plays() returns a new vector each time, so the call is copied out instead of being held by
    // reference.
    AudioCall c = plays()[0];
    EXPECT_TRUE(endsWith(c.file, "sound/tap.ogg"));
    EXPECT_FALSE(c.loop);
    EXPECT_FLOAT_EQ(c.pitch, 1);
    EXPECT_FLOAT_EQ(c.pan, 0);
    EXPECT_FLOAT_EQ(c.gain, 1);
    EXPECT_EQ(sm()->getRememberedHandle(), 0u);  // not remembered
}

TEST_F(SoundTest, UnknownIdsAndRowsWithoutAFilePlayNothing) {
    // Asking to remember an effect that cannot play leaves no trace: the handle stays 0 and no
    // loop is listed, so turning the switch on later has nothing to bring back.
    sm()->playSound(12345, true, true);
    sm()->playSound(99, false, false);
    sm()->playMusic(99);
    sm()->playMusic(12345);
    EXPECT_TRUE(plays().empty());
    EXPECT_TRUE(backend->callsOf("playMusic").empty());
    EXPECT_EQ(sm()->getRememberedHandle(), 0u);
    EXPECT_TRUE(sm()->getLoopEffects().empty());
}

TEST_F(SoundTest, TheFirstRowOfAnIdIsPlayed) {
    sm()->playSound(77);
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_TRUE(endsWith(plays()[0].file, "sound/bell.ogg"));
}

TEST_F(SoundTest, TurningOnStartsTheMusicOfTheDefaultScene) {
    struct Case {
        int scene;
        const char* music;
    };
    // The kitchen (2) gets the home music too: only the hall has its own here.
    for (const Case& c : {Case{1, "sound/hall.ogg"}, Case{0, "sound/home.ogg"}, Case{2, "sound/home.ogg"}}) {
        // Sound has to be off first, because setSoundOn(true) does nothing when it is already on.
        // Clearing the calls then leaves only the music started by the switch.
        sm()->setSoundOn(false);
        backend->clearCalls();
        sm()->setDefaultScene(c.scene);
        sm()->setSoundOn(true);
        ASSERT_EQ(backend->callsOf("playMusic").size(), 1u) << c.scene;
        EXPECT_TRUE(endsWith(backend->currentMusic(), c.music)) << c.scene;
        EXPECT_TRUE(backend->callsOf("playMusic")[0].loop);
    }
}

TEST_F(SoundTest, TurningOffStopsTheMusic) {
    sm()->playMusic(2);
    ASSERT_TRUE(backend->isMusicPlaying());
    sm()->setSoundOn(false);
    EXPECT_FALSE(backend->isMusicPlaying());
}

TEST_F(SoundTest, ARememberedLoopComesBackWithTheSwitch) {
    sm()->playSound(304, true, true);
    // 0 stands for no handle, so a started effect must have another value.
    const unsigned first = sm()->getRememberedHandle();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(backend->activeEffects().count(first), 1u);
    sm()->setSoundOn(false);
    EXPECT_TRUE(backend->activeEffects().empty());
    backend->clearCalls();
    sm()->setSoundOn(true);
    // The loop is started by a new playEffect call, not resumed, so its handle should be read
    // again after the switch comes back on.
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_TRUE(endsWith(plays()[0].file, "sound/oven.ogg"));
    EXPECT_TRUE(plays()[0].loop);
    EXPECT_EQ(backend->activeEffects().size(), 1u);
}

TEST_F(SoundTest, RememberingTheSameLoopTwiceKeepsTheFirstHandle) {
    sm()->playSound(304, true, true);
    const unsigned first = sm()->getRememberedHandle();
    sm()->playSound(304, true, true);
    ASSERT_EQ(sm()->getLoopEffects().size(), 1u);
    // Two records are kept. The loop list maps 304 to the first handle and is not overwritten,
    // while the remembered handle moves on to the second play.
    EXPECT_EQ(sm()->getLoopEffects().at(304), first);
    EXPECT_NE(sm()->getRememberedHandle(), first);
}

TEST_F(SoundTest, AStoppedLoopDoesNotComeBackOnALaterScreen) {
    // The oven hums; the player turns sound off; the step changes (stopSound);
    // sound is turned on again in the hall: only the hall music plays.
    sm()->playSound(304, true, true);
    sm()->setSoundOn(false);
    // stopSound() must forget the loop even while sound is off and nothing is audible; otherwise
    // the switch would start the oven again in the hall.
    sm()->stopSound();
    EXPECT_EQ(sm()->getRememberedHandle(), 0u);
    EXPECT_FALSE(sm()->isRememberedLoop());
    backend->clearCalls();
    sm()->setDefaultScene(1);
    sm()->setSoundOn(true);
    EXPECT_TRUE(plays().empty());
    EXPECT_TRUE(backend->activeEffects().empty());
    EXPECT_TRUE(endsWith(backend->currentMusic(), "sound/hall.ogg"));
}

TEST_F(SoundTest, TurningOffSilencesEveryEffect) {
    sm()->playSound(304, true, true);  // remembered loop, then overwritten below
    sm()->playSound(255, true, true);  // remembered loop
    sm()->playSound(63, false, true);  // a loop nobody remembers
    sm()->playSound(50);
    // Remembering 255 does not stop 304, so all four play at once. Turning off therefore has to
    // reach effects that SoundManage has no remembered handle for, such as 63 and 50.
    ASSERT_EQ(backend->activeEffects().size(), 4u);
    sm()->setSoundOn(false);
    EXPECT_TRUE(backend->activeEffects().empty());
}

TEST_F(SoundTest, SettingTheCurrentValueChangesNothing) {
    sm()->setDefaultScene(1);
    sm()->playMusic(2);
    backend->clearCalls();
    // Without this early exit the hall music would start over each time a caller set the value it
    // already had.
    sm()->setSoundOn(true);
    EXPECT_TRUE(backend->calls().empty());
    EXPECT_TRUE(backend->isMusicPlaying());
    sm()->setSoundOn(false);
    backend->clearCalls();
    sm()->setSoundOn(false);
    EXPECT_TRUE(backend->calls().empty());
    EXPECT_FALSE(sm()->isSoundOn());
}

TEST_F(SoundTest, StopSoundStopsTheRememberedEffectAndAllOthers) {
    sm()->playSound(304, true, true);
    const unsigned h = sm()->getRememberedHandle();
    sm()->playSound(50);
    // Cleared so that the stop calls counted below come from stopSound() alone.
    backend->clearCalls();
    sm()->stopSound();
    ASSERT_FALSE(backend->callsOf("stopEffect").empty());
    // The remembered effect is stopped by its own handle, and one stopAllEffects call takes care
    // of the tap, whose handle was not kept.
    EXPECT_EQ(backend->callsOf("stopEffect")[0].id, h);
    EXPECT_EQ(backend->callsOf("stopAllEffects").size(), 1u);
    EXPECT_TRUE(backend->activeEffects().empty());
    EXPECT_EQ(sm()->getRememberedHandle(), 0u);
    // The music is left alone.
    sm()->playMusic(1);
    sm()->stopSound();
    EXPECT_TRUE(backend->isMusicPlaying());
    sm()->stopMusic();
    EXPECT_FALSE(backend->isMusicPlaying());
}

TEST_F(SoundTest, StopSoundByIdForgetsThatLoop) {
    sm()->playSound(304, true, true);
    // Given an id, stopSound() also drops that entry from the loop list, which is why the off and
    // on below brings nothing back. The switch may start music, but plays() lists effects only.
    sm()->stopSound(304);
    EXPECT_TRUE(sm()->getLoopEffects().empty());
    EXPECT_TRUE(backend->activeEffects().empty());
    sm()->setSoundOn(false);
    backend->clearCalls();
    sm()->setSoundOn(true);
    EXPECT_TRUE(plays().empty());
}

TEST_F(SoundTest, VolumesPassThrough) {
    // The two volumes differ so that swapping music and effects would be noticed; both are exact
    // in binary.
    sm()->setBackgroundMusicVolume(0.25f);
    sm()->setEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(sm()->getBackgroundMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(sm()->getEffectsVolume(), 0.5f);
}
