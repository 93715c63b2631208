/*
 * Moves a piece under the finger and back by combining three services: the touch positions the
 * widget keeps, the home point in its text slot, and the form's delayed actions. It holds only
 * settings, no state of a drag, so one object can serve several pieces.
 */
#include "GUI/DragDrop.h"

#include <utility>

#include "GUI/Form.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "Utils/MavUtils.h"
#include "stage/base/Ref.h"
#include "stage/ui/Widget.h"

using namespace stage;
using stage::ui::Widget;

DragDrop::DragDrop(const std::string& shadowChild, RES_SOUND_ID pickSound, float glideTime)
    : _pickSound(pickSound), _glideTime(glideTime) {
    // The name is captured by value, since the lookup outlives the constructor's argument.
    if (!shadowChild.empty()) _shadow = [shadowChild](Widget* piece) { return piece->getChildByName(shadowChild); };
}

DragDrop::DragDrop(ShadowLookup shadow, RES_SOUND_ID pickSound, float glideTime)
    : _shadow(std::move(shadow)), _pickSound(pickSound), _glideTime(glideTime) {}

void DragDrop::showShadow(Widget* piece, bool visible) const {
    if (!piece || !_shadow) return;
    if (Node* shadow = _shadow(piece)) shadow->setVisible(visible);
}

void DragDrop::pickUp(Widget* piece) const {
    if (!piece) return;
    piece->stopAllActions();  // picked up again while gliding home
    showShadow(piece, false);
    // Touch points are in world space while a position is in the parent's space; a piece without a
    // parent is not moved.
    if (Node* parent = piece->getParent())
        piece->setPosition(parent->convertToNodeSpace(piece->getTouchBeganPosition()));
    if (_pickSound > 0) SoundManage::getInstance()->playSound(_pickSound);
}

void DragDrop::follow(Widget* piece) const {
    if (!piece) return;
    if (Node* parent = piece->getParent())
        piece->setPosition(parent->convertToNodeSpace(piece->getTouchMovePosition()));
}

// Needs an earlier setHome; a piece without a home point stays where it was dropped.
void DragDrop::glideHome(Form* form, Widget* piece) const {
    if (form && piece) form->restoreWidgetPosition(piece, _glideTime);
}

void DragDrop::settle(Form* form, Widget* piece, float delay, std::function<void()> then) const {
    if (!piece) return;
    // Without a form or a delay everything happens before this call returns.
    if (!form || delay <= 0) {
        showShadow(piece, true);
        if (then) then();
        return;
    }
    // A copy of the lookup: the continuation does not depend on this object.
    RefPtr<Widget> held(piece);
    // The wait runs on the form, not on the piece, so picking the piece up again, which stops its
    // actions, does not cancel the continuation.
    form->delayExecute(form, delay, [shadow = _shadow, held, then = std::move(then)] {
        if (Node* sd = shadow ? shadow(held.get()) : nullptr) sd->setVisible(true);
        if (then) then();
    });
}

// Both sides are compared in world space, because piece and target may have different parents.
bool DragDrop::hits(Node* piece, Node* target, Hit rule) {
    if (!piece || !target) return false;
    GTools* tools = GTools::getInstance();
    switch (rule) {
        case Hit::PIECE_HOLDS_TARGET_POINT: return tools->toWorldRect(piece).containsPoint(tools->toWorldPoint(target));
        case Hit::TARGET_HOLDS_PIECE_POINT: return tools->toWorldRect(target).containsPoint(tools->toWorldPoint(piece));
        case Hit::BOXES_OVERLAP: return tools->toWorldRect(piece).intersectsRect(tools->toWorldRect(target));
    }
    return false;
}

// Overwrites whatever the text slot held; Form::restoreWidgetPosition reads it back.
void DragDrop::setHome(Node* piece) {
    if (piece) piece->setUserString(mav::MavUtils::pointToString(piece->getPosition()));
}
