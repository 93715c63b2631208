/*
 * Turns a drag of the tool into strokes on the eraser mask, with the tip's opacity as the paint
 * supply. bind must supply the nodes before touches arrive, and without a tool onTouch does
 * nothing. Each move first places erasers along the path, then lets brushTarget stamp them if
 * there is paint, then lets dipSource refill. The release ends in one coverage test that picks
 * onPass or onFail.
 */
#include "Kitchen/MaskBrush.h"

#include <algorithm>

#include "GUI/Form.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"

using namespace stage;
using stage::ui::Widget;

void MaskBrush::bind(Form* owner, Widget* tool, Node* head, Node* tip, Node* source, Node* target) {
    _owner = owner;
    _tool = tool;
    _head = head;
    _tip = tip;
    _source = source;
    _target = target;
}

int MaskBrush::paint() const { return _tip ? _tip->getOpacity() : 0; }

void MaskBrush::setPaint(int value) {
    // Clamping comes before the narrowing to a byte: paint 1 less a loss of 2 gives 0, where a
    // plain cast of -1 would wrap to 255.
    if (_tip) _tip->setOpacity(static_cast<uint8_t>(std::clamp(value, 0, 255)));
}

Vec2 MaskBrush::erasePoint(const Vec2& p) const {
    const float down = _tool ? _tool->getContentSize().height * 0.5f : 0.0f;
    return _mask.toMaskSpace(p) - Vec2(0, down);
}

bool MaskBrush::brushTarget() {
    if (!_head || !_target) return false;
    GTools* tools = GTools::getInstance();
    // Any overlap of the two rectangles counts as rubbing, while dipSource needs the head's point
    // inside the source.
    if (!tools->toWorldRect(_head).intersectsRect(tools->toWorldRect(_target))) return false;
    _gate.play(_owner, _rule.targetSound);
    if (paint() != 0) {
        _mask.stamp();
        setPaint(paint() - _rule.loss);
    }
    return true;
}

bool MaskBrush::dipSource() {
    if (!_head || !_source) return false;
    GTools* tools = GTools::getInstance();
    if (!tools->toWorldRect(_source).containsPoint(tools->toWorldPoint(_head))) return false;
    _gate.play(_owner, _rule.sourceSound);
    if (_tip) _tip->setVisible(true);
    setPaint(paint() + _rule.gain);
    return true;
}

void MaskBrush::onTouch(Widget::TouchEventType type) {
    if (!_tool) return;
    switch (type) {
        case Widget::TouchEventType::BEGAN:
            _drag.pickUp(_tool);
            if (onBegan) onBegan();
            _mask.resetTrail();
            break;
        case Widget::TouchEventType::MOVED: {
            _mask.beginMove();
            _drag.follow(_tool);
            _mask.placeAlong(erasePoint(_tool->getTouchMovePosition()));
            // The target is tested before the source, so a dry brush over both gains paint in this
            // move and erases only from the next one.
            brushTarget();
            dipSource();
            break;
        }
        case Widget::TouchEventType::ENDED: {
            if (_rule.stopSoundsAtRelease) {
                SoundManage::getInstance()->stopSound();
                _gate.open(_owner);
            }
            // The tool is sent home first: a pass may switch its touch off.
            _drag.glideHome(_owner, _tool);
            if (checkFinish()) {
                if (onPass) onPass();
            } else if (onFail) {
                onFail();
            }
            break;
        }
        case Widget::TouchEventType::CANCELED: break;
    }
}
