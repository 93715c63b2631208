/*
 * Runs the scheduler frame by frame and pins down on which frame a timer fires, how often, and
 * what later calls or changes to the node do to it. The tests register callbacks through a node,
 * or directly with the scheduler in the global case, then advance the stage by whole frames of
 * 1/60 s and compare counters or frame numbers. Callbacks record into locals of the test by
 * reference, so the frames must run before the test body ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "StageFixture.h"
#include "stage/scene/Node.h"
#include "stage/scene/Scheduler.h"

using namespace stage;

class SchedulerTest : public StageTest {
protected:
    // The scene keeps the node alive after this returns, so the bare pointer is good only while
    // the node stays in the scene.
    Node* attached() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
};

TEST_F(SchedulerTest, OneShotFiresOnTheFrameItsDelayIsUp) {
    Node* n = attached();
    std::vector<uint64_t> firedAt;
    n->scheduleOnce([&](float) { firedAt.push_back(director->getTotalFrames()); }, 1.0f, "once");
    frames(59);
    EXPECT_TRUE(firedAt.empty());
    frames(1);  // frame 60 reaches 1 s
    ASSERT_EQ(firedAt.size(), 1u);
    EXPECT_EQ(firedAt[0], 59u);  // counted before the frame ends
    frames(120);
    EXPECT_EQ(firedAt.size(), 1u);
    EXPECT_FALSE(n->isScheduled("once"));
}

TEST_F(SchedulerTest, IntervalWithRepeatAndDelay) {
    Node* n = attached();
    std::vector<uint64_t> at;
    // First after 0.5 s, then every 0.25 s, three runs in all.
    n->schedule([&](float) { at.push_back(director->getTotalFrames() + 1); }, 0.25f, 2, 0.5f, "tick");
    frames(200);
    // 0.5 s is 30 frames and 0.25 s is 15, hence 30, 45, 60. The repeat count of 2 does not
    // include the first run.
    EXPECT_EQ(at, (std::vector<uint64_t>{30, 45, 60}));
}

TEST_F(SchedulerTest, EveryFrameWithZeroInterval) {
    Node* n = attached();
    int count = 0;
    n->schedule([&](float) { ++count; }, "f");
    frames(10);
    EXPECT_EQ(count, 10);
}

TEST_F(SchedulerTest, RearmingTheSameKeyReplacesAndRestarts) {
    Node* n = attached();
    int a = 0, b = 0;
    n->scheduleOnce([&](float) { ++a; }, 1.0f, "idle");
    frames(50);
    n->scheduleOnce([&](float) { ++b; }, 1.0f, "idle");  // counts again from now
    EXPECT_EQ(director->getScheduler()->timerCount(), 1u);
    // After 100 frames in all, the first timer would have fired at 60, while its replacement has
    // only 50 of its 60 behind it.
    frames(50);
    EXPECT_EQ(a + b, 0);
    frames(10);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST_F(SchedulerTest, TimerOnANodeThatIsNotRunningWaitsUntilItRuns) {
    // Held by a RefPtr because no parent owns the node during the 30 detached frames. Those count
    // for nothing: 0.1 s is 6 frames, all of them after addChild.
    RefPtr<Node> n = Node::create();
    int fired = 0;
    n->scheduleOnce([&](float) { ++fired; }, 0.1f, "t");
    frames(30);
    EXPECT_EQ(fired, 0);
    scene->addChild(n);
    frames(5);
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, PauseHoldsTimersAndResumeContinues) {
    Node* n = attached();
    Node* child = Node::create();
    n->addChild(child);
    int mine = 0, childs = 0;
    n->schedule([&](float) { ++mine; }, "m");
    child->schedule([&](float) { ++childs; }, "c");
    n->pause();
    frames(5);
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(childs, 5);  // pause does not reach the children
    n->resume();
    frames(5);
    EXPECT_EQ(mine, 5);
}

TEST_F(SchedulerTest, RemovingTheNodeFromItsOwnTimerIsSafe) {
    Node* n = attached();
    int other = 0;
    Node* sibling = attached();
    n->scheduleOnce([n](float) { n->removeFromParent(true); }, 0.0f, "die");
    sibling->schedule([&](float) { ++other; }, "keep");
    frames(3);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(other, 3);
}

TEST_F(SchedulerTest, CallbackMayUnscheduleOthersAndRearmItself) {
    Node* n = attached();
    int a = 0, b = 0, again = 0;
    n->schedule(
        [&](float) {
            ++a;
            n->unschedule("b");
        },
        "a");
    // "a" was registered first and removes "b" before its first run, so b stays 0.
    n->schedule([&](float) { ++b; }, "b");
    n->scheduleOnce(
        [&](float) {
            ++again;
            // Replaces the running timer under its own key. The inner callback only counts and
            // does not rearm, so the total stops at 2.
            if (again < 3) n->scheduleOnce([&](float) { ++again; }, 0.0f, "self");
        },
        0.0f, "self");
    frames(5);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(again, 2);
}

TEST_F(SchedulerTest, GlobalKeyedOneShotsPerTarget) {
    Scheduler* s = director->getScheduler();
    int t1 = 0, t2 = 0;
    // Only the addresses are used, as targets. Target and key together identify a timer, so one
    // key on two targets makes two timers.
    int k1, k2;
    s->schedule([&](float) { ++t1; }, &k1, 0, 0, 0.1f, false, "key");
    s->schedule([&](float) { ++t2; }, &k2, 0, 0, 0.2f, false, "key");
    s->schedule([&](float) { t1 += 10; }, &k1, 0, 0, 0.1f, false, "key");  // replaces, no second
    EXPECT_EQ(s->timerCount(), 2u);
    frames(6);
    EXPECT_EQ(t1, 10);
    EXPECT_EQ(t2, 0);
    frames(6);
    EXPECT_EQ(t2, 1);
    EXPECT_EQ(s->timerCount(), 0u);
}

TEST_F(SchedulerTest, UpdateRunsEveryFrameUntilUnscheduled) {
    struct Ticker : Node {
        int n = 0;
        void update(float) override { ++n; }
    };
    auto* t = createAuto<Ticker>();
    scene->addChild(t);
    t->scheduleUpdate();
    frames(4);
    t->unscheduleUpdate();
    frames(4);
    EXPECT_EQ(t->n, 4);
}

TEST_F(SchedulerTest, CallbacksReceiveTheTimeSinceTheirLastRun) {
    Node* n = attached();
    std::vector<float> perFrame, interval;
    n->schedule([&](float dt) { perFrame.push_back(dt); }, "f");
    n->schedule([&](float dt) { interval.push_back(dt); }, 0.5f, "i");
    frames(60);
    ASSERT_EQ(perFrame.size(), 60u);
    for (float dt : perFrame) EXPECT_NEAR(dt, 1.0f / 60, 1e-6);
    ASSERT_EQ(interval.size(), 2u);
    for (float dt : interval) EXPECT_NEAR(dt, 0.5f, 1e-4);
}
