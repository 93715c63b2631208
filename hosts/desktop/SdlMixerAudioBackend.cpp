/*
 * Plays music and sound effects through SDL_mixer, using the function tables that open() fetches.
 * Of the sound calls, only play and preload try to open the device; the others look at state_ and
 * hand the call to fallback_ unless it is Open. An effect id is tied to a mixer channel by two
 * tables pointing at each other, channelOwner_ and channelOfId_, which must agree before a channel
 * is used by id. Volumes are stored even without a device, so that they can be applied later.
 */
#include "SdlMixerAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "SdlLibrary.h"
#include "stage/base/Log.h"

namespace desktop {
using namespace stage;
namespace {
constexpr const char* kTag = "audio";
// The number of channels asked for; when all are busy playEffect() fails rather than cutting one
// off.
constexpr int kChannels = 32;

// Clamps before scaling to SDL_mixer's 0..128 range: 0.5 gives 64, and 1 or more gives 128.
int toMixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// The decoded file from the cache, else decoded now and kept; a file that
// does not decode is logged once per path and gives null.
template <class T, class Decode>
T* loadCached(std::unordered_map<std::string, T*>& cache, std::unordered_map<std::string, bool>& reportedBad,
              const std::string& path, Decode decode, const char* what, const SdlFunctions& sdl) {
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    T* loaded = decode(path.c_str());
    // A failure is not cached, so a later request tries the file again; reportedBad only holds
    // back the repeated log line.
    if (!loaded) {
        if (!reportedBad[path]) {
            reportedBad[path] = true;
            STAGE_LOG_WARN(kTag, "cannot decode %s '%s' (%s)", what, path.c_str(), sdl.SDL_GetError());
        }
        return nullptr;
    }
    cache[path] = loaded;
    return loaded;
}
}  // namespace

SdlMixerAudioBackend::SdlMixerAudioBackend() = default;

// Halts before freeing, so that nothing still plays the decoded data. If SDL's audio is already
// down, the halt, close and subsystem calls are left out.
SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (!sdl_) return;  // never opened: SDL was not even loaded
    // The host may have shut SDL down already (SDL_Quit before exit).
    const bool audioAlive = sdl_->SDL_WasInit(SDL_INIT_AUDIO) != 0;
    if (state_ == State::Open) {
        if (audioAlive) {
            mix_->Mix_HaltChannel(-1);
            mix_->Mix_HaltMusic();
        }
        for (auto& [path, chunk] : chunks_) mix_->Mix_FreeChunk(chunk);
        for (auto& [path, music] : musics_) mix_->Mix_FreeMusic(music);
        if (audioAlive) mix_->Mix_CloseAudio();
        mix_->Mix_Quit();
    }
    // Does not depend on state_: open() may have started the subsystem and then failed to open the
    // device.
    if (subsystemStarted_ && audioAlive) sdl_->SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioBackend::open() {
    if (state_ != State::Untried) return state_ == State::Open;
    // Set up front, so that every early return below leaves it at Failed and later calls return at
    // once instead of trying and logging again.
    state_ = State::Failed;
    const SdlFunctions* sdl = sdlFunctions();
    const MixerFunctions* mix = sdl ? mixerFunctions() : nullptr;
    if (!mix) {
        STAGE_LOG_WARN(kTag, "%s; sound is off", sdl ? mixerLoadError().c_str() : sdlLoadError().c_str());
        return false;
    }
    sdl_ = sdl;
    mix_ = mix;
    if (sdl_->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        STAGE_LOG_WARN(kTag, "audio device unavailable (%s); sound is off", sdl_->SDL_GetError());
        return false;
    }
    subsystemStarted_ = true;
    if ((mix_->Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        STAGE_LOG_WARN(kTag, "no Ogg Vorbis support in SDL_mixer (%s)", sdl_->SDL_GetError());
    // A buffer of 1024 sample frames at 44100 Hz holds about 23 ms of sound.
    if (mix_->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        STAGE_LOG_WARN(kTag, "cannot open the audio device (%s); sound is off", sdl_->SDL_GetError());
        mix_->Mix_Quit();
        return false;
    }
    int n = mix_->Mix_AllocateChannels(kChannels);
    // Sized by what the mixer granted, not by kChannels. Owner 0 means no effect is tied to the
    // channel.
    channelOwner_.assign(static_cast<size_t>(std::max(n, 0)), 0);
    channelGain_.assign(channelOwner_.size(), 1.0f);
    // Applies a volume set before the device opened. effectsVolume_ needs no such step, as
    // playEffect() applies it to the channel it uses.
    mix_->Mix_VolumeMusic(toMixVolume(musicVolume_));
    state_ = State::Open;
    STAGE_LOG_INFO(kTag, "audio device open (%s)",
                   sdl_->SDL_GetCurrentAudioDriver() ? sdl_->SDL_GetCurrentAudioDriver() : "?");
    return true;
}

// ---------------------------------------------------------------- music

Mix_Music* SdlMixerAudioBackend::loadMusic(const std::string& path) {
    return loadCached(
        musics_, reportedBad_, path, [this](const char* p) { return mix_->Mix_LoadMUS(p); }, "music", *sdl_);
}

void SdlMixerAudioBackend::preloadMusic(const std::string& path) {
    if (open())
        loadMusic(path);
    else
        fallback_.preloadMusic(path);
}

void SdlMixerAudioBackend::playMusic(const std::string& path, bool loop) {
    if (!open()) return fallback_.playMusic(path, loop);
    Mix_Music* m = loadMusic(path);
    // A track that does not load gives silence instead of letting the previous one run on.
    // currentMusic_ keeps the earlier path, so stopMusic(true) can still release that track.
    if (!m) {
        mix_->Mix_HaltMusic();
        return;
    }
    currentMusic_ = path;
    mix_->Mix_VolumeMusic(toMixVolume(musicVolume_));
    // Mix_PlayMusic counts plays, so 1 is once; Mix_PlayChannel in playEffect() counts repeats, so
    // there 0 is once. In both, -1 loops without end.
    if (mix_->Mix_PlayMusic(m, loop ? -1 : 1) != 0)
        STAGE_LOG_WARN(kTag, "cannot play music '%s' (%s)", path.c_str(), sdl_->SDL_GetError());
}

void SdlMixerAudioBackend::stopMusic(bool releaseData) {
    if (state_ != State::Open) return fallback_.stopMusic(releaseData);
    mix_->Mix_HaltMusic();
    // Drops only the track last started; other preloaded ones stay cached. The next play of this
    // path decodes it again.
    if (releaseData && !currentMusic_.empty()) {
        auto it = musics_.find(currentMusic_);
        if (it != musics_.end()) {
            mix_->Mix_FreeMusic(it->second);
            musics_.erase(it);
        }
        currentMusic_.clear();
    }
}

void SdlMixerAudioBackend::pauseMusic() {
    if (state_ != State::Open) return fallback_.pauseMusic();
    mix_->Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeMusic() {
    if (state_ != State::Open) return fallback_.resumeMusic();
    mix_->Mix_ResumeMusic();
}

bool SdlMixerAudioBackend::isMusicPlaying() const {
    if (state_ != State::Open) return fallback_.isMusicPlaying();
    return mix_->Mix_PlayingMusic() != 0;
}

void SdlMixerAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = volume;
    if (state_ != State::Open) return fallback_.setMusicVolume(volume);
    mix_->Mix_VolumeMusic(toMixVolume(volume));
}

// ---------------------------------------------------------------- effects

Mix_Chunk* SdlMixerAudioBackend::loadChunk(const std::string& path) {
    return loadCached(
        chunks_, reportedBad_, path, [this](const char* p) { return mix_->Mix_LoadWAV(p); }, "effect", *sdl_);
}

void SdlMixerAudioBackend::preloadEffect(const std::string& path) {
    if (open())
        loadChunk(path);
    else
        fallback_.preloadEffect(path);
}

void SdlMixerAudioBackend::unloadEffect(const std::string& path) {
    if (state_ != State::Open) return fallback_.unloadEffect(path);
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    // A chunk must not be freed while a channel plays it.
    for (int ch = 0; ch < static_cast<int>(channelOwner_.size()); ++ch)
        if (mix_->Mix_GetChunk(ch) == it->second) mix_->Mix_HaltChannel(ch);
    mix_->Mix_FreeChunk(it->second);
    // The entry must go with the chunk, or loadChunk() would hand out a freed pointer.
    chunks_.erase(it);
}

// Checks that the channel still belongs to the id, so an old id cannot stop or pause the effect
// that took over its channel. A finished effect keeps its channel until reuse, so a valid result
// does not mean it still sounds.
int SdlMixerAudioBackend::channelOf(unsigned id) const {
    auto it = channelOfId_.find(id);
    if (it == channelOfId_.end()) return -1;
    int ch = it->second;
    if (ch < 0 || ch >= static_cast<int>(channelOwner_.size()) || channelOwner_[ch] != id) return -1;
    return ch;
}

// Clamps the product, not the factors: gain 0.5 at effects volume 0.5 gives 32 of 128, and gain 2
// at volume 0.5 gives the full 128.
void SdlMixerAudioBackend::applyChannelVolume(int channel) {
    mix_->Mix_Volume(channel, toMixVolume(channelGain_[channel] * effectsVolume_));
}

bool SdlMixerAudioBackend::playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                                      float gain) {
    if (!open()) return fallback_.playEffect(id, path, loop, pitch, pan, gain);
    Mix_Chunk* chunk = loadChunk(path);
    if (!chunk) return false;
    int ch = mix_->Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // -1 means no channel was free. A channel beyond the tables could not be tracked, so it is
    // halted and counts as a failure too.
    if (ch < 0 || ch >= static_cast<int>(channelOwner_.size())) {
        if (ch >= 0) mix_->Mix_HaltChannel(ch);
        STAGE_LOG_DEBUG(kTag, "no free channel for '%s'", path.c_str());
        return false;
    }
    // The channel's previous effect is over; forget it.
    if (channelOwner_[ch] != 0) channelOfId_.erase(channelOwner_[ch]);
    channelOwner_[ch] = id;
    channelGain_[ch] = gain;
    channelOfId_[id] = ch;
    applyChannelVolume(ch);
    float p = std::clamp(pan, -1.0f, 1.0f);
    // Only the far side is turned down: pan 0 gives 255 and 255, pan -0.5 gives left 255 and right
    // 128 (127.5 rounded).
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
    mix_->Mix_SetPanning(ch, left, right);
    return true;
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
    if (state_ != State::Open) return fallback_.stopEffect(id);
    int ch = channelOf(id);
    // Erased after the lookup, which needs the entry, and even if the channel now belongs to
    // another effect.
    channelOfId_.erase(id);
    if (ch < 0) return;
    mix_->Mix_HaltChannel(ch);
    channelOwner_[ch] = 0;
}

void SdlMixerAudioBackend::pauseEffect(unsigned id) {
    if (state_ != State::Open) return fallback_.pauseEffect(id);
    int ch = channelOf(id);
    if (ch >= 0) mix_->Mix_Pause(ch);
}

void SdlMixerAudioBackend::resumeEffect(unsigned id) {
    if (state_ != State::Open) return fallback_.resumeEffect(id);
    int ch = channelOf(id);
    if (ch >= 0) mix_->Mix_Resume(ch);
}

void SdlMixerAudioBackend::stopAllEffects() {
    if (state_ != State::Open) return fallback_.stopAllEffects();
    mix_->Mix_HaltChannel(-1);
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0u);
    channelOfId_.clear();
}

void SdlMixerAudioBackend::pauseAllEffects() {
    if (state_ != State::Open) return fallback_.pauseAllEffects();
    mix_->Mix_Pause(-1);
}

void SdlMixerAudioBackend::resumeAllEffects() {
    if (state_ != State::Open) return fallback_.resumeAllEffects();
    mix_->Mix_Resume(-1);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    if (state_ != State::Open) return fallback_.setEffectsVolume(volume);
    // Recomputed from each channel's own gain, so sounding effects change at once and keep their
    // balance.
    for (int ch = 0; ch < static_cast<int>(channelOwner_.size()); ++ch) applyChannelVolume(ch);
}

// A paused effect still counts as playing, since Mix_Playing does not look at the pause.
bool SdlMixerAudioBackend::isEffectPlaying(unsigned id) const {
    if (state_ != State::Open) return fallback_.activeEffects().count(id) != 0;
    int ch = channelOf(id);
    return ch >= 0 && mix_->Mix_Playing(ch) != 0;
}

}  // namespace desktop
