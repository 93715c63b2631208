/*
 * Creates a box and plays its movements: the state picks the index for opening and for the intro,
 * and playLater starts it at once or after a delay.
 */
#include "MiniGame/Box.h"

#include "stage/actions/Actions.h"

using namespace stage;

Box* Box::create(const std::string& name, int state) {
    auto* box = new Box();
    if (!box->init(name)) {
        box->release();
        return nullptr;
    }
    box->setState(state);
    box->autorelease();
    return box;
}

void Box::setState(int state) {
    _state = state;
    setName(state == BOXSTATE_CAT ? "Box_Cat" : "Box_Empty");
}

// The movement is fixed at the call, so a setState during the delay does not change it.
void Box::playLater(int movement, float delay) {
    if (delay <= 0) {
        getAnimation()->stop();
        getAnimation()->playWithIndex(movement);
        return;
    }
    runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this, movement] {
                                   getAnimation()->stop();
                                   getAnimation()->playWithIndex(movement);
                               })));
}

void Box::playOpenAnimation(float delay) { playLater(_state == BOXSTATE_CAT ? MOVE_OPEN_CAT : MOVE_OPEN_EMPTY, delay); }

void Box::playInitAnimation() { playLater(_state == BOXSTATE_CAT ? MOVE_INIT_CAT : MOVE_INIT_EMPTY, 0); }

void Box::playOpenWrongAnimation(float delay) { playLater(MOVE_OPEN_WRONG, delay); }

// A box at (200, 150) sized 80 by 60 gives (160, 120, 80, 60); scale is left out.
Rect Box::collisionRect() const {
    const Size& size = getContentSize();
    const Vec2& p = getPosition();
    return Rect(p.x - size.width / 2, p.y - size.height / 2, size.width, size.height);
}
