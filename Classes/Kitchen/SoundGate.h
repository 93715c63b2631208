#pragma once
// The rubbing, brushing and stirring sounds of the making steps repeat at
// most once per gate time: the gate closes when its sound plays and a
// one-shot timer on its owner (the form) opens it again, so removing the
// form cancels the timer with it.
#include <string>

#include "Entity/Sound.h"

namespace stage {
class Node;
}

class SoundGate {
public:
    // key names the owner's timer; two gates of one owner need two keys.
    SoundGate(std::string key, float seconds) : _key(std::move(key)), _seconds(seconds) {}

    // Plays the effect once and closes the gate when it is open; false when
    // it was closed (nothing plays).
    bool play(stage::Node* owner, RES_SOUND_ID id);
    // Opens the gate now and drops the pending timer.
    void open(stage::Node* owner);
    // The timer's own work: the gate opens.
    void reopen() { _closed = false; }
    bool isClosed() const { return _closed; }
    float seconds() const { return _seconds; }
    const std::string& key() const { return _key; }

private:
    std::string _key;
    float _seconds;
    bool _closed = false;
};
