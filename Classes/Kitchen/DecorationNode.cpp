/*
 * A topping piece the player can select, drag, turn and resize by touch. setItemID() only finds
 * the picture's path, and the first onEnter() builds the sprites and the touch listener from it,
 * so the id must be set before the node enters a scene. While unselected (status 0) the piece
 * passes its touches to the owner's callback, which does the dragging; while selected it shows its
 * ring and handles turning and resizing itself. A tap switches between the two, and a drag begun
 * inside the ring hands the piece back to the owner.
 */
#include "Kitchen/DecorationNode.h"

#include <algorithm>
#include <cmath>

#include "Entity/FoodMaterials.h"
#include "Entity/Images.h"
#include "Entity/ItemList.h"
#include "GameLayout.h"
#include "Kitchen/DecoRender.h"
#include "stage/base/Log.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/EventListener.h"
#include "stage/scene/Director.h"

using namespace stage;

namespace {

constexpr const char* kTag = "DecorationNode";
// Degrees in one radian, 180 / pi.
constexpr float kDegrees = 57.29578f;
constexpr float kMinScale = 0.5f, kMaxScale = 1.5f;

}  // namespace

DecorationNode* DecorationNode::create() {
    auto* n = new DecorationNode();
    if (n->init()) {
        n->autorelease();
        return n;
    }
    delete n;
    return nullptr;
}

void DecorationNode::setItemID(int id, int type) {
    _itemId = id;
    _type = type;
    // Emptied first, so a failed lookup leaves no picture of an earlier id behind.
    _file.clear();
    const FoodMaterials* m = ItemList::getInstance()->getFoodMaterialsByID(id);
    if (!m) {
        STAGE_LOG_WARN(kTag, "no Material row %d; the piece shows nothing", id);
        return;
    }
    // An uncut material falls back to icon 1 here, not to the 0 that the drawn pizza uses.
    const size_t index = static_cast<size_t>(DecoRender::iconIndexFor(type, m->DisposeType, 1));
    const Images* image = index < m->Icons.size() ? ItemList::getInstance()->getImagesByID(m->Icons[index]) : nullptr;
    if (!image || image->Path.empty()) {
        STAGE_LOG_WARN(kTag, "Material %d has no picture at icon %zu; the piece shows nothing", id, index);
        return;
    }
    _file = image->Path;
}

void DecorationNode::onEnter() {
    Sprite::onEnter();
    // A node enters again whenever it is put back into a running scene; a second build would add
    // another picture and another listener.
    if (!_built) build();
}

void DecorationNode::build() {
    _built = true;
    if (_file.empty()) {
        _bTouchEnabled = false;  // nothing to show, nothing to touch
        return;
    }
    _picture = Sprite::create(_file);
    if (!_picture) return;
    // The unscaled size stays the base for every later resize, so repeated resizing doesn't add up
    // rounding or earlier scales.
    _baseSize = _picture->getContentSize();
    setContentSize(_baseSize);
    _picture->setAnchorPoint(Vec2(0.5f, 0.5f));
    _picture->setPosition(Vec2(_baseSize.width * 0.5f, _baseSize.height * 0.5f));
    addChild(_picture, 0);
    _ring = Sprite::create(kRing);
    if (_ring) {
        _ring->setName(kRingName);
        _ring->setPosition(_picture->getPosition());
        _ring->setVisible(false);
        addChild(_ring, 1);
        _ringRadius = _ring->getContentSize().width * 0.5f;
    }
    auto* listener = EventListenerTouchOneByOne::create();
    // A touch accepted by onBegan() goes no further, so overlapping pieces don't react together.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, stage::Event*) { return onBegan(t); };
    listener->onTouchMoved = [this](Touch* t, stage::Event*) { onMoved(t); };
    listener->onTouchEnded = [this](Touch* t, stage::Event*) { onEnded(t); };
    // A cancelled touch ends like a lifted one, so an owner that was told of a beginning is also
    // told of the end.
    listener->onTouchCancelled = [this](Touch* t, stage::Event*) { onEnded(t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // A new piece starts out selected, with its ring showing.
    setStatus(1);
}

void DecorationNode::setStatus(int status) {
    _status = status;
    if (_ring) _ring->setVisible(status != 0);
}

// Scale and rotation live on the inner picture, not on this node. The node's own axes therefore
// stay still during a turn, and the finger's angle can be measured in them.
float DecorationNode::getScale() const { return _picture ? _picture->getScale() : 1.0f; }
float DecorationNode::getRotation() const { return _picture ? _picture->getRotation() : 0.0f; }

float DecorationNode::distanceTo(Touch* t) const {
    const Size& s = getContentSize();
    return convertToNodeSpace(t->getLocation()).distance(Vec2(s.width * 0.5f, s.height * 0.5f));
}

void DecorationNode::resizeTo(float scale) {
    _picture->setScale(scale);
    if (_ring) _ring->setScale(scale);
    // The content size grows with the picture, so the centre must be set anew: a base of 80 by 60
    // at scale 1.5 becomes 120 by 90 with its centre at (60, 45). Touch distances are measured
    // from that centre.
    setContentSize(Size(_baseSize.width * scale, _baseSize.height * scale));
    const Vec2 centre(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    _picture->setPosition(centre);
    if (_ring) _ring->setPosition(centre);
}

bool DecorationNode::onBegan(Touch* t) {
    if (!_bTouchEnabled || !_picture) return false;
    _bIsMoving = false;
    const float d = distanceTo(t);
    if (_status != 0) {
        // Inside the radius the touch may become a drag or a tap; outside it starts a turn, whose
        // starting angle, distance, scale and rotation are stored for onMoved().
        _ringGrab = d < hitRadius();
        if (!_ringGrab) {
            const Size& s = getContentSize();
            const Vec2 v = convertToNodeSpace(t->getLocation()) - Vec2(s.width * 0.5f, s.height * 0.5f);
            _startRotation = _picture->getRotation();
            _lastAngle = std::atan2(v.y, v.x) * kDegrees;
            _turned = 0;
            _startDistance = d;
            _startScale = _picture->getScale();
        }
        return true;  // a selected piece takes every touch that reaches it
    }
    // An unselected piece refuses touches beyond its radius, leaving them to whatever lies below.
    if (d >= hitRadius()) return false;
    if (_callback) {
        // Stored before the call, because the callback is given only the piece and the kind of
        // event.
        _touch = t;
        _callback(this, TOUCH_BEGAN);
    }
    return true;
}

void DecorationNode::onMoved(Touch* t) {
    // Small trembling still counts as a tap. Once the limit is passed the touch remains a move
    // until it ends, even if the finger returns.
    if (!_bIsMoving && t->getLocation().distance(t->getStartLocation()) > 5.0f * GAME_SCALE_X) _bIsMoving = true;
    if (_status != 0 && _ringGrab) {
        if (!_bIsMoving) return;
        // A drag from inside the ring: the owner drags the piece from here on.
        _touch = t;
        // Deselecting sends the following moves and the end down the unselected path. The owner
        // heard nothing when this touch began, so it gets its TOUCH_BEGAN now, ahead of any
        // TOUCH_MOVED.
        setStatus(0);
        _ringGrab = false;
        if (_callback) _callback(this, TOUCH_BEGAN);
        return;
    }
    if (_status != 0) {
        if (!_bIsMoving) return;
        const Size& s = getContentSize();
        const Vec2 v = convertToNodeSpace(t->getLocation()) - Vec2(s.width * 0.5f, s.height * 0.5f);
        const float d = v.length();
        // The piece turns by as much as the finger turned around it since the
        // turn began (summed move by move, so crossing the left never jumps).
        const float angle = std::atan2(v.y, v.x) * kDegrees;
        float step = angle - _lastAngle;
        // The angle jumps from 180 to -180 on the left side. From 170 to -170 the plain difference
        // is -340; adding 360 gives the true step of 20.
        if (step > 180) step -= 360;
        if (step < -180) step += 360;
        _turned += step;
        _lastAngle = angle;
        // Subtracted because atan2 counts anticlockwise while a node's rotation counts clockwise:
        // a finger going 20 degrees anticlockwise takes a piece from 0 to -20.
        const float rotation = _startRotation - _turned;
        _picture->setRotation(rotation);
        if (_ring) _ring->setRotation(rotation);
        // Scale follows the finger's distance relative to where it began: from 100 to 130 at scale
        // 1 gives 1.3, and 200 would give 2 but is held at 1.5. The test keeps a zero starting
        // distance out of the division.
        if (_startDistance > 0) resizeTo(std::clamp(_startScale * d / _startDistance, kMinScale, kMaxScale));
        return;
    }
    if (_callback) {
        _touch = t;
        // The owner hears of no movement until the touch has become a real drag.
        if (_bIsMoving) _callback(this, TOUCH_MOVED);
    }
}

void DecorationNode::onEnded(Touch* t) {
    if (!_bIsMoving && t->getLocation().distance(t->getStartLocation()) > 5.0f) _bIsMoving = true;
    if (_status != 0) {
        // The owner gets no TOUCH_ENDED on this path, matching the TOUCH_BEGAN it never got.
        if (!_bIsMoving) setStatus(0);  // a tap deselects; after a turn it stays selected
        return;
    }
    if (_callback) {
        _touch = t;
        // Sent after taps as well as drags, since TOUCH_BEGAN went out before the two could be
        // told apart.
        _callback(this, TOUCH_ENDED);
    }
    if (!_bIsMoving) setStatus(1);  // a tap selects
}
