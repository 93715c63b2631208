#include "Sound/SoundManage.h"

#include <string>

#include "Data/SaveManage.h"
#include "Entity/SoundList.h"
#include "stage/audio/AudioEngine.h"

using stage::AudioEngine;

namespace {

AudioEngine* audio() { return AudioEngine::getInstance(); }

// The file of a row, or empty when the id has no row or the row no file.
std::string fileOf(RES_SOUND_ID id) {
    Sound* s = SoundList::getInstance()->getSoundByID(id);
    return s ? s->soundFile() : std::string();
}

}  // namespace

SoundManage::SoundManage() {
    _bSoundOn = SaveManage::getInstance()->getBoolSave(SAVE_ID_BOOL_IS_SOUND_ON, true);
    SoundList::getInstance();
}

void SoundManage::playMusic(RES_SOUND_ID id) {
    if (!_bSoundOn) return;
    const std::string file = fileOf(id);
    if (file.empty()) return;
    audio()->playBackgroundMusic(file, true);
}

void SoundManage::playSound(RES_SOUND_ID id, bool remember, bool loop) {
    if (!_bSoundOn) {
        if (remember) {
            _bEffectLoop = loop;
            _effectId = id;
        }
        return;
    }
    if (!SoundList::getInstance()->getSoundByID(id)) return;
    const std::string file = fileOf(id);
    const unsigned handle = file.empty() ? 0 : audio()->playEffect(file, loop, 1.0f, 0.0f, 1.0f);
    if (!remember) return;
    _effectHandle = handle;
    _bEffectLoop = loop;
    _effectId = id;
    if (loop && handle != 0) _loopEffects.emplace(id, handle);
}

void SoundManage::stopSound() {
    // Forgotten whatever the switch: a loop of an earlier screen must not
    // come back when sound is turned on later.
    if (_bSoundOn && _effectHandle != 0) audio()->stopEffect(_effectHandle);
    _effectHandle = 0;
    _bEffectLoop = false;
    audio()->stopAllEffects();
}

void SoundManage::stopSound(RES_SOUND_ID id) {
    auto it = _loopEffects.find(id);
    if (it != _loopEffects.end()) {
        if (_bSoundOn) audio()->stopEffect(it->second);
        _loopEffects.erase(it);
    }
    if (_effectId == id) {
        _effectHandle = 0;
        _bEffectLoop = false;
    }
    audio()->stopAllEffects();
}

void SoundManage::stopAllSound() {
    for (const auto& [id, handle] : _loopEffects) audio()->stopEffect(handle);
    _loopEffects.clear();
    _effectHandle = 0;
    _bEffectLoop = false;
    audio()->stopAllEffects();
}

void SoundManage::stopMusic() { audio()->stopBackgroundMusic(); }

void SoundManage::setSoundOn(bool on) {
    // Only a change acts: the same value twice must not toggle the music.
    if (on == _bSoundOn) return;
    _bSoundOn = on;
    if (!on) {
        if (audio()->isBackgroundMusicPlaying()) audio()->stopBackgroundMusic();
        // The remembered handle stays, so the loop comes back with the switch;
        // every other effect (other loops included) stops too.
        if (_effectHandle != 0) audio()->stopEffect(_effectHandle);
        audio()->stopAllEffects();
    } else {
        const std::string music = fileOf(_defaultScene == 1 ? RES_SOUND_ID_MUSIC_HALL : RES_SOUND_ID_MUSIC_HOME);
        if (!music.empty()) audio()->playBackgroundMusic(music, true);
        if (_effectHandle != 0 && _bEffectLoop) playSound(_effectId, true, true);
    }
    SaveManage::getInstance()->setBoolSave(SAVE_ID_BOOL_IS_SOUND_ON, on);
}

void SoundManage::setBackgroundMusicVolume(float volume) { audio()->setBackgroundMusicVolume(volume); }
float SoundManage::getBackgroundMusicVolume() const { return audio()->getBackgroundMusicVolume(); }
void SoundManage::setEffectsVolume(float volume) { audio()->setEffectsVolume(volume); }
float SoundManage::getEffectsVolume() const { return audio()->getEffectsVolume(); }
