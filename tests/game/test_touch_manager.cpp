// Touch input through real touches on the virtual clock: taps, double taps,
// presses and strokes reaching the target's handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GUI/CTouchManager.h"
#include "GUI/SampleGestures.h"
#include "stage/anim/ParticleSystem.h"
#include "stage/base/Clock.h"
#include "stage/base/Log.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/EventListener.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"

using namespace stage;
using namespace FingerRecognizer;

namespace {

// A target with member-function handlers, the way the item widget hands them over.
class TouchTarget : public Node {
public:
    static TouchTarget* create() { return createAuto<TouchTarget>(); }
    void onClick(int kind, Vec2 point) {
        log.push_back("click " + std::to_string(kind));
        points.push_back(point);
    }
    void onGesture(int kind) { log.push_back("gesture " + std::to_string(kind)); }
    std::vector<std::string> log;
    std::vector<Vec2> points;
};

// Handlers inherited from a base, taking the point by reference.
class BaseTarget : public Node {
public:
    void onClick(int kind, const Vec2&) { clicks.push_back(kind); }
    void onGesture(int kind) { gestures.push_back(kind); }
    std::vector<int> clicks, gestures;
};
class DerivedTarget : public BaseTarget {
public:
    static DerivedTarget* create() { return createAuto<DerivedTarget>(); }
};

using Log = std::vector<std::string>;

class TouchManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = Director::getInstance();
        director->reset();
        director->setOpenGLView(nullptr);  // 960 x 640 window, view = design units
        director->setAnimationInterval(1.0f / 60.0f);
        scene = Scene::create();
        director->runWithScene(scene);

        target = TouchTarget::create();
        target->setContentSize(Size(100, 100));
        target->setPosition(Vec2(100, 100));  // world box (100,100)-(200,200)
        scene->addChild(target, 1);
        manager = CTouchManager::create(target, &TouchTarget::onClick, &TouchTarget::onGesture);
        ASSERT_NE(manager, nullptr);
        target->addChild(manager);
        manager->addTouchCallback();
    }
    void TearDown() override { director->reset(); }

    EventDispatcher* dispatcher() { return director->getEventDispatcher(); }
    const Log& log() const { return target->log; }
    void frames(int n) { director->advanceFrames(n); }

    void down(Vec2 p, int id = 1) {
        dispatcher()->queueTouch(TouchPhase::Began, id, p);
        frames(1);
    }
    void move(Vec2 p, int id = 1) {
        dispatcher()->queueTouch(TouchPhase::Moved, id, p);
        frames(1);
    }
    void up(Vec2 p, int id = 1) {
        dispatcher()->queueTouch(TouchPhase::Ended, id, p);
        frames(1);
    }
    // Down, held for `held` frames, up: the touch lasts `held` frames.
    void touch(Vec2 p, int held) {
        down(p);
        frames(held - 1);
        up(p);
    }
    void tap(Vec2 p) { touch(p, 2); }

    // Draws a shape given in view orientation (y down) with its top-left at `at`
    // (world), one move per frame, lasting at least `minFrames` frames.
    void stroke(const Path2D& shape, Vec2 at, int minFrames = 20) {
        auto world = [&](const Point2D& q) { return Vec2(at.x + float(q.x), at.y - float(q.y)); };
        down(world(shape.front()));
        int used = 1;
        for (const Point2D& q : shape) {
            move(world(q));
            ++used;
        }
        if (used < minFrames) frames(minFrames - used);
        up(world(shape.back()));
    }

    Director* director = nullptr;
    Scene* scene = nullptr;
    TouchTarget* target = nullptr;
    CTouchManager* manager = nullptr;
    const Vec2 inside{150, 150};
    const Vec2 outside{700, 500};
};

Path2D scaled(const Path2D& path, double s) {
    Path2D out;
    for (const Point2D& p : path) out.emplace_back(p.x * s, p.y * s);
    return out;
}

}  // namespace

TEST_F(TouchManagerTest, SingleTapIsReportedOnlyAfterTheDoubleTapWindow) {
    tap(inside);
    EXPECT_TRUE(log().empty());
    EXPECT_TRUE(manager->isTapPending());
    frames(8);
    EXPECT_TRUE(log().empty());
    frames(6);
    EXPECT_EQ(log(), (Log{"click 0"}));
    // The end point in view coordinates (y down from the top of 640).
    EXPECT_EQ(target->points[0], Vec2(150, 490));
    frames(60);
    EXPECT_EQ(log(), (Log{"click 0"}));
}

TEST_F(TouchManagerTest, SecondTapWithinTheWindowIsOneDoubleTapAndNoTap) {
    tap(inside);
    frames(3);
    tap(Vec2(160, 140));
    EXPECT_EQ(log(), (Log{"click 1"}));
    EXPECT_EQ(target->points[0], Vec2(160, 500));
    frames(60);
    EXPECT_EQ(log(), (Log{"click 1"}));
}

// The first tap's timer must not fire for a third tap: its tap waits its own 0.2 s.
TEST_F(TouchManagerTest, TapAfterADoubleTapWaitsItsFullWindow) {
    tap(inside);  // arms the timer
    tap(inside);  // double tap
    tap(inside);  // a new first tap
    EXPECT_EQ(log(), (Log{"click 1"}));
    frames(9);  // past the first tap's deadline
    EXPECT_EQ(log(), (Log{"click 1"}));
    frames(4);
    EXPECT_EQ(log(), (Log{"click 1", "click 0"}));
}

TEST_F(TouchManagerTest, ShortTouchOutsideTheTargetReportsNothing) {
    tap(inside);
    tap(inside);
    ASSERT_EQ(log(), (Log{"click 1"}));
    // After a double tap a stray tap must not come out as another double tap.
    tap(outside);
    frames(30);
    EXPECT_EQ(log(), (Log{"click 1"}));
    // Nor does it end a pending tap.
    tap(inside);
    tap(outside);
    frames(30);
    EXPECT_EQ(log(), (Log{"click 1", "click 0"}));
}

TEST_F(TouchManagerTest, StillPressOf200msIsATapAtOnceWherever) {
    for (Vec2 p : {inside, outside}) {
        target->log.clear();
        touch(p, 12);  // 12 frames = 200 ms
        EXPECT_EQ(log(), (Log{"click 0"})) << p.x;
        frames(30);
        EXPECT_EQ(log(), (Log{"click 0"})) << p.x;
        EXPECT_FALSE(manager->isTapPending());
    }
}

// 199 ms is short, 200 ms long (1 ms frames).
TEST_F(TouchManagerTest, TwoHundredMillisecondsIsTheLongTouchBoundary) {
    director->setAnimationInterval(0.001f);
    touch(inside, 199);
    EXPECT_TRUE(log().empty());
    EXPECT_TRUE(manager->isTapPending());
    frames(250);
    EXPECT_EQ(log(), (Log{"click 0"}));

    target->log.clear();
    touch(inside, 200);
    EXPECT_EQ(log(), (Log{"click 0"}));
    EXPECT_FALSE(manager->isTapPending());
}

// Time is the frame clock: a wall-clock step during a touch changes nothing.
TEST_F(TouchManagerTest, WallClockStepDoesNotChangeATouchsLength) {
    bool wasPinned = Clock::isPinned();
    Clock::pinEpoch(1.7e9);
    down(inside);
    Clock::pinEpoch(1.7e9 + 3600);  // the clock jumps an hour
    frames(2);
    up(inside);
    EXPECT_TRUE(log().empty());
    EXPECT_TRUE(manager->isTapPending());
    frames(15);
    EXPECT_EQ(log(), (Log{"click 0"}));
    if (!wasPinned) Clock::unpin();
}

TEST_F(TouchManagerTest, StrokesAnywhereReachTheGestureHandlerWithTheirKind) {
    SampleGestures s;
    Path2D horizontal;
    for (int i = 0; i < 20; ++i) horizontal.emplace_back(i * 10, 0);
    Path2D scribble;  // a zigzag across
    for (int i = 0; i < 30; ++i) scribble.emplace_back(i * 10, (i % 2) * 80);
    struct Case {
        const char* name;
        Path2D shape;
        Log expected;
    };
    std::vector<Case> cases = {
        {"down line", scaled(s.getGestureUpToDownLine(), 10), {"gesture 2"}},
        {"up line", scaled(s.getGestureDownToUpLine(), 10), {"gesture 3"}},
        {"circle", s.getGestureCircle(), {"gesture 14"}},
        {"reverse circle", s.getGestureCircleR(), {"gesture 15"}},
        {"out and back", s.getSwipeRight(), {"gesture 33"}},
        {"straight line (score just over 0.5)", horizontal, {"gesture 33"}},
        {"scribble", scribble, {"gesture 34"}},
    };
    for (const Case& c : cases) {
        target->log.clear();
        stroke(c.shape, Vec2(500, 500));  // far from the target's box
        frames(30);
        EXPECT_EQ(log(), c.expected) << c.name;
        EXPECT_TRUE(manager->getPoints().empty()) << c.name;
    }
}

// A stroke begun while a tap waits keeps its whole path when the tap is reported.
TEST_F(TouchManagerTest, PendingTapDoesNotCutAStrokeUnderWay) {
    Path2D circle = SampleGestures().getGestureCircle();
    auto world = [](const Point2D& q) { return Vec2(400 + float(q.x), 600 - float(q.y)); };
    tap(inside);
    down(world(circle.front()));
    for (size_t i = 0; i < circle.size(); ++i) {
        move(world(circle[i]));
        EXPECT_EQ(manager->getPoints().size(), i + 1);
    }
    EXPECT_EQ(log(), (Log{"click 0"}));  // the tap, reported during the stroke
    up(world(circle.back()));
    EXPECT_EQ(log(), (Log{"click 0", "gesture 14"}));
}

TEST_F(TouchManagerTest, EachTouchStartsWithAnEmptyPath) {
    // A quick moved tap inside leaves its points while the tap waits...
    down(inside);
    move(Vec2(152, 150));
    up(Vec2(152, 150));
    EXPECT_EQ(manager->getPoints().size(), 1u);
    // ...the next touch starts afresh.
    down(outside);
    EXPECT_TRUE(manager->getPoints().empty());
    frames(12);
    up(outside);
    EXPECT_EQ(log(), (Log{"click 0", "click 0"}));
}

TEST_F(TouchManagerTest, CancelAfterAFirstTapDropsIt) {
    tap(inside);
    down(inside);
    dispatcher()->queueTouch(TouchPhase::Cancelled, 1, inside);
    frames(1);
    EXPECT_FALSE(manager->isTapPending());
    EXPECT_FALSE(manager->getEffectNode()->isVisible());
    EXPECT_EQ(manager->getEffectNode()->getChildrenCount(), 0u);
    frames(60);
    EXPECT_TRUE(log().empty());
}

TEST_F(TouchManagerTest, EffectFollowsTheFingerWithOneParticlePerTouch) {
    Node* effect = manager->getEffectNode();
    EXPECT_EQ(effect->getParent(), manager);
    EXPECT_EQ(effect->getLocalZOrder(), 10);
    EXPECT_FALSE(effect->isVisible());

    down(Vec2(300, 300));
    EXPECT_TRUE(effect->isVisible());
    ASSERT_EQ(effect->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<ParticleSystem*>(effect->getChildren()[0]), nullptr);
    // The manager sits in the target at (100, 100).
    EXPECT_EQ(effect->getPosition(), Vec2(200, 200));
    move(Vec2(320, 280));
    EXPECT_EQ(effect->getPosition(), Vec2(220, 180));
    up(Vec2(320, 280));
    EXPECT_FALSE(effect->isVisible());
    EXPECT_EQ(effect->getChildrenCount(), 0u);
}

TEST_F(TouchManagerTest, ListenerIsRegisteredOnceAndRemovalStopsReacting) {
    size_t before = dispatcher()->listenerCount();
    manager->addTouchCallback();
    EXPECT_EQ(dispatcher()->listenerCount(), before);
    EXPECT_TRUE(manager->isListening());

    manager->removeTouchCallback();
    EXPECT_EQ(dispatcher()->listenerCount(), before - 1);
    manager->removeTouchCallback();
    EXPECT_EQ(dispatcher()->listenerCount(), before - 1);
    touch(inside, 12);
    tap(inside);
    frames(30);
    EXPECT_TRUE(log().empty());

    manager->addTouchCallback();
    touch(inside, 12);
    EXPECT_EQ(log(), (Log{"click 0"}));
}

// Stopping mid-touch: the touch's end never comes, so nothing of it may linger.
TEST_F(TouchManagerTest, RemovingTheListenerDuringATouchClearsItsTraces) {
    tap(inside);
    down(Vec2(300, 300));
    move(Vec2(310, 300));
    manager->removeTouchCallback();
    EXPECT_FALSE(manager->getEffectNode()->isVisible());
    EXPECT_EQ(manager->getEffectNode()->getChildrenCount(), 0u);
    EXPECT_TRUE(manager->getPoints().empty());
    up(Vec2(310, 300));
    frames(30);
    EXPECT_TRUE(log().empty());
}

TEST_F(TouchManagerTest, TouchIsNotSwallowed) {
    // A swallowing button below the manager still gets the whole touch.
    Node* button = Node::create();
    scene->addChild(button, 0);
    Log buttonLog;
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [&](Touch*, Event*) {
        buttonLog.push_back("began");
        return true;
    };
    l->onTouchEnded = [&](Touch*, Event*) { buttonLog.push_back("ended"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, button);
    touch(inside, 12);
    EXPECT_EQ(buttonLog, (Log{"began", "ended"}));
    EXPECT_EQ(log(), (Log{"click 0"}));
}

TEST_F(TouchManagerTest, RemovingTheTargetWithATapPendingReportsNothing) {
    tap(inside);
    target->retain();
    target->removeFromParent();
    frames(30);
    EXPECT_TRUE(target->log.empty());
    target->release();
    frames(1);
}

TEST_F(TouchManagerTest, HandlerMayRemoveTheManager) {
    Node* holder = Node::create();
    holder->setContentSize(Size(100, 100));
    scene->addChild(holder, 2);
    int calls = 0;
    CTouchManager* second = nullptr;
    second = CTouchManager::create(
        holder, [&](int, const Vec2&) { ++calls, second->removeFromParent(); }, nullptr);
    ASSERT_NE(second, nullptr);
    holder->addChild(second);
    second->addTouchCallback();
    touch(Vec2(50, 50), 12);  // long press: dispatched from the touch callback
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    touch(Vec2(50, 50), 12);
    EXPECT_EQ(calls, 1);
}

TEST_F(TouchManagerTest, MissingHandlersAreSkipped) {
    Node* holder = Node::create();
    holder->setContentSize(Size(100, 100));
    scene->addChild(holder, 2);
    CTouchManager* bare = CTouchManager::create(holder, nullptr, nullptr);
    ASSERT_NE(bare, nullptr);
    holder->addChild(bare);
    bare->addTouchCallback();
    touch(Vec2(50, 50), 12);
    stroke(SampleGestures().getGestureCircle(), Vec2(400, 600));
    tap(Vec2(50, 50));
    frames(30);
    EXPECT_EQ(bare->getCurrentKind(), E_INPUT_CLICK);
}

TEST_F(TouchManagerTest, InheritedMemberHandlersAreCalledOnTheTarget) {
    DerivedTarget* other = DerivedTarget::create();
    other->setContentSize(Size(100, 100));
    other->setPosition(Vec2(600, 100));
    scene->addChild(other, 2);
    CTouchManager* m = CTouchManager::create(other, &BaseTarget::onClick, &BaseTarget::onGesture);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getTarget(), other);
    other->addChild(m);
    m->addTouchCallback();
    tap(Vec2(650, 150));
    tap(Vec2(650, 150));
    stroke(SampleGestures().getGestureCircle(), Vec2(300, 600));
    EXPECT_EQ(other->clicks, (std::vector<int>{1}));
    EXPECT_EQ(other->gestures, (std::vector<int>{14}));
}
