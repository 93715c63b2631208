/*
 * A sprite whose picture tiles instead of stretching, sized either directly or as a strip laid
 * between two points. The size of one tile is kept in _baseRect, and setLength derives the strip's
 * size from it, so repeated changes do not add up.
 */
#include "Hall/RepeatSprite.h"

#include <cmath>

#include "stage/base/Log.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"

using namespace stage;

RepeatSprite* RepeatSprite::create(const std::string& file, RepeatDirection direction) {
    auto* sprite = new RepeatSprite();
    // On failure release() drops the only reference and frees the sprite.
    if (!sprite->initWithFile(file, direction)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool RepeatSprite::initWithFile(const std::string& file, RepeatDirection direction) {
    if (!Sprite::initWithFile(file) || !hasPicture()) return false;
    _direction = direction;
    applyRepeat();
    _baseRect = getTextureRect();
    return true;
}

void RepeatSprite::applyRepeat() {
    setTextureRepeat(true);
    setTextureFilter(TextureFilter::NEAREST);
}

void RepeatSprite::setSize(const Size& size) {
    if (_direction != REPEAT_DIRECTION_BOTH) return;
    setContentSize(size);
}

bool RepeatSprite::setRepeatTexture(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    setTexture(texture);
    // Repeat and filter are applied again because the new texture does not bring the old one's
    // settings along.
    applyRepeat();
    // One tile of the new picture; its own size, so a picture of another
    // size than the first one tiles whole.
    _baseRect = Rect(0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
    setTextureRect(_baseRect);
    return true;
}

// Just one side changes: a 64 x 16 tile with direction WIDTH and length 160 becomes 160 x 16.
void RepeatSprite::setLength(float length) {
    Size size = _baseRect.size;
    if (_direction == REPEAT_DIRECTION_WIDTH)
        size.width = length;
    else
        size.height = length;
    setContentSize(size);
}

void RepeatSprite::setBeginPos(const Vec2& begin) {
    _beginPos = begin;
    placeBetweenPoints();
}

void RepeatSprite::setEndPos(const Vec2& end) {
    _endPos = end;
    placeBetweenPoints();
}

// Runs after either end moves, using the other end's last value. From (0, 0) to (30, 40) the
// length is 50 and the rotation about -53.13 degrees; the sign is flipped because node rotation
// counts clockwise while atan2 counts counter-clockwise.
void RepeatSprite::placeBetweenPoints() {
    setLength(_beginPos.distance(_endPos));
    setPosition(_beginPos);
    setRotation(-std::atan2(_endPos.y - _beginPos.y, _endPos.x - _beginPos.x) * 57.29578f);
}
