#pragma once
// One box of find the cat: an armature node that knows whether the cat is
// inside, the slot it belongs to and whether it was picked.
#include <string>

#include "stage/anim/Armature.h"

enum BOXSTATE : int { BOXSTATE_CAT = 0, BOXSTATE_EMPTY = 1 };

class Box : public stage::Armature {
public:
    // Movements of the box armature, by index.
    enum Movement : int {
        MOVE_INIT_CAT = 0,  // the cat peeks out, so the player sees where it is
        MOVE_INIT_EMPTY = 1,
        MOVE_OPEN_CAT = 4,
        MOVE_OPEN_EMPTY = 5,
        MOVE_OPEN_WRONG = 6,  // opened by a wrong pick
    };

    // Null when the armature is not registered.
    static Box* create(const std::string& name, int state);

    virtual int getState() const { return _state; }
    // Also names the node "Box_Cat" or "Box_Empty" (dumps and driver scripts).
    virtual void setState(int state);
    virtual int getTarget() const { return _target; }
    virtual void setTarget(int target) { _target = target; }
    virtual bool getSelected() const { return _selected; }
    virtual void setSelected(bool selected) { _selected = selected; }

    // Open showing the cat (4) or empty (5), at once or after delay seconds.
    void playOpenAnimation(float delay);
    void playInitAnimation();
    void playOpenWrongAnimation(float delay);
    // Centred on the position, the content size (in the parent's space).
    stage::Rect collisionRect() const;

private:
    void playLater(int movement, float delay);

    int _state = BOXSTATE_EMPTY;
    int _target = 0;
    bool _selected = false;
};
