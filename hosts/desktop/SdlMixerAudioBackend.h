#pragma once
// The SDL_mixer backend of the desktop window.
//
// The audio device opens lazily, at the first request (SDL2 and SDL_mixer are
// loaded then). When it cannot be opened, or the libraries cannot be loaded,
// the backend logs once and from then on behaves as the null backend
// (nothing sounds; ids and the music state are kept as if it did). Decoded files
// are kept per path until unloaded. SDL_mixer has no pitch control: pitch is
// accepted and ignored. Pan -1 (left) .. 1 (right) maps to channel panning;
// an effect's gain multiplies the effects volume.
#include <string>
#include <unordered_map>
#include <vector>

#include "stage/audio/AudioEngine.h"
#include "stage/audio/NullAudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace desktop {

struct SdlFunctions;
struct MixerFunctions;

class SdlMixerAudioBackend : public stage::AudioBackend {
public:
    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;
    const char* name() const override { return "sdl_mixer"; }

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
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

    // Opens the device now if not yet tried; true when it is open.
    bool open();
    bool isOpen() const { return state_ == State::Open; }
    bool openFailed() const { return state_ == State::Failed; }
    // True while the effect's channel still plays it (without a device:
    // started and not stopped).
    bool isEffectPlaying(unsigned id) const;

private:
    enum class State { Untried, Open, Failed };
    Mix_Music* loadMusic(const std::string& path);
    Mix_Chunk* loadChunk(const std::string& path);
    // The channel playing the effect, or -1.
    int channelOf(unsigned id) const;
    void applyChannelVolume(int channel);

    State state_ = State::Untried;
    // Set once the libraries are loaded.
    const SdlFunctions* sdl_ = nullptr;
    const MixerFunctions* mix_ = nullptr;
    bool subsystemStarted_ = false;
    std::unordered_map<std::string, Mix_Music*> musics_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<std::string, bool> reportedBad_;
    std::string currentMusic_;
    // Per channel: the effect id it was last given and that effect's gain.
    std::vector<unsigned> channelOwner_;
    std::vector<float> channelGain_;
    std::unordered_map<unsigned, int> channelOfId_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    // Stands in when the device cannot be opened.
    stage::NullAudioBackend fallback_;
};

}  // namespace desktop
