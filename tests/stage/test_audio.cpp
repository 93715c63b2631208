// The audio engine: the recording null backend, missing files, effect ids
// and volumes, and the SDL_mixer backend on SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "stage/audio/AudioEngine.h"
#include "stage/audio/NullAudioBackend.h"
#include "stage/audio/SdlMixerAudioBackend.h"
#include "stage/base/Log.h"

using namespace stage;

namespace {

std::string tone() { return std::string(PIZZERIA_SOURCE_DIR) + "/tests/fixtures/anim/tone.ogg"; }

std::vector<std::string> gAudioLog;
void captureAudioLog(LogLevel, const char* tag, const std::string& line) {
    if (std::string(tag) == "audio") gAudioLog.push_back(line);
}

// Sets an environment variable for the scope of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioEngine::destroyInstance();
        audio = AudioEngine::getInstance();
        recorder = nullAudioBackend();
        gAudioLog.clear();
        setLogSink(captureAudioLog);
    }
    void TearDown() override {
        setLogSink(nullptr);
        AudioEngine::destroyInstance();
    }
    AudioEngine* audio = nullptr;
    NullAudioBackend* recorder = nullptr;
};

}  // namespace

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
    EXPECT_EQ(ops, (std::vector<std::string>{"preloadMusic", "playMusic", "pauseMusic", "resumeMusic", "stopMusic"}));
    const AudioCall& play = recorder->calls()[1];
    EXPECT_EQ(play.file, tone());
    EXPECT_TRUE(play.loop);
    EXPECT_FALSE(play.missing);
    EXPECT_EQ(recorder->currentMusic(), tone());
}

TEST_F(AudioTest, EffectsGetDistinctIdsAndKeepTheirParameters) {
    audio->preloadEffect(tone());
    const unsigned a = audio->playEffect(tone(), true, 1.5f, -0.5f, 0.8f);
    const unsigned b = audio->playEffect(tone());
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
    EXPECT_EQ(recorder->activeEffects().size(), 2u);

    audio->stopEffect(a);
    EXPECT_EQ(recorder->activeEffects().count(a), 0u);
    audio->stopAllEffects();
    EXPECT_TRUE(recorder->activeEffects().empty());
    audio->unloadEffect(tone());
    EXPECT_EQ(recorder->callsOf("unloadEffect").size(), 1u);
}

TEST_F(AudioTest, OutOfRangeParametersAreClamped) {
    audio->playEffect(tone(), false, 0.0f, 3.0f, -1.0f);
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
    EXPECT_EQ(audio->playEffect("sound/no_such_effect.ogg", true), 0u);
    EXPECT_EQ(gAudioLog.size(), 1u);
    EXPECT_EQ(audio->playEffect(""), 0u);  // a sound row without a file
    EXPECT_EQ(gAudioLog.size(), 2u);
    EXPECT_TRUE(recorder->activeEffects().empty());
    // The requests are visible to tests, marked as missing.
    auto plays = recorder->callsOf("playEffect");
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_TRUE(plays[0].missing);
    EXPECT_EQ(plays[0].file, "sound/no_such_effect.ogg");

    // New music that cannot play still replaces the old.
    audio->playBackgroundMusic(tone(), true);
    audio->playBackgroundMusic("sound/no_such_music.ogg", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(gAudioLog.size(), 3u);
}

TEST_F(AudioTest, StoppingZeroOrUnknownIdsIsHarmless) {
    audio->stopEffect(0);
    audio->pauseEffect(0);
    audio->resumeEffect(0);
    EXPECT_TRUE(recorder->calls().empty());
    const unsigned id = audio->playEffect(tone(), true);
    audio->stopEffect(id + 1000);
    audio->stopEffect(id);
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
    audio->setEffectsVolume(NAN);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);

    audio->setBackend(std::make_unique<NullAudioBackend>());
    NullAudioBackend* fresh = nullAudioBackend();
    ASSERT_NE(fresh, nullptr);
    auto music = fresh->callsOf("musicVolume");
    auto effects = fresh->callsOf("effectsVolume");
    ASSERT_EQ(music.size(), 1u);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_FLOAT_EQ(music[0].volume, 0.3f);
    EXPECT_FLOAT_EQ(effects[0].volume, 0.0f);
    // Null goes back to a recording backend.
    audio->setBackend(nullptr);
    EXPECT_NE(nullAudioBackend(), nullptr);
}

TEST_F(AudioTest, SdlBackendPlaysOnTheDummyDriver) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    audio->setBackend(std::make_unique<SdlMixerAudioBackend>());
    auto* sdl = dynamic_cast<SdlMixerAudioBackend*>(audio->getBackend());
    ASSERT_NE(sdl, nullptr);
    EXPECT_FALSE(sdl->isOpen());  // opened lazily

    audio->playBackgroundMusic(tone(), true);
    ASSERT_TRUE(sdl->isOpen());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    const unsigned id = audio->playEffect(tone(), true, 1.0f, 0.5f, 0.5f);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(sdl->isEffectPlaying(id));
    audio->setEffectsVolume(0.5f);
    audio->pauseEffect(id);
    audio->resumeEffect(id);
    audio->stopEffect(0);
    audio->stopEffect(id + 77);
    EXPECT_TRUE(sdl->isEffectPlaying(id));
    audio->stopEffect(id);
    EXPECT_FALSE(sdl->isEffectPlaying(id));

    const unsigned again = audio->playEffect(tone(), true);
    EXPECT_NE(again, id);
    audio->unloadEffect(tone());  // stops what plays it first
    EXPECT_FALSE(sdl->isEffectPlaying(again));
    audio->end();
}

TEST_F(AudioTest, SdlBackendWithoutADeviceLogsOnceAndBehavesAsTheNullBackend) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_audio_driver");
    audio->setBackend(std::make_unique<SdlMixerAudioBackend>());
    auto* sdl = dynamic_cast<SdlMixerAudioBackend*>(audio->getBackend());
    ASSERT_NE(sdl, nullptr);
    const unsigned id = audio->playEffect(tone(), true);
    EXPECT_TRUE(sdl->openFailed());
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(sdl->isEffectPlaying(id));
    audio->stopEffect(id);
    EXPECT_FALSE(sdl->isEffectPlaying(id));
    audio->stopEffect(0);
    audio->playBackgroundMusic(tone(), true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->setEffectsVolume(0.2f);
    audio->stopAllEffects();
    EXPECT_EQ(gAudioLog.size(), 1u);
}

TEST_F(AudioTest, SdlBackendSkipsMissingFilesWithoutOpeningTheDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    audio->setBackend(std::make_unique<SdlMixerAudioBackend>());
    auto* sdl = dynamic_cast<SdlMixerAudioBackend*>(audio->getBackend());
    EXPECT_EQ(audio->playEffect("sound/no_such_sdl_effect.ogg"), 0u);
    audio->playBackgroundMusic("sound/no_such_sdl_music.ogg", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(gAudioLog.size(), 2u);
    EXPECT_FALSE(sdl->isOpen());
}
