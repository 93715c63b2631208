/*
 * Turns audio requests into AudioCall records appended to one ordered log, without opening a file
 * or making a sound. Besides the log, playing and stopping update a little state: music keeps its
 * last path and a playing flag, effects a set of started ids. The helpers fill the fields an
 * operation uses and leave the others at their defaults. Tests reach the log through
 * nullAudioBackend when this backend is the installed one.
 */
#include "stage/audio/NullAudioBackend.h"

namespace stage {

namespace {
AudioCall call(const char* op, const std::string& file = {}, unsigned id = 0) {
    AudioCall c;
    c.op = op;
    c.file = file;
    c.id = id;
    return c;
}

AudioCall volumeCall(const char* op, float volume) {
    AudioCall c = call(op);
    c.volume = volume;
    return c;
}
}  // namespace

void NullAudioBackend::preloadMusic(const std::string& path) { calls_.push_back(call("preloadMusic", path)); }

void NullAudioBackend::playMusic(const std::string& path, bool loop) {
    AudioCall c = call("playMusic", path);
    c.loop = loop;
    calls_.push_back(c);
    // The path outlives stopMusic, so currentMusic names the last track started, even after it
    // stopped.
    music_ = path;
    musicPlaying_ = true;
}

void NullAudioBackend::stopMusic(bool releaseData) {
    AudioCall c = call("stopMusic");
    c.releaseData = releaseData;
    calls_.push_back(c);
    musicPlaying_ = false;
}

// Pause and resume are only logged; musicPlaying_ stays true through a pause.
void NullAudioBackend::pauseMusic() { calls_.push_back(call("pauseMusic")); }
void NullAudioBackend::resumeMusic() { calls_.push_back(call("resumeMusic")); }

void NullAudioBackend::setMusicVolume(float volume) { calls_.push_back(volumeCall("musicVolume", volume)); }

void NullAudioBackend::preloadEffect(const std::string& path) { calls_.push_back(call("preloadEffect", path)); }
void NullAudioBackend::unloadEffect(const std::string& path) { calls_.push_back(call("unloadEffect", path)); }

bool NullAudioBackend::playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain) {
    AudioCall c = call("playEffect", path, id);
    c.loop = loop;
    c.pitch = pitch;
    c.pan = pan;
    c.gain = gain;
    calls_.push_back(c);
    // Playing an id again logs a second call but leaves one entry in the set.
    active_.insert(id);
    return true;
}

void NullAudioBackend::stopEffect(unsigned id) {
    calls_.push_back(call("stopEffect", {}, id));
    active_.erase(id);
}

void NullAudioBackend::pauseEffect(unsigned id) { calls_.push_back(call("pauseEffect", {}, id)); }
void NullAudioBackend::resumeEffect(unsigned id) { calls_.push_back(call("resumeEffect", {}, id)); }

void NullAudioBackend::stopAllEffects() {
    calls_.push_back(call("stopAllEffects"));
    active_.clear();
}

void NullAudioBackend::pauseAllEffects() { calls_.push_back(call("pauseAllEffects")); }
void NullAudioBackend::resumeAllEffects() { calls_.push_back(call("resumeAllEffects")); }

void NullAudioBackend::setEffectsVolume(float volume) { calls_.push_back(volumeCall("effectsVolume", volume)); }

// Only logs the request: music_ and active_ stay as they were, so a missing track does not count
// as playing.
void NullAudioBackend::onMissingFile(const char* operation, const std::string& name) {
    AudioCall c = call(operation, name);
    c.missing = true;
    calls_.push_back(c);
}

std::vector<AudioCall> NullAudioBackend::callsOf(const std::string& op) const {
    std::vector<AudioCall> out;
    for (const auto& c : calls_)
        if (c.op == op) out.push_back(c);
    return out;
}

NullAudioBackend* nullAudioBackend() {
    // The cast yields null for another backend type and for a null backend pointer.
    return dynamic_cast<NullAudioBackend*>(AudioEngine::getInstance()->getBackend());
}

}  // namespace stage
