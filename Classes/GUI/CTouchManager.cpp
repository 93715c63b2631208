/*
 * Sorts raw touches into clicks, double clicks and gesture kinds and passes them to the two
 * handlers stored at init. A touch start empties the path, moves append to it, and the end picks
 * one of two routes: a long touch is judged and reported at once, a short one goes through the tap
 * timer. The pending flag and the timer under kClickTimerKey belong together, so code that drops a
 * tap has to clear both. Handlers are called last, once the manager's own state is ready for
 * another touch.
 */
#include "GUI/CTouchManager.h"

#include <cmath>
#include <utility>

#include "Utils/GTools.h"
#include "stage/anim/ParticleSystem.h"
#include "stage/app/GLView.h"
#include "stage/base/Log.h"
#include "stage/input/Event.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/EventListener.h"
#include "stage/scene/Director.h"

using namespace stage;
using namespace FingerRecognizer;

namespace {
constexpr const char* kTag = "touch";
constexpr int kEffectZOrder = 10;
}  // namespace

CTouchManager* CTouchManager::create(Node* target, ClickHandler clickHandler, GestureHandler gestureHandler) {
    auto* manager = new CTouchManager();
    if (manager->initWithTarget(target, std::move(clickHandler), std::move(gestureHandler))) {
        manager->autorelease();
        return manager;
    }
    // The new object still holds its first reference, so this release destroys it.
    manager->release();
    return nullptr;
}

CTouchManager::~CTouchManager() {
    // The listener's lambdas hold a bare this, so it has to go before the manager does; during
    // shutdown the director may already be gone.
    if (_touchListener && Director::hasInstance())
        Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener);
}

bool CTouchManager::initWithTarget(Node* target, ClickHandler clickHandler, GestureHandler gestureHandler) {
    if (!Layer::init()) return false;
    _target = target;
    _clickHandler = std::move(clickHandler);
    _gestureHandler = std::move(gestureHandler);
    _recognizer.loadTemplates();
    _bTapPending = false;
    // The container is what moves with the finger; particles sit at its origin and need no
    // positioning of their own.
    _effectNode = Node::create();
    addChild(_effectNode, kEffectZOrder);
    _effectNode->setVisible(false);
    return true;
}

void CTouchManager::addTouchCallback() {
    // A second listener would report each touch twice.
    if (_touchListener) return;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    _touchListener = listener;
}

void CTouchManager::removeTouchCallback() {
    if (!_touchListener) return;
    Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener);
    _touchListener = nullptr;
    // The end of a touch under way will never come: drop what it left.
    hideEffect();
    unschedule(kClickTimerKey);
    _bTapPending = false;
    _points.clear();
}

// Returning true claims the touch; without it the listener would get no move or end for it.
bool CTouchManager::onTouchBegan(Touch* touch, Event*) {
    auto* particle = ParticleSystem::create(kTouchEffectFile);
    particle->setPosition(Vec2::ZERO);
    _effectNode->addChild(particle);
    EffectFollow(touch);
    _effectNode->setVisible(true);
    _touchStart = MilliSecondNow();
    // Each touch records its own path; a pending tap keeps only its end point.
    _points.clear();
    return true;
}

void CTouchManager::onTouchMoved(Touch* touch, Event*) {
    EffectFollow(touch);
    FingerRecord(touch);
}

void CTouchManager::onTouchEnded(Touch* touch, Event*) {
    hideEffect();
    _endPoint = viewPosition(touch);
    // A touch begun at 1000 ms and lifted at 1200 gives 200 and counts as long; lifted at 1199 it
    // gives 199 and takes the tap route.
    int64_t elapsed = MilliSecondNow() - _touchStart;

    if (elapsed >= kLongTouchMillis) {
        FingerJudge();
        DoSomething();
        return;
    }

    // The box test takes the touch's world location; _endPoint cannot serve here because it is in
    // view coordinates with y down.
    bool inside = _target && GTools::getInstance()->toWorldRect(_target).containsPoint(touch->getLocation());
    if (!inside) {
        // A short touch away from the target is no input for it.
        _points.clear();
        return;
    }
    // The first tap reports nothing yet, since only the timer running out proves that no second
    // tap followed.
    if (!_bTapPending) {
        scheduleOnce([this](float dt) { Click(dt); }, kDoubleTapSeconds, kClickTimerKey);
        _bTapPending = true;
        return;
    }
    // The timer must stop before the double click is reported, or the first tap would follow as a
    // click of its own. Taps ending at 0 and 150 ms take this path.
    unschedule(kClickTimerKey);
    DoubleClick();
    DoSomething();
}

void CTouchManager::onTouchCancelled(Touch*, Event*) {
    hideEffect();
    unschedule(kClickTimerKey);
    _bTapPending = false;
    _points.clear();
}

void CTouchManager::Click(float) {
    if (!_bTapPending) return;
    // Cleared before the handler runs, so that a tap made from then on counts as a first one
    // again.
    _bTapPending = false;
    _currentKind = E_INPUT_CLICK;
    // The points belong to whatever touch is under way now; began empties them.
    if (_clickHandler) _clickHandler(_currentKind, _endPoint);
}

// An empty path means the finger never moved, which is a press and counts as a click. Otherwise
// the kind starts as unknown and is replaced only by a score above 0.5; exactly 0.5 stays unknown.
void CTouchManager::FingerJudge() {
    if (_points.empty()) {
        _currentKind = E_INPUT_CLICK;
        return;
    }
    _currentKind = E_INPUT_UNKNOWN;
    RecognitionResult result = _recognizer.recognize(_points);
    STAGE_LOG_DEBUG(kTag, "gesture score = %f", result.second);
    if (result.second > 0.5) _currentKind = result.first;
}

int64_t CTouchManager::MilliSecondNow() {
    // Rounded, not cut off: 1.2346 s becomes 1235 ms.
    return static_cast<int64_t>(std::llround(Director::getInstance()->getElapsedTime() * 1000.0));
}

void CTouchManager::EffectFollow(Touch* touch) { _effectNode->setPosition(convertToNodeSpace(touch->getLocation())); }

// Path points use the same view coordinates as the end point.
void CTouchManager::FingerRecord(Touch* touch) {
    Vec2 p = viewPosition(touch);
    _points.emplace_back(static_cast<double>(p.x), static_cast<double>(p.y));
}

void CTouchManager::DoubleClick() {
    _bTapPending = false;
    _currentKind = E_INPUT_DOUBLE_CLICK;
}

void CTouchManager::DoSomething() {
    // Local copies keep the reported values fixed even if the handler changes the manager's state.
    int kind = _currentKind;
    Vec2 end = _endPoint;
    // Emptied before the call, so the handler finds the manager ready for the next touch.
    _points.clear();
    // Kinds 0 and 1 carry the end point to the click handler; higher kinds go to the gesture
    // handler without a point.
    if (kind > E_INPUT_DOUBLE_CLICK) {
        if (_gestureHandler) _gestureHandler(kind);
    } else if (_clickHandler) {
        _clickHandler(kind, end);
    }
}

Vec2 CTouchManager::viewPosition(const Touch* touch) {
    Director* director = Director::getInstance();
    Vec2 p = touch->getLocation();
    if (GLView* view = director->getOpenGLView()) return view->designPointToFrame(p);
    // Without a view only the y axis is flipped: in a window 640 high, y 600 becomes 40.
    return Vec2(p.x, director->getWinSize().height - p.y);
}

void CTouchManager::hideEffect() {
    _effectNode->removeAllChildren();
    _effectNode->setVisible(false);
}
