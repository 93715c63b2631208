/*
 * Builds an autoreleased fish from a sprite frame already in the cache; a missing frame or a
 * failed init gives null.
 */
#include "MiniGame/Fish.h"

#include "stage/render/SpriteFrameCache.h"

using namespace stage;

Fish* Fish::create(const std::string& frame, int id) {
    SpriteFrame* picture = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    if (!picture) return nullptr;
    auto* fish = new Fish();
    if (!fish->initWithSpriteFrame(picture)) {
        fish->release();
        return nullptr;
    }
    fish->setFishID(id);
    fish->autorelease();
    return fish;
}
