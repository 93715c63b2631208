/*
 * Limits a repeating sound with one flag, set by play() and cleared by the owner's timer or by
 * open().
 */
#include "Kitchen/SoundGate.h"

#include "Sound/SoundManage.h"
#include "stage/scene/Node.h"

bool SoundGate::play(stage::Node* owner, RES_SOUND_ID id) {
    if (_closed) return false;
    _closed = true;
    SoundManage::getInstance()->playSound(id);
    // Without an owner no timer is armed, and the gate stays closed until open() or reopen() is
    // called.
    if (owner) owner->scheduleOnce([this](float) { reopen(); }, _seconds, _key);
    return true;
}

void SoundGate::open(stage::Node* owner) {
    _closed = false;
    if (owner) owner->unschedule(_key);
}
