/*
 * Keeps the list of laid pieces in step with the nodes on the picture's display sprite. place()
 * adds a node and its entry together, and onTouch() then moves the node or takes its entry out. A
 * thrown piece leaves the list at once, while its node stays on the picture until the fall has
 * played. appendTo() and lock() walk whatever entries remain, so the list, not the sprite's
 * children, decides what counts as laid.
 */
#include "Kitchen/PlacedToppings.h"

#include <algorithm>

#include "Entity/Player.h"
#include "Kitchen/DecoRender.h"
#include "Utils/GTools.h"
#include "Utils/MavUtils.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/input/Event.h"
#include "stage/scene/Sprite.h"

using namespace stage;

DecorationNode* PlacedToppings::place(DecoRender* picture, int type, int id, const Vec2& at,
                                      DecorationNode::Callback onTouch) {
    if (!picture || !picture->getSprite()) {
        STAGE_LOG_WARN("pieces", "no pizza picture to lay material %d on", id);
        return nullptr;
    }
    DecorationNode* node = DecorationNode::create();
    node->setName(DecorationNode::kName);
    node->setItemID(id, type);
    node->setPosition(at);
    node->setUserString(mav::MavUtils::pointToString(at));
    node->addTouchEventListener(std::move(onTouch));
    picture->getSprite()->addChild(node, kPieceZOrder);
    _pieces.push_back({type, id, node});
    return node;
}

void PlacedToppings::onTouch(DecorationNode* node, int event, Node* desk) {
    Node* parent = node ? node->getParent() : nullptr;
    Touch* touch = node ? node->getTouch() : nullptr;
    if (!parent || !touch) return;
    // The release moves the piece too, so the desk test below judges the point where the finger
    // left.
    node->setPosition(parent->convertToNodeSpace(touch->getLocation()));
    if (event != DecorationNode::TOUCH_ENDED) return;
    GTools* tools = GTools::getInstance();
    if (desk && tools->toWorldRect(desk).containsPoint(tools->toWorldPoint(node))) {
        node->setUserString(mav::MavUtils::pointToString(node->getPosition()));
        return;
    }
    // Off the desk: thrown away for good.
    auto it = std::find_if(_pieces.begin(), _pieces.end(), [node](const DecorationData& d) { return d.node == node; });
    // The entry goes before the animation starts, so appendTo() cannot record a piece that is
    // still falling.
    if (it != _pieces.end()) _pieces.erase(it);
    node->_bTouchEnabled = false;
    const Vec2 world = tools->toWorldPoint(node);
    // The drop is taken in world units and converted back, so a piece at world y 500 falls to 300
    // however the picture is scaled or turned.
    const Vec2 below = parent->convertToNodeSpace(world - Vec2(0, kThrowDrop));
    node->runAction(Sequence::create(
        Spawn::create(JumpTo::create(kThrowTime, below, kThrowJump, 1), ScaleTo::create(kThrowTime, 0)),
        RemoveSelf::create()));
}

void PlacedToppings::appendTo(DecoRender* picture) const {
    Node* sprite = picture ? picture->getSprite() : nullptr;
    GTools* tools = GTools::getInstance();
    for (const DecorationData& d : _pieces) {
        if (!d.node) continue;
        // Going through world space allows a target picture other than the one the pieces lie on.
        // Without a sprite the local position is used as it stands.
        const Vec2 at = sprite ? sprite->convertToNodeSpace(tools->toWorldPoint(d.node)) : d.node->getPosition();
        ItemData* data = Player::getInstance()->addItemData(d.type, d.id, at);
        data->_scale = d.node->getScale();
        data->_rotation = d.node->getRotation();
    }
}

void PlacedToppings::lock() {
    for (const DecorationData& d : _pieces) {
        if (!d.node) continue;
        d.node->setStatus(0);
        d.node->_bTouchEnabled = false;
    }
}
