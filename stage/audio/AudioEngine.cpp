/*
 * Turns sound requests into backend calls. Requests that name a file first go through a path
 * lookup, and a name that resolves to nothing never reaches the backend's load or play calls. Ids
 * and volumes are owned here rather than by the backend, so both carry on when the backend is
 * swapped. A backend is present from construction on, which is why the calls use it without a null
 * check.
 */
#include "stage/audio/AudioEngine.h"

#include <algorithm>

#include "stage/audio/NullAudioBackend.h"
#include "stage/base/Log.h"
#include "stage/storage/FileUtils.h"

namespace stage {
namespace {

constexpr const char* kTag = "audio";
std::unique_ptr<AudioEngine> gInstance;

float clamp01(float v) {
    if (!(v >= 0.0f)) return 0.0f;  // also NaN
    return std::min(v, 1.0f);
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    // The constructor is private, so std::make_unique could not call it.
    if (!gInstance) gInstance.reset(new AudioEngine());
    return gInstance.get();
}

void AudioEngine::destroyInstance() { gInstance.reset(); }

AudioEngine::AudioEngine() : backend_(std::make_unique<NullAudioBackend>()) {}

AudioEngine::~AudioEngine() = default;

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend_) {
        // Sounds are stopped while the old backend still exists, because the assignment below
        // destroys it. Effect ids handed out earlier are not carried over to the new one.
        backend_->stopAllEffects();
        backend_->stopMusic(true);
    }
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // Backends start at full volume.
    if (musicVolume_ != 1.0f) backend_->setMusicVolume(musicVolume_);
    if (effectsVolume_ != 1.0f) backend_->setEffectsVolume(effectsVolume_);
}

std::string AudioEngine::resolve(const char* operation, const std::string& file) {
    std::string full = file.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(file);
    if (full.empty()) {
        // The set is keyed by name alone, so a failed preload followed by a failed play of the
        // same file logs once.
        if (reportedMissing_.insert(file).second) {
            if (file.empty())
                STAGE_LOG_WARN(kTag, "%s: empty sound file name; nothing plays", operation);
            else
                STAGE_LOG_WARN(kTag, "sound file not found: '%s'", file.c_str());
        }
        // Sits outside the once-per-name check, so the backend hears of every failed request, not
        // just the first.
        backend_->onMissingFile(operation, file);
    }
    return full;
}

// ---------------------------------------------------------------- music

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    std::string full = resolve("preloadMusic", file);
    if (!full.empty()) backend_->preloadMusic(full);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    std::string full = resolve("playMusic", file);
    if (full.empty()) {
        // The new music replaces the old even when it cannot play.
        if (backend_->isMusicPlaying()) backend_->stopMusic(false);
        return;
    }
    backend_->playMusic(full, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) { backend_->stopMusic(releaseData); }
void AudioEngine::pauseBackgroundMusic() { backend_->pauseMusic(); }
void AudioEngine::resumeBackgroundMusic() { backend_->resumeMusic(); }
bool AudioEngine::isBackgroundMusicPlaying() const { return backend_->isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clamp01(volume);
    backend_->setMusicVolume(musicVolume_);
}

// ---------------------------------------------------------------- effects

void AudioEngine::preloadEffect(const std::string& file) {
    std::string full = resolve("preloadEffect", file);
    if (!full.empty()) backend_->preloadEffect(full);
}

void AudioEngine::unloadEffect(const std::string& file) {
    // Unloading skips resolve, so an unknown name is neither logged nor reported to the backend.
    if (file.empty()) return;
    std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    if (!full.empty()) backend_->unloadEffect(full);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    std::string full = resolve("playEffect", file);
    if (full.empty()) return 0;
    unsigned id = nextId_++;
    // Unsigned overflow wraps to 0, which means "nothing plays" to callers, so the counter skips
    // it.
    if (nextId_ == 0) nextId_ = 1;
    pan = std::clamp(pan, -1.0f, 1.0f);
    gain = clamp01(gain);
    // Written as a negated comparison so that NaN, like zero and negative pitches, falls back to
    // normal speed.
    if (!(pitch > 0.0f)) pitch = 1.0f;
    // The id is used up even if the backend refuses; the next effect gets a new one.
    return backend_->playEffect(id, full, loop, pitch, pan, gain) ? id : 0;
}

void AudioEngine::stopEffect(unsigned id) {
    if (id != 0) backend_->stopEffect(id);
}
void AudioEngine::pauseEffect(unsigned id) {
    if (id != 0) backend_->pauseEffect(id);
}
void AudioEngine::resumeEffect(unsigned id) {
    if (id != 0) backend_->resumeEffect(id);
}
void AudioEngine::stopAllEffects() { backend_->stopAllEffects(); }
void AudioEngine::pauseAllEffects() { backend_->pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { backend_->resumeAllEffects(); }

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clamp01(volume);
    backend_->setEffectsVolume(effectsVolume_);
}

// The backend and volumes stay in place, so sounds can be played again afterwards.
void AudioEngine::end() {
    backend_->stopAllEffects();
    backend_->stopMusic(true);
}

}  // namespace stage
