#pragma once
// One mouse of hit the mouse: an armature node with its kind and whether it
// was hit.
#include <string>

#include "stage/anim/Armature.h"

enum MOUSE : int { MOUSE_SLOW = 0, MOUSE_LANE_CHANGER = 1, MOUSE_FAST = 2, MOUSE_KINDS = 3 };
enum MOUSESTATE : int { MOUSESTATE_RUNNING = 0, MOUSESTATE_HIT = 1 };

struct MouseKindData {
    int runMovement;
    int hitMovement;
    int coins;          // for a hit
    int escapeSeconds;  // lost when it reaches the house
    const char* escapeFrame;
};

class Mouse : public stage::Armature {
public:
    // Null when the armature is not registered.
    static Mouse* create(const std::string& name, int kind);
    // The kind's row; an unknown kind (logged) reads as the slow one.
    static const MouseKindData& kindData(int kind);

    virtual int getMouse() const { return _mouse; }
    virtual void setMouse(int kind) { _mouse = kind; }
    virtual int getState() const { return _state; }
    virtual void setState(int state) { _state = state; }

    void playRunAnimation();
    void playDieAnimation();
    // (x - 80, y - 50, 160, 100) around the position.
    stage::Rect collisionRect() const;

private:
    void playMovement(int index);

    int _mouse = MOUSE_SLOW;
    int _state = MOUSESTATE_RUNNING;
};
