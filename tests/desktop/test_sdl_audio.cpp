// The desktop host's SDL_mixer audio backend under the audio engine, on SDL's
// dummy audio driver and on a driver that does not exist.
#include <cstdlib>
#include <memory>
#include <string>

#include "hosts/desktop/SdlMixerAudioBackend.h"
#include "test_audio_support.h"

using desktop::SdlMixerAudioBackend;

namespace {

// Sets an environment variable for the scope of a test.
class ScopedEnv {
public:
    // Keeps the pointer to the name without copying the text, so the name must outlive the object.
    // The tests pass string literals, which do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        // The old value has to be copied before setenv runs, because the pointer from getenv may
        // no longer be valid afterwards.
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
    // Tells a variable that was unset from one that was set but empty, so the destructor can
    // restore either state exactly.
    bool had_ = false;
    std::string old_;
};

}  // namespace

TEST_F(AudioTest, SdlBackendPlaysOnTheDummyDriver) {
    // Set before the backend is made, and in force until the test body ends, because the device
    // opens only when something is first played.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    audio->setBackend(std::make_unique<SdlMixerAudioBackend>());
    // The engine owns the backend; this pointer is only borrowed for looking at its state.
    auto* sdl = dynamic_cast<SdlMixerAudioBackend*>(audio->getBackend());
    ASSERT_NE(sdl, nullptr);
    EXPECT_FALSE(sdl->isOpen());  // opened lazily

    audio->playBackgroundMusic(tone(), true);
    ASSERT_TRUE(sdl->isOpen());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    // The effect loops, so it cannot run out by itself between the checks that follow.
    const unsigned id = audio->playEffect(tone(), true, 1.0f, 0.5f, 0.5f);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(sdl->isEffectPlaying(id));
    audio->setEffectsVolume(0.5f);
    audio->pauseEffect(id);
    audio->resumeEffect(id);
    // Neither 0 nor an id that was never handed out may stop anything, so the real effect must
    // still be playing after both calls.
    audio->stopEffect(0);
    audio->stopEffect(id + 77);
    EXPECT_TRUE(sdl->isEffectPlaying(id));
    audio->stopEffect(id);
    EXPECT_FALSE(sdl->isEffectPlaying(id));

    const unsigned again = audio->playEffect(tone(), true);
    // A stopped effect's id is not given to the next one, so an old id cannot control a new sound.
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
    // Without a device the backend still hands out ids and keeps track of what counts as playing,
    // so callers see the usual behaviour.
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
    // An effect and music were both played, yet the failed opening is logged once only.
    EXPECT_EQ(gAudioLog.size(), 1u);
}

TEST_F(AudioTest, SdlBackendSkipsMissingFilesWithoutOpeningTheDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    audio->setBackend(std::make_unique<SdlMixerAudioBackend>());
    auto* sdl = dynamic_cast<SdlMixerAudioBackend*>(audio->getBackend());
    EXPECT_EQ(audio->playEffect("sound/no_such_sdl_effect.ogg"), 0u);
    audio->playBackgroundMusic("sound/no_such_sdl_music.ogg", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // One entry for each missing file, the effect and the music.
    EXPECT_EQ(gAudioLog.size(), 2u);
    // The files are looked for first, so a missing one never causes the device to be opened.
    EXPECT_FALSE(sdl->isOpen());
}
