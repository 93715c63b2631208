/*
 * Gives each mouse its kind's row in a fixed table, which picks the movements to play for running
 * and for being hit. An unknown kind falls back to the slow row, so lookups stay within the table.
 */
#include "MiniGame/Mouse.h"

#include "stage/base/Log.h"

using namespace stage;

namespace {
const MouseKindData kMouseKinds[MOUSE_KINDS] = {
    {6, 7, 1, 2, "ani_suzi_2s.png"},
    {2, 3, 2, 5, "ani_suzi_5s.png"},
    {4, 5, 3, 10, "ani_suzi_10s.png"},
};
}  // namespace

Mouse* Mouse::create(const std::string& name, int kind) {
    auto* mouse = new Mouse();
    if (!mouse->init(name)) {
        mouse->release();
        return nullptr;
    }
    mouse->setMouse(kind);
    mouse->autorelease();
    return mouse;
}

const MouseKindData& Mouse::kindData(int kind) {
    if (kind < 0 || kind >= MOUSE_KINDS) {
        STAGE_LOG_ERROR("minigame", "hit the mouse: no mouse kind %d; the slow one used", kind);
        kind = MOUSE_SLOW;
    }
    return kMouseKinds[kind];
}

// Clears the movement callback after starting, so a caller that wants movement events must set its
// callback after this call, not before.
void Mouse::playMovement(int index) {
    getAnimation()->stop();
    getAnimation()->playWithIndex(index);
    getAnimation()->setMovementEventCallFunc(nullptr);
}

void Mouse::playRunAnimation() { playMovement(kindData(_mouse).runMovement); }

void Mouse::playDieAnimation() { playMovement(kindData(_mouse).hitMovement); }

// At (300, 200) the box spans x 220 to 380 and y 150 to 250.
Rect Mouse::collisionRect() const {
    const Vec2& p = getPosition();
    return Rect(p.x - 80, p.y - 50, 160, 100);
}
