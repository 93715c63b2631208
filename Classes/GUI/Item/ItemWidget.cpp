/*
 * Runs one item from its configuration row: a render shown inside a transparent layout image,
 * which follows the finger and is tested against targets. A target's tag counts the uses it still
 * takes; below 1 it can no longer be hit. By TriggerType a collision starts a flight onto the
 * target, counts down a use at each touching move, or starts a flight followed by gestures. Each
 * gesture plays a hit clip whose event performs the use and whose last frame either waits for the
 * next gesture or finishes. doWidget has to run first, since it loads the row and the render.
 */
#include "GUI/Item/ItemWidget.h"

#include <algorithm>

#include "Entity/AniList.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "GUI/CTouchManager.h"
#include "Sound/SoundManage.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/scene/Director.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "item";

// Dividing by a fixed speed makes near and far flights equally fast; a distance of 0 takes 0 s.
float travelTime(const Vec2& from, const Vec2& to) { return from.distance(to) / ItemWidget::kRestoreSpeed; }

Vec2 worldPositionOf(const Node* node) {
    const Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace

ItemWidget::ItemWidget(EGameItemType type) : _itemType(type) {}

ItemWidget::~ItemWidget() {
    // Balances the retain calls in doWidget.
    if (_timeline) _timeline->release();
    if (_tipsTimeline) _tipsTimeline->release();
}

bool ItemWidget::init() { return Node::init(); }

// ---------------------------------------------------------------- home values

void ItemWidget::setDefaultPosition(const Vec2& position) {
    // reset and restoreItem bring the image back to this point. doWidget overwrites it with the
    // image's own position, so a value set before doWidget only lasts if the image was already
    // there to be moved.
    _defaultPosition = position;
    if (_layoutImage) _layoutImage->setPosition(position);
}

void ItemWidget::setDefaultZOrder(int z) {
    _defaultZOrder = z;
    if (_layoutImage) _layoutImage->setLocalZOrder(z);
}

void ItemWidget::setDefaultScale(float scale) {
    _defaultScale = scale;
    if (_layoutImage) _layoutImage->setScale(scale);
}

// doWidget leaves _timeline null when the animation cannot be loaded, so such an item counts as a
// plain picture from then on.
bool ItemWidget::isAnimated() const { return _item && _item->AniType != 0 && _timeline; }

void ItemWidget::reportData(const char* what) {
    // A problem met again at each use is logged once for this widget.
    if (std::find(_reported.begin(), _reported.end(), what) != _reported.end()) return;
    _reported.emplace_back(what);
    STAGE_LOG_ERROR(kTag, "config/Item.json row %d: %s", _itemId, what);
}

// ---------------------------------------------------------------- building

void ItemWidget::doWidget() {
    _item = ItemList::getInstance()->getItemByID(_itemId);
    if (_item) {
        // The scales are only stored here; the layout image takes the stand scale at reset or on
        // its way home.
        _defaultScale = _item->StandScale;
        _touchScale = _item->TouchScale;
        _collisionType = _item->CollisionType;
    } else {
        reportData("no such row; the item only shows its layout picture and takes no touch");
        // This flag blocks both setEnabled and the touch listener, so a later enable cannot bring
        // the item to life.
        _bUsable = false;
    }
    if (!_layoutImage) return;

    _defaultPosition = _layoutImage->getPosition();
    _layoutImage->setTouchEnabled(_bUsable);
    _layoutImage->addTouchEventListener(
        [this](Ref* sender, Widget::TouchEventType type) { onItemTouchListener(sender, type); });
    // With cascading off, opacity 0 hides only the layout picture. The widget and its render sit
    // below the image and would vanish with it otherwise.
    _layoutImage->setCascadeColorEnabled(false);
    _layoutImage->setCascadeOpacityEnabled(false);
    _layoutImage->setOpacity(0);

    const Size size = _layoutImage->getContentSize();
    setContentSize(size);
    // Anchor and position at zero make the widget's space match the layout image's, so one centre
    // serves for the render: (100, 50) for an image of 200 x 100.
    setAnchorPoint(Vec2::ZERO);
    setPosition(Vec2::ZERO);
    _layoutImage->addChild(this);
    const Vec2 centre(size.width * 0.5f, size.height * 0.5f);

    if (_item && _item->AniType != 0) {
        AniList* anis = AniList::getInstance();
        _render = anis->getAnimationByID(_item->ArmatureID);
        ui::ActionTimeline* timeline = _render ? anis->getActionTimeByID(_item->ArmatureID, false, false) : nullptr;
        if (_render && timeline) {
            _timeline = timeline;
            // The widget keeps this pointer for its whole life, so it holds a reference of its own
            // besides the render's running action.
            _timeline->retain();
            _timeline->gotoFrameAndPause(0);
            _timeline->play("aniStand", true);
            _render->runAction(_timeline);
            _render->setPosition(centre);
            if (!_timeline->IsAnimationInfoExists("aniHit") && _item->TriggerType == 2)
                reportData("its animation has no \"aniHit\"; each use happens at once");
        } else {
            reportData(
                "its animation (ArmatureID) cannot be loaded; the item only shows its layout picture "
                "and takes no touch");
            // A null _render sends the item into the picture branch further down.
            _render = nullptr;
            _bUsable = false;
            _layoutImage->setTouchEnabled(false);
        }
        if (_render && anis->getAniByID(_item->TipsArmatureID)) {
            _tipsNode = anis->getAnimationByID(_item->TipsArmatureID);
            if (_tipsNode) {
                if (ui::ActionTimeline* tips = anis->getActionTimeByID(_item->TipsArmatureID, true, true)) {
                    _tipsTimeline = tips;
                    _tipsTimeline->retain();
                    _tipsNode->runAction(tips);
                }
                // Hidden until the item has landed on its target; showGestureTips and
                // hideGestureTips switch it from then on.
                _tipsNode->setVisible(false);
                Node* dot = ui::Helper::seekNodeByName(_render, kTipsDotName);
                _tipsNode->setPosition(dot ? dot->getPosition() : Vec2::ZERO);
                _render->addChild(_tipsNode);
            }
        }
        if (_render) {
            // The two callbacks split the input: the first serves rows with GestureID 0, the
            // second rows with 1 or 2.
            _touchManager =
                CTouchManager::create(this, &ItemWidget::gestureClickCallBack, &ItemWidget::gestureCallBack);
            if (_touchManager) addChild(_touchManager);
        }
    }
    if (!_render) {
        ui::ImageView* picture = nullptr;
        // The picture is sought in this order: the row's image, the normal image given by the
        // caller, a copy of the layout picture, and at last an empty image view, so that _render
        // is set in the end.
        const std::string file = _item && !_item->Image.empty() ? _item->Image : _normalImage;
        if (!file.empty()) {
            picture = ui::ImageView::create(file);
        } else if (_layoutImage->hasPicture()) {
            // A copy of the layout picture at the layout image's size.
            picture = ui::ImageView::create(_layoutImage->getRenderFile(), _layoutImage->getRenderFileType());
            picture->ignoreContentAdaptWithSize(_layoutImage->isIgnoreContentAdaptWithSize());
            if (!_layoutImage->isIgnoreContentAdaptWithSize()) picture->setContentSize(size);
        }
        if (!picture) picture = ui::ImageView::create();
        picture->setVisible(true);
        picture->setOpacity(255);
        picture->setTouchEnabled(false);
        picture->setAnchorPoint(Vec2(0.5f, 0.5f));
        picture->setPosition(centre);
        _render = picture;
    }
    addChild(_render);
}

void ItemWidget::reset() {
    // Targets are dropped and touch ends up off, so after a reset the owner has to give targets
    // again and call setEnabled(true).
    flyOffOnRestore = false;
    _targets.clear();
    setTag(0);
    if (!_layoutImage) return;
    // Has to come before the placement below: a flight still running would carry the image off
    // again and then run its closing callback.
    _layoutImage->stopAllActions();
    _layoutImage->setTouchEnabled(false);
    _layoutImage->setPosition(_defaultPosition);
    _layoutImage->setLocalZOrder(_defaultZOrder);
    _layoutImage->setScale(_defaultScale);
    _layoutImage->setVisible(true);
}

void ItemWidget::setEnabled(bool enabled) {
    if (_layoutImage) _layoutImage->setTouchEnabled(enabled && _bUsable);
}

bool ItemWidget::isEnabled() const { return _layoutImage && _layoutImage->isTouchEnabled(); }

// ---------------------------------------------------------------- small parts

int ItemWidget::heldSound() const {
    // 0 stands for no held sound; callers test for 1 or more.
    if (!_item || _item->SoundTriggerType != 1) return 0;
    return _item->heldSoundID();
}

void ItemWidget::stopHeldSound() {
    // stopSound is given no id, so an item without a held sound must not call it at all.
    if (heldSound() >= 1) SoundManage::getInstance()->stopSound();
}

void ItemWidget::playClip(const char* name, bool loop) {
    if (_timeline) _timeline->play(name, loop);
}

bool ItemWidget::timelinePlaying() const { return _timeline && _timeline->isPlaying(); }

Vec2 ItemWidget::toParentSpace(const Vec2& worldPoint) const {
    // A node's position counts in its parent's space, so world points from touches and targets
    // pass through here before they are used for the layout image.
    Node* parent = _layoutImage ? _layoutImage->getParent() : nullptr;
    return parent ? parent->convertToNodeSpace(worldPoint) : worldPoint;
}

void ItemWidget::followFinger(const Vec2& worldPoint) {
    if (_layoutImage) _layoutImage->setPosition(toParentSpace(worldPoint));
}

void ItemWidget::showPicture(const std::string& file) {
    auto* picture = dynamic_cast<ui::ImageView*>(_render);
    // A render that is not an image view, or an empty file name, leaves the display as it is.
    if (!picture || file.empty()) return;
    picture->loadTexture(file);
    picture->ignoreContentAdaptWithSize(true);
}

Node* ItemWidget::itemArea() const {
    if (!_item || _item->BlockName.empty()) return _layoutImage;
    Node* owner = isAnimated() ? _render : static_cast<Node*>(_layoutImage);
    Node* area = owner ? ui::Helper::seekNodeByName(owner, _item->BlockName) : nullptr;
    // A block that is not found, or a match on the owner itself, falls back to the whole layout
    // image.
    return area && area != owner ? area : _layoutImage;
}

// ---------------------------------------------------------------- touches

void ItemWidget::onItemTouchListener(Ref* sender, Widget::TouchEventType type) {
    if (_bGestureLocked || !_bUsable || !_layoutImage) return;
    // An item that cannot be dragged reacts to the end of a touch only; a cancelled touch is no
    // click.
    if (!_bDraggable) {
        if (type == Widget::TouchEventType::ENDED) TouchClick();
        return;
    }
    switch (type) {
        case Widget::TouchEventType::BEGAN: TouchBegin(_layoutImage->getTouchBeganPosition()); break;
        case Widget::TouchEventType::MOVED: TouchMove(_layoutImage->getTouchMovePosition()); break;
        case Widget::TouchEventType::ENDED:
        // A cancelled touch ends the drag like a lifted finger; otherwise the item would stay
        // where the finger left it.
        case Widget::TouchEventType::CANCELED: TouchEnd(_layoutImage->getTouchEndPosition()); break;
    }
}

void ItemWidget::TouchBegin(const Vec2& worldPoint) {
    followFinger(worldPoint);
    if (_item && _item->AniType == 1 && _timeline) {
        _timeline->play("aniTouch", false);
        // For TriggerType 1 the pick-up clip hands over to a looping drag clip at its last frame.
        // The callback is cleared first so that the end of the looping clip does not start it
        // again.
        if (_item->TriggerType == 1) {
            _timeline->setLastFrameCallFunc([this] {
                _timeline->clearLastFrameCallFunc();
                _timeline->play("aniDraging", true);
            });
        }
    }
    onItemTouch();
}

void ItemWidget::onItemTouch() {
    if (int sound = heldSound(); sound >= 1) SoundManage::getInstance()->playSound(sound, true, true);
    // The item may be caught on its way home. That flight would pull it from the finger and, at
    // its end, reset the scale, the z-order and _bTouched.
    _layoutImage->stopAllActions();
    _layoutImage->setLocalZOrder(touchZOrder);
    _layoutImage->setScale(_touchScale);
    _layoutImage->runAction(ScaleTo::create(kScaleTime, _touchScale));
    if (!isAnimated()) showPicture(_touchImage);
    if (touchCallback) touchCallback(this);
    _bTouched = true;
}

void ItemWidget::TouchMove(const Vec2& worldPoint) {
    followFinger(worldPoint);
    // Kept in a field because getCollideTarget reads it later; -1 means nothing is touched.
    _collideIndex = checkCollidWithTarget();
    if (_collideIndex < 0 || !_item) return;
    switch (_item->TriggerType) {
        case 0: playTriggerAnimation(); break;
        case 1: {
            Widget* target = _targets[_collideIndex];
            // Each move event in contact takes one use: a tag of 3 is 0 after three such moves,
            // and the target is then skipped. The tag drops before the callback, which therefore
            // sees what is left.
            if (target->getTag() >= 1) target->setTag(target->getTag() - 1);
            onItemTrigger();
            break;
        }
        case 2: playTriggerSpineAnimation(); break;
        default: break;
    }
}

void ItemWidget::TouchEnd(const Vec2& worldPoint) {
    followFinger(worldPoint);
    if (_item && _item->AniType == 1) playClip("aniRelease", false);
    // Not staying means that restoreItem runs before releaseCallback.
    onItemRelease(false);
}

void ItemWidget::TouchClick() { onItemClick(); }

int ItemWidget::checkCollidWithTarget() {
    Node* area = itemArea();
    if (!area) return -1;
    const std::string block = _item ? _item->BlockName : std::string();
    // The first hit in list order wins, so of two overlapping targets the one added earlier is
    // taken.
    for (size_t i = 0; i < _targets.size(); ++i) {
        Widget* target = _targets[i];
        if (!target || target->getTag() < 1) continue;
        Node* targetArea = target;
        // A target holding a kTargetBlockName node is tested by its node named like the item's
        // block, and cannot be hit if it has none. Other targets are tested by their whole box.
        if (!block.empty() && ui::Helper::seekNodeByName(target, kTargetBlockName)) {
            targetArea = ui::Helper::seekNodeByName(target, block);
            if (!targetArea) continue;
        }
        const Rect box = targetArea->getWorldBoundingBox();
        // Type 0 needs overlapping boxes, the other types need the item's position inside the
        // target's box. At equal height, an item spanning x 0 to 100 with its position at 50 hits
        // a target spanning 90 to 200 under type 0 only.
        const bool hit = _collisionType == 0 ? area->getWorldBoundingBox().intersectsRect(box)
                                             : box.containsPoint(worldPositionOf(area));
        if (hit) return static_cast<int>(i);
    }
    return -1;
}

// ---------------------------------------------------------------- going home

void ItemWidget::restoreItem() {
    if (!_layoutImage) return;
    const float standScale = _item ? _item->StandScale : _defaultScale;
    stopHeldSound();
    if (!flyOffOnRestore) {
        if (!isAnimated()) showPicture(_normalImage);
        if (_item && _item->AniType == 1 && _timeline) {
            // Releasing during "aniTouch" leaves its hand-over pending; uncleared, it would start
            // "aniDraging" at the end of "aniRelease".
            if (_item->TriggerType == 1) _timeline->clearLastFrameCallFunc();
            _timeline->play("aniRelease", false);
        }
        _layoutImage->stopAllActions();
        _layoutImage->runAction(Sequence::create(
            MoveTo::create(travelTime(_layoutImage->getPosition(), _defaultPosition), _defaultPosition),
            ScaleTo::create(kScaleTime, standScale), CallFunc::create([this] {
                // The z-order drops only on arrival, so the item stays above its neighbours during
                // the flight. _bTouched likewise stays true until it is home.
                _layoutImage->setPosition(_defaultPosition);
                _layoutImage->setLocalZOrder(_defaultZOrder);
                _layoutImage->setScale(_defaultScale);
                _bTouched = false;
            })));
        return;
    }
    // From here the item flies off: it leaves the screen and stays untouchable.
    _layoutImage->setTouchEnabled(false);
    if (!isAnimated()) showPicture(_normalImage);
    if (_item && _item->AniType == 1 && _item->TriggerType == 1 && _timeline) _timeline->clearLastFrameCallFunc();
    const float width = Director::getInstance()->getWinSize().width;
    // In a window 1000 wide the item goes to x = -1000 in its parent's space, at its present
    // height.
    const Vec2 away(-width, _layoutImage->getPositionY());
    _layoutImage->stopAllActions();
    _layoutImage->runAction(Sequence::create(MoveTo::create(travelTime(_layoutImage->getPosition(), away), away),
                                             ScaleTo::create(kScaleTime, standScale), CallFunc::create([this] {
                                                 _layoutImage->setLocalZOrder(_defaultZOrder);
                                                 _layoutImage->setScale(_defaultScale);
                                                 // The image stays hidden at the far point; reset
                                                 // moves it home and shows it again.
                                                 _layoutImage->setVisible(false);
                                                 _bTouched = false;
                                             })));
}

void ItemWidget::onItemRelease(bool stay) {
    if (stay) {
        // A staying item skips restoreItem, which would have stopped the sound itself.
        stopHeldSound();
    } else {
        restoreItem();
    }
    if (releaseCallback) releaseCallback(this);
}

// ---------------------------------------------------------------- triggers

void ItemWidget::playTriggerAnimation() {
    Widget* target = getCollideTarget();
    if (!target || !_item) return;
    // Without a flight the trigger and its end are reported at once and the item goes home
    // straight from the target.
    if (_item->TriggerAnimation == 0) {
        onItemTrigger();
        onFinishTriggerAnimation();
        restoreItem();
        _layoutImage->setTouchEnabled(false);
        // The timer runs on the widget and not on the layout image, whose actions are stopped at
        // many points; such a stop would lose the re-enabling. An item that flies off stays
        // disabled.
        runAction(Sequence::create(DelayTime::create(kInstantTriggerLock), CallFunc::create([this] {
                                       if (!flyOffOnRestore) setEnabled(true);
                                   })));
        return;
    }
    _layoutImage->setTouchEnabled(false);
    // The held scale-up must not outlast the flight's own scale.
    _layoutImage->stopAllActions();
    // Lands on the target it touched: its point, its anchor, its scale.
    Vec2 destination = toParentSpace(worldPositionOf(target));
    // With a zero anchor the target's position is its corner, so half its size is added to reach
    // the middle: (300, 200) with size 80 x 60 gives (340, 230).
    if (target->getAnchorPoint() == Vec2::ZERO) {
        const Size size = target->getContentSize();
        destination += Vec2(size.width * 0.5f, size.height * 0.5f);
    }
    const float t = travelTime(_layoutImage->getPosition(), destination);
    // All three parts last t, so they end together. The trigger is reported on landing, while the
    // image still counts as visible, and the finish only after it is hidden.
    _layoutImage->runAction(Sequence::create(
        Spawn::create(MoveTo::create(t, destination), ScaleTo::create(t, target->getScaleX()), FadeOut::create(t)),
        CallFunc::create([this] { onItemTrigger(); }), Hide::create(),
        CallFunc::create([this] { onFinishTriggerAnimation(); })));
}

void ItemWidget::playTriggerSpineAnimation() {
    Widget* target = getTargetWidget();
    if (!target || !_layoutImage) return;
    _layoutImage->setTouchEnabled(false);
    // Ends the touch scale-up, and a return flight if one is running, before the new flight sets
    // position and scale.
    _layoutImage->stopAllActions();
    const Vec2 destination = toParentSpace(worldPositionOf(target));
    const float t = travelTime(_layoutImage->getPosition(), destination);
    _layoutImage->runAction(
        Sequence::create(Spawn::create(MoveTo::create(t, destination), ScaleTo::create(t, target->getScaleX())),
                         CallFunc::create([this] {
                             if (_timeline) {
                                 _timeline->play("aniTrigger", false);
                                 _timeline->setLastFrameCallFunc([this] {
                                     showGestureTips();
                                     _timeline->clearLastFrameCallFunc();
                                 });
                             }
                             // Gestures are taken from the landing on. While "aniTrigger" still
                             // plays, both gesture callbacks ignore them through timelinePlaying.
                             if (_touchManager) _touchManager->addTouchCallback();
                             showGestureTips();
                         })));
}

void ItemWidget::changeTargetWidget(Widget* target) {
    // The new target replaces the whole list, and a null target leaves it empty. The flight starts
    // after the delay from wherever the item then stands.
    _targets.clear();
    if (target) _targets.push_back(target);
    runAction(Sequence::create(DelayTime::create(kChangeTargetDelay),
                               CallFunc::create([this] { playTriggerSpineAnimation(); })));
}

void ItemWidget::setTargetWidget(Widget* target) {
    if (target) _targets.push_back(target);
}

Widget* ItemWidget::getCollideTarget() const {
    // The index can outlive its list, since reset and changeTargetWidget clear the targets without
    // touching it.
    if (_collideIndex < 0 || _collideIndex >= static_cast<int>(_targets.size())) return nullptr;
    return _targets[_collideIndex];
}

// ---------------------------------------------------------------- gestures

void ItemWidget::gestureClickCallBack(int /*kind*/, const Vec2& /*point*/) {
    // A playing clip blocks the gesture, so a use cannot start in the middle of the previous one.
    if (_bGestureLocked || timelinePlaying() || !_item) return;
    if (_item->GestureID == 0) doGesture();
}

void ItemWidget::gestureCallBack(int /*kind*/) {
    if (timelinePlaying() || !_item) return;
    if (_item->GestureID == 1 || _item->GestureID == 2) doGesture();
}

void ItemWidget::showGestureTips() {
    if (_tipsNode) _tipsNode->setVisible(true);
}

void ItemWidget::hideGestureTips() {
    if (_tipsNode) _tipsNode->setVisible(false);
}

void ItemWidget::doGesture() {
    Widget* target = getTargetWidget();
    if (!target) return;
    // The tag drops only at the hit, so a value of 1 here already means the last use. Locking now
    // keeps further clicks and drags out while the clip plays.
    if (target->getTag() <= 1) _bGestureLocked = true;
    hideGestureTips();
    _bGesturing = true;
    _bHitDone = false;
    const bool hasClip = _timeline && _timeline->IsAnimationInfoExists("aniHit");
    if (hasClip) {
        // Both callbacks are in place before the clip starts, so its event and its last frame are
        // not missed.
        _timeline->setFrameEventCallFunc([this](ui::Frame* frame) { onHitFrameEvent(frame); });
        _timeline->setLastFrameCallFunc([this] { onHitLastFrame(); });
        _timeline->play("aniHit", false);
    }
    onItemHitBegan();
    if (!hasClip) {
        // Nothing to wait for: the use and its end happen now.
        reportData("its animation has no \"aniHit\"; each use happens at once");
        onHitLastFrame();
    }
}

void ItemWidget::onHitFrameEvent(ui::Frame* frame) {
    auto* event = dynamic_cast<ui::EventFrame*>(frame);
    // Only the first kHitEvent of a clip counts; _bHitDone turns repeats away.
    if (!event || event->getEvent() != kHitEvent || _bHitDone) return;
    performHit();
}

void ItemWidget::performHit() {
    _bHitDone = true;
    // Lowered before onItemHit, so hitCallback sees the remaining uses: 3 becomes 2, and 0 stays
    // 0.
    if (Widget* target = getTargetWidget()) target->setTag(std::max(0, target->getTag() - 1));
    onItemHit();
}

void ItemWidget::onHitLastFrame() {
    RefPtr<ItemWidget> keep(this);  // a callback may remove the form
    // A clip without the event still has to use up the target, or its tag would never reach 0 and
    // the gestures would not end.
    if (!_bHitDone) {
        if (_timeline && _timeline->IsAnimationInfoExists("aniHit"))
            reportData("its \"aniHit\" has no \"OnHit\" event; each use happens at the clip's end");
        performHit();
    }
    onItemHitEnd();
    _bGesturing = false;
    playClip("aniTriggerStand", false);
    // Fetched again, because the hit callbacks may have changed the targets. With a tag of 2 the
    // first gesture leaves 1 and shows the tip; the second leaves 0 and finishes.
    Widget* target = getTargetWidget();
    if (target && target->getTag() > 0) {
        showGestureTips();
    } else {
        hideGestureTips();
        if (_touchManager) _touchManager->removeTouchCallback();
        onFinishTriggerAnimation();
        // Without this flag the item stays at the target, ready for changeTargetWidget to send it
        // on.
        if (_bRestoreAfterGesture) restoreItem();
    }
    if (_timeline) {
        // Without this the clip started above would run the hit callbacks again at its own end.
        _timeline->clearFrameEventCallFunc();
        _timeline->clearLastFrameCallFunc();
    }
}

// ---------------------------------------------------------------- callbacks

void ItemWidget::onItemTrigger() {
    // Like the hooks below, this passes the event on only if the owner has set a callback.
    if (triggerCallback) triggerCallback(this);
}

void ItemWidget::onFinishTriggerAnimation() {
    if (finishTriggerCallback) finishTriggerCallback(this);
}

void ItemWidget::onItemClick() {
    if (clickCallback) clickCallback(this);
}

void ItemWidget::onItemHit() {
    // IngredientWidget overrides this hook; an override has to call the base, or hitCallback stays
    // silent.
    if (hitCallback) hitCallback(this);
}

void ItemWidget::onItemHitBegan() {
    if (hitBeganCallback) hitBeganCallback(this);
}

void ItemWidget::onItemHitEnd() {
    if (hitEndCallback) hitEndCallback(this);
}
