/*
 * Draws the tutorial hints: a finger, a tap mark and an indicator, all created hidden in init()
 * and then moved and shown on request. The show methods mostly start from autoHideGuide(), while
 * tracks and rolls replace the finger's running actions with a new endless sequence. The static
 * idle-hint helpers find the registered overlay and keep the timer on the calling node, under a
 * key the caller chooses.
 */
#include "GUI/UIGuideForm.h"

#include "Entity/AniList.h"
#include "GUI/UIManager.h"
#include "GUI/WindowId.h"
#include "Utils/MavUtils.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/EventListener.h"
#include "stage/scene/Director.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/LayoutReader.h"

using namespace stage;

namespace {
constexpr const char* kTag = "guide";
}  // namespace

UIGuideForm* UIGuideForm::create() { return createAuto<UIGuideForm>(); }

UIGuideForm::UIGuideForm() : LayoutForm(WINDOW_ID_GUIDE, kLayoutFile, kTag) { _bBackKeyEnabled = false; }

UIGuideForm::~UIGuideForm() {
    // onExit() clears the pointer, so this only acts when the listener is still registered. Its
    // callback captures this and must not outlive the form.
    if (_touchListener && Director::hasInstance())
        Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener);
}

bool UIGuideForm::init() {
    if (!Form::init()) return false;
    createUI();
    return true;
}

void UIGuideForm::createUI() {
    // The result is not needed: the hints are added to the overlay itself, so they work without
    // the layout.
    attachLayout("the hints show without it");

    // Asked before every scene-graph listener, claims nothing, so it never
    // blocks a touch.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, kTouchPriority);
    _touchListener = listener;

    _finger = createHint(kFingerAniId);
    _tapMark = createHint(kClickAniId);
    _indicator = createHint(kIndicatorAniId);
}

Node* UIGuideForm::createHint(int aniId) {
    AniList* anis = AniList::getInstance();
    Node* hint = anis->getAnimationByID(aniId);
    if (!hint) {
        // The overlay keeps working with an empty node: the hint is just not seen.
        STAGE_LOG_ERROR(kTag, "animation %d cannot be loaded; its hint stays empty", aniId);
        // An empty node instead of null lets the show and hide methods use the three hint pointers
        // without checks.
        hint = Node::create();
    }
    addChild(hint);
    if (ui::ActionTimeline* timeline = anis->getActionTimeByID(aniId, true, true)) {
        timeline->setTag(kHintTimelineTag);
        hint->runAction(timeline);
    } else {
        STAGE_LOG_WARN(kTag, "animation %d has no timeline; its hint stands still", aniId);
    }
    hint->setVisible(false);
    return hint;
}

void UIGuideForm::onExit() {
    Form::onExit();
    if (_touchListener) {
        // A fixed-priority listener is not tied to a node, so leaving the scene has to remove it
        // explicitly.
        Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener);
        _touchListener = nullptr;
    }
}

bool UIGuideForm::onTouchBegan(Touch*, Event*) { return false; }

// Stops every action on the node, the tagged timeline from createHint() included, not just the
// current track or roll.
void UIGuideForm::stopFinger() { _finger->stopAllActions(); }

void UIGuideForm::autoHideGuide() {
    _tapMark->setVisible(false);
    _indicator->setVisible(false);
    stopFinger();
    _finger->setVisible(false);
}

void UIGuideForm::showClick(const Vec2& p) {
    autoHideGuide();
    _tapMark->setPosition(p);
    _tapMark->setVisible(true);
}

void UIGuideForm::showIndicator(const Vec2& p) {
    autoHideGuide();
    _indicator->setPosition(p);
    _indicator->setVisible(true);
}

void UIGuideForm::showSlideGuide(const Vec2& from, const Vec2& to) {
    autoHideGuide();
    _finger->setPosition(from);
    _finger->setVisible(true);
    startTrack({from, to});
}

void UIGuideForm::startTrack(const std::vector<Vec2>& points) {
    stopFinger();
    std::vector<FiniteTimeAction*> steps;
    // Each round begins by jumping back to the first point, so the finger never slides backwards.
    // From (0, 0) to (300, 400) is 500 units, which takes 1.25 s at 400 units per second, followed
    // by the 1 s pause. An empty list leaves only the pause.
    if (!points.empty()) steps.push_back(Place::create(points.front()));
    for (size_t i = 1; i < points.size(); ++i)
        steps.push_back(MoveTo::create(points[i - 1].distance(points[i]) / kTrackSpeed, points[i]));
    steps.push_back(DelayTime::create(kTrackPause));
    _finger->runAction(RepeatForever::create(Sequence::create(steps)));
}

void UIGuideForm::showRoll(const Vec2& start, const Vec2& centre) {
    _finger->setPosition(start);
    _finger->setVisible(true);
    startRoll(start, centre);
}

void UIGuideForm::startRoll(const Vec2& start, const Vec2& centre) {
    stopFinger();
    // The start point is stored on the node as text before the sequence runs; the last step of
    // each round hands the same node to restoreWidgetPosition().
    _finger->setUserString(mav::MavUtils::pointToString(start));
    const Vec2 reach(kRollReach, 0);
    std::vector<FiniteTimeAction*> steps{MoveTo::create(kRollApproach, centre)};
    // The motion is purely sideways: with the centre at x 300 a swing visits 200, 300, 400 and
    // 300. Five swings of four 0.3 s legs plus the 0.5 s approach make a round of 6.5 s.
    for (int i = 0; i < kRollSwings; ++i) {
        steps.push_back(MoveTo::create(kRollLeg, centre - reach));
        steps.push_back(MoveTo::create(kRollLeg, centre));
        steps.push_back(MoveTo::create(kRollLeg, centre + reach));
        steps.push_back(MoveTo::create(kRollLeg, centre));
    }
    Node* finger = _finger;
    steps.push_back(CallFunc::create([this, finger] { restoreWidgetPosition(finger, 0); }));
    _finger->runAction(RepeatForever::create(Sequence::create(steps)));
}

void UIGuideForm::hideClick() { _tapMark->setVisible(false); }

void UIGuideForm::hideIndicator() { _indicator->setVisible(false); }

void UIGuideForm::hideTrack() {
    stopFinger();
    _finger->setVisible(false);
}

void UIGuideForm::hideGuide() { _finger->setVisible(false); }

UIGuideForm* UIGuideForm::current() {
    // The cast also gives null when the form registered under this id is of another type, so
    // callers must check the result.
    return dynamic_cast<UIGuideForm*>(UIManager::getInstance()->findForm(WINDOW_ID_GUIDE));
}

void UIGuideForm::cancelIdleHint(stage::Node* owner, const std::string& key) {
    // The two halves are independent: without an overlay the owner's timer is still dropped, and
    // with a null owner the hints are still hidden.
    if (UIGuideForm* overlay = current()) overlay->autoHideGuide();
    if (owner) owner->unschedule(key);
}

void UIGuideForm::rearmIdleHint(stage::Node* owner, float delay, const std::string& key,
                                std::function<void(float)> onIdle) {
    // Dropping the pending timer first restarts the count: with a delay of 2 s, rearming after 1.5
    // s makes the hint due 3.5 s after the first arming.
    cancelIdleHint(owner, key);
    if (owner) owner->scheduleOnce(std::move(onIdle), delay, key);
}
