#pragma once
// The silent backend of headless runs and tests: plays nothing, records every
// call so tests can read what the game asked for, and keeps enough state to
// answer isMusicPlaying (music "plays" from play until stop, looping or not).
#include <set>
#include <string>
#include <vector>

#include "stage/audio/AudioEngine.h"

namespace stage {

struct AudioCall {
    // "preloadMusic", "playMusic", "stopMusic", "pauseMusic", "resumeMusic",
    // "musicVolume", "preloadEffect", "unloadEffect", "playEffect",
    // "stopEffect", "pauseEffect", "resumeEffect", "stopAllEffects",
    // "pauseAllEffects", "resumeAllEffects", "effectsVolume"; requests for a
    // missing file are recorded under their operation with missing = true.
    std::string op;
    std::string file;  // full path (the name as asked when missing)
    unsigned id = 0;
    bool loop = false;
    float pitch = 1, pan = 0, gain = 1;
    float volume = 0;          // volume calls
    bool releaseData = false;  // stopMusic
    bool missing = false;
};

class NullAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "null"; }

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return musicPlaying_; }
    void setMusicVolume(float volume) override;

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    bool playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    void onMissingFile(const char* operation, const std::string& name) override;

    // ---- what tests read
    const std::vector<AudioCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Calls of one operation, in order.
    std::vector<AudioCall> callsOf(const std::string& op) const;
    const std::string& currentMusic() const { return music_; }
    // Ids started and not stopped since.
    const std::set<unsigned>& activeEffects() const { return active_; }

private:
    std::vector<AudioCall> calls_;
    std::string music_;
    bool musicPlaying_ = false;
    std::set<unsigned> active_;
};

// The engine's backend when it is the null one, else null (tests).
NullAudioBackend* nullAudioBackend();

}  // namespace stage
