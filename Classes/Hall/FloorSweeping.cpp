/*
 * Runs the floor sweeping in the hall, where the player drags a cleaner over pieces of litter.
 * setup must come first to find the nodes; showShopCleaningMode then lays out the litter and
 * brings the cleaner in, or skips straight to the end. Touches drive the sweeping until no litter
 * is left, hideShopCleaningMode tidies up, and armSwept reports the end through the onSwept hook
 * after a delay. A piece's integer slot holds the overlaps it still needs, with 0 meaning swept.
 * Waits run as tagged actions on the hall, and onHallEntered starts them again if a form change
 * has stopped them.
 */
#include "Hall/FloorSweeping.h"

#include <string>
#include <utility>

#include "GUI/Form.h"
#include "GUI/UIGuideForm.h"
#include "GUI/UIManager.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "Utils/MavUtils.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/scene/Director.h"
#include "stage/ui/Helper.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "sweeping";

UIGuideForm* guide() { return UIGuideForm::current(); }

// Accepts a null root so that lookups can be chained: without "Panel_Clean" the search for
// "Panel_Dirty" simply gives null, and setup reports the cause.
Node* childNamed(Node* root, const std::string& name) {
    return root ? ui::Helper::seekNodeByName(root, name) : nullptr;
}

// The point is stored as text in the node's string slot, in the coordinates of the node's parent.
void setHomePoint(Node* node, const Vec2& p) { node->setUserString(mav::MavUtils::pointToString(p)); }

}  // namespace

FloorSweeping::FloorSweeping(Form* hall, Hooks hooks) : _hall(hall), _hooks(std::move(hooks)) {}

FloorSweeping::~FloorSweeping() = default;

bool FloorSweeping::setup(Node* layoutRoot) {
    _panelPop = childNamed(layoutRoot, "Panel_Pop");
    _panelClean = childNamed(layoutRoot, "Panel_Clean");
    _panelDirty = childNamed(_panelClean, "Panel_Dirty");
    // The cleaner must take touches, so a node of that name that is not a Widget counts as
    // missing.
    _cleaner = dynamic_cast<Widget*>(childNamed(_panelPop, "Img_Cleaner"));
    _dotEnter = childNamed(_panelPop, "Img_Dot1_Prop");
    _dotRest = childNamed(_panelPop, "Img_Dot2_Prop");
    if (!_hall || !_panelPop || !_panelClean || !_panelDirty || !_cleaner) {
        STAGE_LOG_ERROR(kTag, "the hall layout lacks %s; the floor counts as swept",
                        !_hall         ? "its hall"
                        : !_panelPop   ? "\"Panel_Pop\""
                        : !_panelClean ? "\"Panel_Clean\""
                        : !_panelDirty ? "\"Panel_Dirty\""
                                       : "\"Img_Cleaner\"");
        if (_panelPop) _panelPop->setVisible(false);
        if (_panelClean) _panelClean->setVisible(false);
        // A null cleaner is what makes the touch handler, the guide and the sweeping branch of
        // onHallEntered do nothing after a failed setup.
        _cleaner = nullptr;
        return false;
    }
    if (!_dotEnter || !_dotRest)
        STAGE_LOG_WARN(kTag, "the hall layout lacks \"%s\"; the cleaner stays where it is laid out",
                       !_dotEnter ? "Img_Dot1_Prop" : "Img_Dot2_Prop");

    _panelPop->setVisible(false);
    _panelPop->setLocalZOrder(kPopZOrder);
    _hall->hideWidgetItem(_panelClean);

    // The listener keeps a bare pointer to this object, which must therefore outlive the cleaner's
    // touches.
    _cleaner->addTouchEventListener(
        [this](Ref* sender, Widget::TouchEventType type) { onTouchCleanerCallback(sender, type); });
    _cleaner->setTouchEnabled(true);
    _hall->hideWidgetItem(_cleaner);
    // These five children are optional; each use tests for null, so a plainer cleaner still
    // sweeps.
    _particleProp = _cleaner->getChildByName("Particle_Prop");
    _particle1 = _cleaner->getChildByName("Particle_1");
    _particle2 = _cleaner->getChildByName("Particle_2");
    _shadow = _cleaner->getChildByName("Img_Cleaner_Sd");
    _collision = _cleaner->getChildByName("Panel_Collision");
    if (!_collision) STAGE_LOG_WARN(kTag, "the cleaner has no \"Panel_Collision\"; it sweeps with its own box");
    if (_particleProp) _particleProp->setLocalZOrder(-1);
    if (_shadow) _shadow->setLocalZOrder(-1);
    if (_particle1) _particle1->setLocalZOrder(2);
    if (_particle2) _particle2->setLocalZOrder(2);
    showRestingLook(true);
    if (_dotRest) _cleaner->setPosition(markerInParentOf(_dotRest, _cleaner));
    // Stored after the move above, so home is the rest marker rather than the laid-out place.
    setHomePoint(_cleaner, _cleaner->getPosition());
    return true;
}

// Marker and node may have different parents, so the position goes through world space. Without a
// marker the node's own position comes back, which makes setting it harmless.
Vec2 FloorSweeping::markerInParentOf(Node* marker, Node* node) const {
    if (!marker) return node->getPosition();
    Node* parent = node->getParent();
    Vec2 world = GTools::getInstance()->toWorldPoint(marker);
    return parent ? parent->convertToNodeSpace(world) : world;
}

// Switches between two looks: shadow and two particles at rest, the third particle alone while
// dragging.
void FloorSweeping::showRestingLook(bool resting) {
    if (_particleProp) _particleProp->setVisible(!resting);
    if (_shadow) _shadow->setVisible(resting);
    if (_particle1) _particle1->setVisible(resting);
    if (_particle2) _particle2->setVisible(resting);
}

// Counts by the integer slot, not by visibility, so a piece still flying towards the cleaner
// already counts as swept.
int FloorSweeping::litterLeft() const {
    int left = 0;
    for (Widget* piece : _litter)
        if (piece->getUserInt() > 0) ++left;
    return left;
}

// ---------------------------------------------------------------- the mode

void FloorSweeping::showShopCleaningMode(int cleaningKind) {
    _cleaningKind = cleaningKind;
    _litter.clear();
    _bSwept = false;
    _bSweptPending = false;
    if (!isSetUp() || cleaningKind != 1) {
        // Nothing to sweep today (or nothing to sweep with): on to the chore.
        if (cleaningKind != 1) STAGE_LOG_INFO(kTag, "cleaning kind %d: no sweeping today", cleaningKind);
        if (_panelPop) _panelPop->setVisible(false);
        _bSweeping = false;
        // A day without sweeping ends like a swept one: the caller hears of it through the same
        // delayed onSwept hook, not through a return value.
        _bSwept = true;
        _bSweptPending = true;
        armSwept();
        return;
    }
    _bSweeping = true;
    _panelPop->setVisible(true);
    _panelDirty->setVisible(true);

    // The count covers all children of the panel, so numbers are tried up to that total. With five
    // pieces and one other child, "Img_Laji_6" is looked up, logged and skipped.
    const size_t count = _panelDirty->getChildrenCount();
    for (size_t i = 1; i <= count; ++i) {
        const std::string name = "Img_Laji_" + std::to_string(i);
        auto* piece = dynamic_cast<Widget*>(_panelDirty->getChildByName(name));
        if (!piece) {
            STAGE_LOG_WARN(kTag, "\"Panel_Dirty\" has %zu children but no widget \"%s\"; skipped", count, name.c_str());
            continue;
        }
        // Home is read from the current position, so a piece must stand at its own place here;
        // hideShopCleaningMode puts the pieces back after each round.
        setHomePoint(piece, piece->getPosition());
        // Scale and visibility are reset because a finished flight leaves a piece hidden at scale
        // 0.
        piece->setScale(1.0f);
        piece->setVisible(true);
        piece->setOpacity(255);
        piece->setUserInt(1);
        _litter.push_back(piece);
    }

    _cleaner->setTouchEnabled(true);
    // Stopped before the cleaner is placed, or an earlier glide would pull it away from the entry
    // marker.
    _cleaner->stopAllActions();
    showRestingLook(true);
    if (_dotEnter) _cleaner->setPosition(markerInParentOf(_dotEnter, _cleaner));
    // Without the rest marker this is the place where the cleaner now stands; the glide then
    // covers no distance and only delays the guide by kEnterTime.
    const Vec2 rest = _dotRest ? markerInParentOf(_dotRest, _cleaner) : _cleaner->getPosition();
    // Home is set before the glide ends, so a cleaner grabbed on its way in already has the rest
    // place as its home.
    setHomePoint(_cleaner, rest);
    _cleaner->runAction(
        Sequence::create(MoveTo::create(kEnterTime, rest), CallFunc::create([this] { showCleaningGuide(); })));
}

void FloorSweeping::onTouchCleanerCallback(Ref*, Widget::TouchEventType type) {
    // Also drops the release that follows the last sweep, since hideShopCleaningMode has ended the
    // mode by then.
    if (!_bSweeping || !_cleaner) return;
    Node* parent = _cleaner->getParent();
    auto toParent = [parent](const Vec2& world) { return parent ? parent->convertToNodeSpace(world) : world; };
    switch (type) {
        case Widget::TouchEventType::BEGAN: {
            // Numbers the grabs, so that a delayed callback from an earlier release can tell that
            // a new one has begun.
            ++_touchSerial;
            _drag.pickUp(_cleaner);  // a grab during the entry glide takes over
            showRestingLook(false);
            SoundManage::getInstance()->playSound(kSweepSound, true, true);
            hideSlideGuide();
            break;
        }
        case Widget::TouchEventType::MOVED: {
            _drag.follow(_cleaner);
            GTools* tools = GTools::getInstance();
            Node* area = _collision ? _collision : _cleaner;
            const Rect sweep = tools->toWorldRect(area);
            for (Widget* piece : _litter) {
                if (!piece->isVisible() || piece->getUserInt() < 1) continue;
                if (!tools->toWorldRect(piece).intersectsRect(sweep)) continue;
                // Each move event that overlaps takes off one, so a piece at 3 would need three of
                // them. Pieces start at 1 and go on the first overlap.
                if (piece->getUserInt() > 1) {
                    piece->setUserInt(piece->getUserInt() - 1);
                    continue;
                }
                // Cleared before the flight starts: the next move then skips the piece instead of
                // launching it again, and litterLeft sees it as done.
                piece->setUserInt(0);
                // The goal is fixed in world space below the sweeping area, then converted,
                // because the piece moves in its own parent's coordinates.
                Vec2 target = tools->toWorldPoint(area) - Vec2(0, kLitterDrop);
                if (Node* holder = piece->getParent()) target = holder->convertToNodeSpace(target);
                piece->runAction(Sequence::create(
                    Spawn::create(MoveTo::create(kLitterFlight, target), ScaleTo::create(kLitterFlight, 0.0f)),
                    Hide::create()));
            }
            if (litterLeft() == 0) {
                // stopSound names no particular sound, so it comes before the closing sound is
                // started.
                SoundManage::getInstance()->stopSound();
                _cleaner->setTouchEnabled(false);
                if (_dotRest) _cleaner->setPosition(markerInParentOf(_dotRest, _cleaner));
                SoundManage::getInstance()->playSound(kDoneSound);
                if (_particleProp) _particleProp->setVisible(false);
                hideShopCleaningMode();
            }
            break;
        }
        case Widget::TouchEventType::ENDED:
        case Widget::TouchEventType::CANCELED: {
            // The glide home starts from the point of release, converted from world space to the
            // cleaner's parent.
            _cleaner->setPosition(toParent(_cleaner->getTouchEndPosition()));
            _drag.glideHome(_hall, _cleaner);
            if (_particleProp) _particleProp->setVisible(false);
            // Release of grab 3 remembers 3; if grab 4 starts before the glide time is over, the
            // numbers differ and the dragging look stays.
            const unsigned serial = _touchSerial;
            _hall->delayExecute(_hall, kGlideHome, [this, serial] {
                // A new grab meanwhile keeps its dragging look.
                if (serial == _touchSerial && !_cleaner->isPressed()) showRestingLook(true);
            });
            SoundManage::getInstance()->stopSound();
            if (litterLeft() > 0) showCleaningGuide();
            break;
        }
    }
}

void FloorSweeping::showCleaningGuide() {
    // Delayed actions call this too, so the mode may have ended between arming and firing.
    if (!_bSweeping || !_cleaner) return;
    UIGuideForm* overlay = guide();
    if (!overlay) return;
    Widget* next = nullptr;
    // Takes the first piece in number order that is still lying there, not the nearest one.
    for (Widget* piece : _litter) {
        if (piece->isVisible() && piece->getUserInt() > 0) {
            next = piece;
            break;
        }
    }
    if (!next) return;
    GTools* tools = GTools::getInstance();
    // The hint runs in window space: the rest place's world position, not
    // its point inside "Panel_Pop".
    const Vec2 from = _dotRest ? tools->toWorldPoint(_dotRest) : tools->toWorldPoint(_cleaner);
    const Vec2 to = tools->toWorldPoint(next);
    overlay->showSlideGuide(from, to);
    // The indicator joins the finger (showIndicator would stop the finger).
    if (Node* indicator = overlay->getIndicator()) {
        Node* space = indicator->getParent();
        indicator->setPosition(space ? space->convertToNodeSpace(to) : to);
        indicator->setVisible(true);
    }
}

// showCleaningGuide shows the finger and the indicator together, so both have to be hidden here.
void FloorSweeping::hideSlideGuide() {
    if (UIGuideForm* overlay = guide()) {
        overlay->hideTrack();
        overlay->hideIndicator();
    }
}

void FloorSweeping::hideShopCleaningMode() {
    if (!isSetUp()) return;
    // Cleared first, so that touches and late guide calls are ignored from here on.
    _bSweeping = false;
    _bSwept = true;
    // Stays set until the onSwept wait has run out; onHallEntered reads it to notice a wait that
    // was lost.
    _bSweptPending = true;
    if (_hooks.withdrawTapHint) {
        _hooks.withdrawTapHint();
    } else if (UIGuideForm* overlay = guide()) {
        overlay->autoHideGuide();
    }
    // A guide armed by onHallEntered may still be waiting and is dropped here.
    _hall->stopAllActionsByTag(kGuideActionTag);
    _panelClean->setVisible(false);
    _panelPop->setVisible(false);
    _hall->hideWidgetItem(_panelClean);
    const Size win = Director::getInstance()->getWinSize();
    _hall->addParticleOnNode(kStarEffect, _hall, Vec2(win.width / 2, win.height / 2), kEffectZOrder);
    for (Widget* piece : _litter) {
        // The last pieces are usually still in flight. Their actions must stop before the restore,
        // or they would go on moving, shrinking and hiding them.
        piece->stopAllActions();
        _hall->restoreWidgetPosition(piece, 0);
        piece->setScale(1.0f);
    }
    if (_dotRest) _cleaner->setPosition(markerInParentOf(_dotRest, _cleaner));
    armSwept();
}

// The earlier wait is removed by its tag first, so repeated calls restart the delay and onSwept
// does not fire twice for one sweep.
void FloorSweeping::armSwept() {
    if (!_hall) return;
    _hall->stopAllActionsByTag(kSweptActionTag);
    Action* wait = Sequence::create(DelayTime::create(kSweptDelay), CallFunc::create([this] {
                                        // Cleared before the hook runs: if the hook leads back
                                        // into onHallEntered, the wait is not armed a second time.
                                        _bSweptPending = false;
                                        if (_hooks.onSwept) _hooks.onSwept();
                                    }));
    wait->setTag(kSweptActionTag);
    _hall->runAction(wait);
}

void FloorSweeping::armGuide(float delay) {
    // As in armSwept, the tag keeps at most one guide waiting. The hall is used unchecked, so the
    // caller must have made sure of it.
    _hall->stopAllActionsByTag(kGuideActionTag);
    Action* wait = Sequence::create(DelayTime::create(delay), CallFunc::create([this] { showCleaningGuide(); }));
    wait->setTag(kGuideActionTag);
    _hall->runAction(wait);
}

// Returns true only when a lost onSwept wait was armed again; resuming a sweep in progress gives
// false.
bool FloorSweeping::onHallEntered() {
    if (!_hall) return false;
    if (_bSweeping && _cleaner) {
        // A change of main form may have stopped the cleaner's glide and the
        // flights of swept pieces half way.
        if (!_cleaner->isPressed() && _cleaner->getNumberOfRunningActions() == 0) {
            // No press and no running action means that the cleaner is idle or its glide was cut
            // off; either way it is put at home, ready to be grabbed.
            _hall->restoreWidgetPosition(_cleaner, 0);
            showRestingLook(true);
            _cleaner->setTouchEnabled(true);
        }
        for (Widget* piece : _litter) {
            // Picks out pieces that are swept but still visible with no action running, which is a
            // flight cut short. The lines below bring them to the state a finished round leaves.
            if (piece->getUserInt() > 0 || !piece->isVisible() || piece->getNumberOfRunningActions() > 0) continue;
            piece->setVisible(false);
            _hall->restoreWidgetPosition(piece, 0);
            piece->setScale(1.0f);
        }
        armGuide(kGuideDelay);
        return false;
    }
    // Pending without a running action means that the wait was stopped before it fired; it starts
    // over with the full delay.
    if (_bSweptPending && !_hall->getActionByTag(kSweptActionTag)) {
        armSwept();
        return true;
    }
    return false;
}
