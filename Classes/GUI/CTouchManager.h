#pragma once
// Taps, double taps and one-stroke gestures for one target node.
//
// The manager is a layer its user adds as a child of the target. Once
// addTouchCallback() has registered its listener it watches every touch on
// the screen: it claims each one without swallowing it (buttons below still
// get it), shows the touch particle under the finger, records the path, and
// when the finger lifts calls the target's click or gesture handler:
//
// - a touch of 200 ms or more that never moved: click(0, end point), at once,
//   wherever it ends;
// - a touch of 200 ms or more that moved: gesture(kind), wherever it was
//   drawn; kind is the recognised template (2, 3, 14, 15, 33) when the score
//   is above 0.5, otherwise 34;
// - a shorter touch ending inside the target's world box: the first one arms
//   a 0.2 s timer and gives click(0, end point) when it runs out; a second
//   one before then gives click(1, end point) instead, and the first tap is
//   never reported;
// - a shorter touch ending outside the target: nothing.
//
// Times come from the frame clock, so a wall-clock step cannot turn a short
// touch into a long one. A cancelled touch drops a pending tap and reports
// nothing; removeTouchCallback() does the same for a touch under way.
#include <cstdint>
#include <functional>

#include "GUI/GeometricRecognizer.h"
#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"
#include "stage/scene/Scene.h"

namespace stage {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace stage

class CTouchManager : public stage::Layer {
public:
    // kind (E_INPUT_KIND 0 or 1) and the end point in view coordinates.
    using ClickHandler = std::function<void(int, const stage::Vec2&)>;
    // kind (E_INPUT_KIND 2 or above).
    using GestureHandler = std::function<void(int)>;

    // Key of the delayed single tap on the manager's timers.
    static constexpr const char* kClickTimerKey = "CTouchManager::Click";
    // Touches of this many milliseconds or more are judged as strokes or presses.
    static constexpr int64_t kLongTouchMillis = 200;
    // Wait for a second tap.
    static constexpr float kDoubleTapSeconds = 0.2f;
    static constexpr const char* kTouchEffectFile = "animation/TouchEffect.plist";

    // Not yet listening; null when the layer cannot be initialised.
    static CTouchManager* create(stage::Node* target, ClickHandler clickHandler, GestureHandler gestureHandler);

    // The target's member functions as handlers: click(int, point), gesture(int).
    template <class U, class T, class P>
    static CTouchManager* create(U* target, void (T::*click)(int, P), void (T::*gesture)(int)) {
        T* self = target;
        ClickHandler onClick;
        GestureHandler onGesture;
        if (self && click) onClick = [self, click](int kind, const stage::Vec2& p) { (self->*click)(kind, p); };
        if (self && gesture) onGesture = [self, gesture](int kind) { (self->*gesture)(kind); };
        return create(target, std::move(onClick), std::move(onGesture));
    }

    CTouchManager() = default;
    ~CTouchManager() override;

    bool initWithTarget(stage::Node* target, ClickHandler clickHandler, GestureHandler gestureHandler);

    // Starts listening; nothing when already listening.
    void addTouchCallback();
    // Stops listening and forgets a touch under way and a pending tap;
    // nothing when not listening.
    void removeTouchCallback();
    bool isListening() const { return _touchListener != nullptr; }

    // The listener's callbacks.
    virtual bool onTouchBegan(stage::Touch* touch, stage::Event* event);
    virtual void onTouchMoved(stage::Touch* touch, stage::Event* event);
    virtual void onTouchEnded(stage::Touch* touch, stage::Event* event);
    virtual void onTouchCancelled(stage::Touch* touch, stage::Event* event);

    // The delayed single tap (the timer's elapsed time is ignored).
    void Click(float);
    // Classifies a touch of 200 ms or more.
    void FingerJudge();
    // Frame-clock milliseconds (monotonic; virtual in headless runs).
    static int64_t MilliSecondNow();

    // ---- building blocks of the handlers
    void EffectFollow(stage::Touch* touch);
    void FingerRecord(stage::Touch* touch);
    void DoubleClick();
    // Hands the current kind to the matching handler and empties the points.
    void DoSomething();

    // ---- state (diagnostics and tests)
    stage::Node* getTarget() const { return _target; }
    stage::Node* getEffectNode() const { return _effectNode; }
    const FingerRecognizer::Path2D& getPoints() const { return _points; }
    const stage::Vec2& getEndPoint() const { return _endPoint; }
    int getCurrentKind() const { return _currentKind; }
    bool isTapPending() const { return _bTapPending; }
    const FingerRecognizer::GeometricRecognizer& getRecognizer() const { return _recognizer; }

private:
    // The touch's position in view coordinates (top-left origin, y down).
    static stage::Vec2 viewPosition(const stage::Touch* touch);
    void hideEffect();

    stage::Node* _target = nullptr;  // not retained: the target owns the manager
    ClickHandler _clickHandler;
    GestureHandler _gestureHandler;
    FingerRecognizer::GeometricRecognizer _recognizer;
    stage::Node* _effectNode = nullptr;  // child at z 10
    stage::RefPtr<stage::EventListenerTouchOneByOne> _touchListener;
    FingerRecognizer::Path2D _points;
    stage::Vec2 _endPoint;
    int _currentKind = FingerRecognizer::E_INPUT_CLICK;
    int64_t _touchStart = 0;
    bool _bTapPending = false;
};
