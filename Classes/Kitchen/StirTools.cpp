/*
 * Sets up the whisk and the mixer on their layout panels and turns touch events into stirring.
 * onTouch moves the held tool and hands each counted move to checkCollision, which tests the head
 * against the bowl and starts a stroke; stirStep then runs the step's own fade or lets the
 * timeline play. _stirring and _stroke link these methods: a stroke that ends clears the first and
 * raises the second, which stops pending repeats. build has to come before any dragging, since it
 * fills the panels, heads and bowl.
 */
#include "Kitchen/StirTools.h"

#include <algorithm>
#include <string>

#include "Entity/BoundingBox.h"
#include "Entity/ItemList.h"
#include "Entity/Permission.h"
#include "GUI/Form.h"
#include "GUI/UnlockItemForm.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "Utils/MavUtils.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"

using namespace stage;
using stage::ui::ActionTimeline;
using stage::ui::Widget;

namespace {
constexpr const char* kTag = "stirtools";
constexpr float kDotMargin = 20.0f;
}  // namespace

const char* StirTools::toolLayout(int tag) { return tag == kWhisk ? "ui/Node_Item06.csb" : "ui/Node_Item07.csb"; }

BoundingBox* StirTools::record(int tag) const { return ItemList::getInstance()->getBoundingBoxById(recordId(tag)); }

// A tool without a record counts as free, because the null box makes the test false at once; a
// tool is locked only when IsLock is set and the permission for its Key is missing.
bool StirTools::isLocked(int tag) const {
    BoundingBox* box = record(tag);
    return box && box->IsLock != 0 && !Permission::getInstance()->getItemPermission(box->Key);
}

void StirTools::setTimeline(ActionTimeline* timeline, Node* effect) {
    _timeline = timeline;
    _effect = effect;
}

void StirTools::build(Form* owner, Node* root) {
    _owner = owner;
    _root = root;
    _bowl = ui::Helper::seekNodeByName(root, _rule.bowlArea);
    if (!_bowl) STAGE_LOG_ERROR(kTag, "no stirring area \"%s\"; the tools never reach the bowl", _rule.bowlArea);
    Node* mixerDot = ui::Helper::seekNodeByName(root, "Img_Dot1");
    const float winW = owner ? owner->getWindowSize().width : 960.0f;
    GTools* tools = GTools::getInstance();
    // The whisk is handled first and the mixer last, so the mixer's own width settles where
    // Img_Dot1 ends up when both panels exist.
    for (int tag : {kWhisk, kMixer}) {
        const int i = tag - 1;
        Widget* panel = ui::Helper::seekWidgetByName(root, "Panel_Stir" + std::to_string(tag));
        if (!panel) {
            STAGE_LOG_ERROR(kTag, "no \"Panel_Stir%d\"; that tool is left out", tag);
            continue;
        }
        _panels[i] = panel;
        Node* node = ui::LayoutReader::createNode(toolLayout(tag));
        if (!node) STAGE_LOG_ERROR(kTag, "cannot read %s; the tool shows nothing", toolLayout(tag));
        Node* sizer = nullptr;
        if (node) {
            sizer = tag == kWhisk
                        ? ui::Helper::seekNodeByName(node, "Sprite_1")
                        : ui::Helper::seekNodeByName(ui::Helper::seekNodeByName(node, "Node_1"), "diandong_jiaoban01");
        }
        if (sizer) panel->setContentSize(sizer->getContentSize());
        // Must follow setContentSize and come before the home point is read. With a window 960
        // wide and a panel 200 wide the dot goes to 960 - 100 - 20 = 840.
        if (mixerDot) mixerDot->setPositionX(winW - panel->getContentSize().width * 0.5f - kDotMargin);
        Node* dot = tag == kWhisk ? ui::Helper::seekNodeByName(root, _rule.whiskHome) : mixerDot;
        if (dot && panel->getParent()) {
            const Vec2 home = panel->getParent()->convertToNodeSpace(tools->toWorldPoint(dot));
            panel->setPositionX(home.x);
        }
        if (Node* lock = panel->getChildByName("Img_Lock")) lock->setLocalZOrder(kLockZOrder);
        if (BoundingBox* box = record(tag)) {
            if (box->IsLock == 0) Permission::getInstance()->unlockItemPermission(box->Key);
        } else if (!_missingLogged[i]) {
            _missingLogged[i] = true;
            STAGE_LOG_ERROR(kTag, "config/BoundBox.json has no record %d; the %s works as a free tool", recordId(tag),
                            tag == kWhisk ? "whisk" : "mixer");
        }
        if (node) {
            const Size size = panel->getContentSize();
            node->setPosition(size.width * 0.5f * panel->getScaleX(), 0);
            panel->addChild(node);
        }
        // Stored after the x shift above, so the text holds the final place and not the one from
        // the layout.
        panel->setUserString(mav::MavUtils::pointToString(panel->getPosition()));
        panel->setTag(tag);
        panel->setTouchEnabled(true);
        panel->addTouchEventListener(
            [this](Ref* sender, Widget::TouchEventType type) { onTouch(static_cast<Widget*>(sender), type); });
        _heads[i] = ui::Helper::seekNodeByName(root, tag == kWhisk ? "Panel_StirCollision1" : "Panel_StirCollision2");
        if (!_heads[i]) STAGE_LOG_WARN(kTag, "%s has no head; the tool stirs with its whole panel", toolLayout(tag));
    }
    _built = true;
}

void StirTools::refreshLocks(Node* root) {
    for (int tag : {kWhisk, kMixer}) {
        Widget* p = _panels[tag - 1] ? _panels[tag - 1]
                                     : ui::Helper::seekWidgetByName(root, "Panel_Stir" + std::to_string(tag));
        if (Node* lock = p ? p->getChildByName("Img_Lock") : nullptr) lock->setVisible(isLocked(tag));
    }
}

void StirTools::setTouchEnabled(bool enabled) {
    for (Widget* p : _panels) {
        if (!p) continue;
        p->setTouchEnabled(enabled);
        p->stopAllActions();
        if (_owner) _owner->restoreWidgetPosition(p, kGoHome);
    }
}

void StirTools::finish() {
    SoundManage::getInstance()->stopSound();
    _dragStarted = false;
    stopStirring();
    // Stops all actions on the panels, so the rest clips below can only start after it.
    setTouchEnabled(false);
    // The tools come to rest (the mixer's beaters stop turning).
    for (Widget* p : _panels)
        if (p) playToolClip(p, "animation0", false);
}

// Each call makes a fresh timeline and runs it on the panel, not on the tool's node, so
// stopAllActions on the panel ends the clip. Without a timeline the tool just stays still.
void StirTools::playToolClip(Widget* panel, const char* clip, bool loop) {
    ActionTimeline* t = ui::LayoutReader::createTimeline(toolLayout(panel->getTag()));
    if (!t) return;
    panel->runAction(t);
    t->play(clip, loop);
}

void StirTools::stopStirring() {
    _stirring = false;
    // A repeat waiting in delayExecute still carries the old number, so it drops out in stirStep.
    // Only equality is tested, so unsigned wrap-around does no harm.
    ++_stroke;
}

// ---------------------------------------------------------------- touch

void StirTools::onTouch(Widget* panel, Widget::TouchEventType type) {
    if (!panel) return;
    _tool = panel->getTag();
    const bool locked = isLocked(_tool);
    switch (type) {
        case Widget::TouchEventType::BEGAN:
            if (locked) {
                if (UnlockItemForm* unlock = UnlockItemForm::create()) {
                    unlock->setKind(UNLOCK_KIND_STIR_TOOL);
                    unlock->setItemId(recordId(_tool));
                    unlock->show();
                }
                if (_owner) _owner->delayEnableWidget(panel, kLockedPause);
                SoundManage::getInstance()->playSound(kTouchSound);
            } else {
                _drag.pickUp(panel);
                playToolClip(panel, _tool == kMixer ? "animation1" : "animation0", true);
                if (onPickUp) onPickUp();
            }
            break;
        case Widget::TouchEventType::MOVED: {
            if (locked) break;
            const Vec2 p = panel->getTouchMovePosition();
            if (!_dragStarted) {
                _dragStarted = true;
                _lastTouch = p;
            }
            // The distance is taken from the previous move event, counted or not. From x 100 to
            // 100.5 nothing happens; a next event at 102 is 1.5 away and counts.
            if (_lastTouch.distance(p) > 1) {
                _drag.follow(panel);
                checkCollision(panel);
            }
            _lastTouch = p;
            break;
        }
        case Widget::TouchEventType::ENDED:
        case Widget::TouchEventType::CANCELED:
            SoundManage::getInstance()->stopSound();
            _dragStarted = false;
            if (locked) break;
            if (_rule.restAtRelease) _gate.open(_owner);
            stopStirring();
            // The looping clip ends here, before glideHome; the rest clip below comes after this
            // call for the same reason, or it would be stopped at once.
            panel->stopAllActions();
            if (_timeline) _timeline->pause();
            _drag.glideHome(_owner, panel);
            if (onPutDown) onPutDown();
            if (_rule.restAtRelease) playToolClip(panel, "animation0", false);
            break;
    }
}

void StirTools::checkCollision(Widget* panel) {
    const int tag = panel->getTag();
    Node* headNode = head(tag) ? head(tag) : panel;
    if (tag == kMixer) _gate.play(_owner, kMixerSound);
    GTools* tools = GTools::getInstance();
    // The test is a single point of the head inside the bowl's world rectangle, not an overlap of
    // two rectangles. Without a bowl it is never true.
    const bool inBowl = _bowl && tools->toWorldRect(_bowl).containsPoint(tools->toWorldPoint(headNode));
    if (!inBowl) {
        if (_stirring && _timeline) _timeline->pause();
        stopStirring();
        return;
    }
    if (tag == kWhisk) _gate.play(_owner, kWhiskSound);
    if (onInBowl) onInBowl();
    if (_stirring) return;
    _stirring = true;
    resumeAni();
    if (tag == kWhisk && _effect) {
        // Clearing the flag lets the next counted move in the bowl start another 0.1 s stretch.
        // Without an effect node there is no timer, and the whisk stirs on until it leaves the
        // bowl or is released.
        _effect->runAction(Sequence::create(DelayTime::create(kStirStretch), CallFunc::create([this] {
                                                if (_timeline) _timeline->pause();
                                                _stirring = false;
                                            })));
    }
}

void StirTools::resumeAni() { stirStep(_stroke); }

void StirTools::stirStep(unsigned stroke) {
    // A repeat of an earlier stroke ends here.
    if (stroke != _stroke || !_stirring) return;
    if (stepProgress && stepProgress()) {
        // Only the mixer books a repeat; the whisk waits for its next stretch. If stepProgress
        // returns true three times, the mixer fades at 0, 0.1 and 0.2 s, and the call at 0.3 s
        // resumes the timeline.
        if (_tool == kMixer && _owner) _owner->delayExecute(_owner, kStirStretch, [this, stroke] { stirStep(stroke); });
        return;
    }
    if (_timeline) _timeline->resume();
}
