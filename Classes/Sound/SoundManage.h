#pragma once
// Music and effects by sound id (a row of "config/Sound.json"), and the
// player's sound switch (saved as SAVE_ID_BOOL_IS_SOUND_ON, default on).
//
// Nothing plays while the switch is off. One effect can be remembered so a
// looping effect (the oven's hum) comes back when the switch is turned on
// again on the same screen; stopSound() forgets it.
#include <map>

#include "Entity/Sound.h"
#include "Utils/Singleton.h"
#include "stage/base/Ref.h"

// Sound ids the code plays by name; the table holds many more.
enum : RES_SOUND_ID {
    RES_SOUND_ID_MUSIC_HOME = 1,
    RES_SOUND_ID_MUSIC_HALL = 2,
    RES_SOUND_ID_MUSIC_KITCHEN = 3,
    RES_SOUND_ID_BUTTON = 50,
    RES_SOUND_ID_POPUP_OPEN = 51,
    RES_SOUND_ID_POPUP_CLOSE = 52,
    RES_SOUND_ID_NEXT = 56,
    RES_SOUND_ID_DOOR_BELL = 77,
    RES_SOUND_ID_OVEN = 304,
    RES_SOUND_ID_MUSIC_EXPRESS = 550,
};

class SoundManage : public mav::Singleton<SoundManage, stage::Ref> {
public:
    bool isSoundOn() const { return _bSoundOn; }

    // Looping background music, when the switch is on and the id has a file.
    void playMusic(RES_SOUND_ID id);
    // An effect at pitch 1, pan 0, gain 1 when the switch is on and the id has
    // a file. remember: keep it as the remembered effect; remember + loop also
    // maps the id to its handle (an id already mapped keeps its first handle).
    // With the switch off nothing plays; remember still notes the id and loop.
    void playSound(RES_SOUND_ID id, bool remember = false, bool loop = false);
    // Stops the remembered effect and forgets it (whatever the switch), then
    // stops every effect.
    void stopSound();
    // Stops the looping effect remembered for the id, then every effect.
    void stopSound(RES_SOUND_ID id);
    // Stops every remembered looping effect and every effect.
    void stopAllSound();
    void stopMusic();

    // Turning off stops the music and every effect; turning on starts music 2
    // when the default scene is 1 (the hall), else music 1, and restarts the
    // remembered looping effect. Saved. Setting the current value does nothing.
    void setSoundOn(bool on);
    // 0 home, 1 hall, 2 elsewhere: chooses the music that turning sound on starts.
    void setDefaultScene(int scene) { _defaultScene = scene; }
    int getDefaultScene() const { return _defaultScene; }

    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const;
    void setEffectsVolume(float volume);
    float getEffectsVolume() const;

    // ---- read by tests
    unsigned getRememberedHandle() const { return _effectHandle; }
    RES_SOUND_ID getRememberedId() const { return _effectId; }
    bool isRememberedLoop() const { return _bEffectLoop; }
    const std::map<RES_SOUND_ID, unsigned>& getLoopEffects() const { return _loopEffects; }

private:
    friend class mav::Singleton<SoundManage, stage::Ref>;
    SoundManage();

    bool _bSoundOn = true;
    unsigned _effectHandle = 0;
    bool _bEffectLoop = false;
    RES_SOUND_ID _effectId = 0;
    std::map<RES_SOUND_ID, unsigned> _loopEffects;
    int _defaultScene = 0;
};
