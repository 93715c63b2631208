// The ActionManager: order, ownership, removal during a pass, tags, pause;
// and actions run through nodes on the director's frame loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "stage/actions/Actions.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/Log.h"
#include "stage/scene/Node.h"

using namespace stage;

namespace {

// Checks the ActionManager twice: first alone, with hand-driven frames, then through Node calls on
// the director's frame loop. In the first half, Probe actions write their names to a shared log
// and count their steps and stops, so a test adds probes, runs frames and compares the log with
// the expected order. Callbacks fired from inside a step add, remove or pause actions while the
// manager is still walking its targets. The second half uses StageTest's running scene and watches
// node destruction through a flag. Frame counts follow from 60 frames a second: 0.1 s is 6 frames.
constexpr float kDt = 1.0f / 60.0f;

// Logs its steps; finishes after `life` steps (never when negative).
class Probe : public Action {
public:
    // The result is autoreleased, so a probe that no manager or RefPtr holds is gone after the
    // next drain.
    static Probe* make(std::string name, std::vector<std::string>* log, int life = -1) {
        return autoreleased(new Probe(std::move(name), log, life));
    }
    // Copies name, log and life; the counters start at zero and onStep stays unset.
    Probe* clone() const override { return cloned(new Probe(name_, log_, life_)); }
    void step(float) override {
        // Counted before onStep runs, so a callback can test for steps == 1 to act on the first
        // step alone.
        ++steps;
        if (log_) log_->push_back(name_);
        if (onStep) onStep();
    }
    // With a life of 2 the probe is done once its second step has returned. A negative life fails
    // the first test and never finishes.
    bool isDone() const override { return life_ >= 0 && steps >= life_; }
    void stop() override {
        ++stops;
        // The base class must still run, as the tests read a null target as the sign that an
        // action was stopped.
        Action::stop();
    }

    std::function<void()> onStep;
    int steps = 0;
    int stops = 0;

private:
    Probe(std::string name, std::vector<std::string>* log, int life) : name_(std::move(name)), log_(log), life_(life) {}
    std::string name_;
    std::vector<std::string>* log_;
    int life_;
};

class ActionManagerTest : public ::testing::Test {
protected:
    // RefPtrs keep the three targets alive across the drain in frame().
    RefPtr<Node> a = Node::create(), b = Node::create(), c = Node::create();
    ActionManager manager;
    std::vector<std::string> log;

    // One pass of the manager, then a drain, so that temporary references are gone before a test
    // looks at reference counts.
    void frame() {
        manager.update(kDt);
        AutoreleasePool::instance().drain();
    }
    // The returned pointer is not owned by the caller. It stays valid while the manager holds the
    // action; a test that looks at a probe after it finished or was removed needs a RefPtr.
    Probe* probe(const std::string& name, Node* target, int life = -1) {
        Probe* p = Probe::make(name, &log, life);
        manager.addAction(p, target, false);
        return p;
    }
    // Empties the log as it returns it, so the next expectation sees only the steps taken since.
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }
};

using Log = std::vector<std::string>;

// Order goes by target first and by time of adding second: b got an action first, so b1 and b2
// both run before a1, although b2 was added after it.
TEST_F(ActionManagerTest, TargetsStepInTheOrderTheyGotTheirFirstAction) {
    probe("b1", b);
    probe("a1", a);
    probe("b2", b);
    probe("c1", c);
    probe("a2", a);
    frame();
    EXPECT_EQ(takeLog(), (Log{"b1", "b2", "a1", "a2", "c1"}));
    frame();
    EXPECT_EQ(takeLog(), (Log{"b1", "b2", "a1", "a2", "c1"}));

    // A target that ran out of actions queues again at the end.
    manager.removeAllActionsFromTarget(b);
    probe("b3", b);
    frame();
    EXPECT_EQ(takeLog(), (Log{"a1", "a2", "c1", "b3"}));
}

TEST_F(ActionManagerTest, RetainsActionsAndStopsThenReleasesFinishedOnes) {
    RefPtr<Probe> p = probe("p", a, 2);
    // Drops the pool's reference, which would otherwise make the count 3.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(p->getReferenceCount(), 2u);  // ours and the manager's
    EXPECT_EQ(p->getTarget(), a.get());
    frame();
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(a), 1u);
    frame();
    // The second step reaches the life of 2, and within that same pass the manager stops the
    // action, clears its target and lets go of it.
    EXPECT_EQ(p->steps, 2);
    EXPECT_EQ(p->stops, 1);
    EXPECT_EQ(p->getTarget(), nullptr);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(a), 0u);
    EXPECT_EQ(p->getReferenceCount(), 1u);
    // A further frame shows that a finished action is not stepped again.
    frame();
    EXPECT_EQ(p->steps, 2);
}

TEST_F(ActionManagerTest, ActionsAddedDuringAPassStartOnTheNextFrame) {
    Probe* first = probe("a1", a);
    probe("b1", b);
    first->onStep = [&] {
        // Without this guard the callback would add three more probes on each later frame.
        if (first->steps != 1) return;
        probe("a-new", a);  // same target, later in this pass
        probe("b-new", b);  // a target still to come in this pass
        probe("c-new", c);  // a new target
    };
    frame();
    EXPECT_EQ(takeLog(), (Log{"a1", "b1"}));
    // The new action counts at once, although it has not stepped yet.
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(a), 2u);
    frame();
    // The new actions join their targets' groups, so a-new comes before b1, while c is a new
    // target and goes last.
    EXPECT_EQ(takeLog(), (Log{"a1", "a-new", "b1", "b-new", "c-new"}));
}

TEST_F(ActionManagerTest, RemovalDuringAPassIsSafe) {
    struct Case {
        const char* name;
        // Called from a1's first step, with a1 a2 on a, b1 on b.
        std::function<void(ActionManager&, Probe* a1, Probe* a2, Probe* b1)> act;
        // The log of the pass in which the removal happens, then that of the pass after it.
        Log firstFrame, secondFrame;
        // Actions left on a and b once the first pass is over.
        size_t leftOnA, leftOnB;
    };
    const Case cases[] = {
        {"itself",
         [](ActionManager& m, Probe* a1, Probe*, Probe*) { m.removeAction(a1); },
         {"a1", "a2", "b1"},
         {"a2", "b1"},
         1,
         1},
        {"a later action",
         [](ActionManager& m, Probe*, Probe* a2, Probe*) { m.removeAction(a2); },
         {"a1", "b1"},
         {"a1", "b1"},
         1,
         1},
        {"another target's",
         [](ActionManager& m, Probe*, Probe*, Probe* b1) { m.removeAction(b1); },
         {"a1", "a2"},
         {"a1", "a2"},
         2,
         0},
        {"all of its target",
         [](ActionManager& m, Probe* a1, Probe*, Probe*) { m.removeAllActionsFromTarget(a1->getTarget()); },
         {"a1", "b1"},
         {"b1"},
         0,
         1},
        {"another target",
         [](ActionManager& m, Probe*, Probe*, Probe* b1) { m.removeAllActionsFromTarget(b1->getTarget()); },
         {"a1", "a2"},
         {"a1", "a2"},
         2,
         0},
        {"everything", [](ActionManager& m, Probe*, Probe*, Probe*) { m.removeAllActions(); }, {"a1"}, {}, 0, 0},
        {"by tag",
         [](ActionManager& m, Probe*, Probe* a2, Probe*) { m.removeAllActionsByTag(5, a2->getTarget()); },
         {"a1", "b1"},
         {"b1"},
         0,
         1},
    };
    // Inside this loop c is the case and hides the fixture's node c.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The RefPtrs keep removed probes readable after the manager has released them.
        RefPtr<Probe> a1 = probe("a1", a), a2 = probe("a2", a), b1 = probe("b1", b);
        a1->setTag(5);
        a2->setTag(5);
        a1->onStep = [&] {
            // Acts once, in the middle of the first pass: a1 has logged its name, while a2 and b1
            // are still to come.
            if (a1->steps == 1) c.act(manager, a1, a2, b1);
        };
        frame();
        EXPECT_EQ(takeLog(), c.firstFrame);
        // Counts drop at once, and removed actions got stop().
        EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(a), c.leftOnA);
        EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(b), c.leftOnB);
        for (Probe* p : {a1.get(), a2.get(), b1.get()}) {
            // A stopped action has no target, so this works for all the cases without listing who
            // was removed.
            const bool removed = p->getTarget() == nullptr;
            EXPECT_EQ(p->stops, removed ? 1 : 0);
            // Ours alone is 1; ours and the manager's is 2. The pool's reference went with the
            // drain in frame().
            EXPECT_EQ(p->getReferenceCount(), removed ? 1u : 2u);  // released after the pass
        }
        frame();
        EXPECT_EQ(takeLog(), c.secondFrame);
        // Starts the next case empty, and drops callbacks that refer to this round's locals.
        manager.removeAllActions();
    }
}

// The zero-length MoveBy would finish in the same step as the callback, so the node would sit at 5
// if the sequence carried on after being stopped.
TEST_F(ActionManagerTest, ACompositeStoppedByItsOwnCallbackGoesNoFurther) {
    a->setPosition(0, 0);
    manager.addAction(Sequence::create(CallFunc::create([&] { manager.removeAllActionsFromTarget(a); }),
                                       MoveBy::create(0, Vec2(5, 0))),
                      a, false);
    frame();
    EXPECT_EQ(a->getPositionX(), 0);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(a), 0u);
}

TEST_F(ActionManagerTest, AnActionRestartedByItsOwnCallbackRunsAgainFromThere) {
    // Declared first and captured by reference, because the callback is built before the sequence
    // it has to name exists.
    Sequence* seq = nullptr;
    seq = Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] {
                               manager.removeAction(seq);
                               manager.addAction(seq, a, false);
                           }));
    manager.addAction(seq, a, false);
    for (int i = 0; i < 12; ++i) frame();
    // Each run takes 6 frames and adds 10, so 12 frames give 20. The callback on frame 12 adds the
    // sequence again, which leaves one action running.
    EXPECT_EQ(a->getPositionX(), 20);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(a), 1u);
}

TEST_F(ActionManagerTest, Tags) {
    Probe* p1 = probe("p1", a);
    Probe* p2 = probe("p2", a);
    Probe* p3 = probe("p3", a);
    p1->setTag(1);
    p2->setTag(2);
    p3->setTag(2);
    // p2 and p3 share tag 2, and the one added first is found.
    EXPECT_EQ(manager.getActionByTag(2, a), p2);
    EXPECT_EQ(manager.getActionByTag(3, a), nullptr);
    EXPECT_EQ(manager.getActionByTag(2, b), nullptr);
    manager.removeActionByTag(2, a);  // the first only
    EXPECT_EQ(manager.getActionByTag(2, a), p3);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(a), 2u);
    // Tags p4 like p3, so the next removal has two actions to take out and p1 must survive it.
    probe("p4", a)->setTag(2);
    manager.removeAllActionsByTag(2, a);
    EXPECT_EQ(manager.getActionByTag(2, a), nullptr);
    EXPECT_EQ(manager.getActionByTag(1, a), p1);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(a), 1u);
    frame();
    EXPECT_EQ(takeLog(), (Log{"p1"}));
}

TEST_F(ActionManagerTest, PausedTargetsHoldTheirActions) {
    MoveBy* move = MoveBy::create(0.1f, Vec2(60, 0));
    manager.addAction(move, a, false);
    probe("b", b);
    frame();
    manager.pauseTarget(a);
    EXPECT_TRUE(manager.isTargetPaused(a));
    for (int i = 0; i < 10; ++i) frame();
    // One frame of six moved the node by 60 / 6 = 10, and the ten paused frames added nothing.
    EXPECT_NEAR(a->getPositionX(), 10, 1e-4);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(a), 1u);
    EXPECT_EQ(takeLog().size(), 11u);  // b kept going
    manager.resumeTarget(a);
    EXPECT_FALSE(manager.isTargetPaused(a));
    // The five frames still missing finish the move, so paused time was not counted.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(a->getPositionX(), 60);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(a), 0u);
    // Throws away the steps b logged meanwhile, so the next check starts from an empty log.
    takeLog();

    // Added paused: waits for resume.
    manager.addAction(Probe::make("c", &log), c, true);
    frame();
    EXPECT_TRUE(manager.isTargetPaused(c));
    manager.resumeTarget(c);
    frame();
    EXPECT_EQ(takeLog(), (Log{"b", "b", "c"}));

    // A target paused before it has actions keeps new ones waiting too.
    RefPtr<Node> d = Node::create();
    manager.pauseTarget(d);
    // The action itself is added unpaused; it waits because its target was paused earlier.
    probe("d", d);
    frame();
    EXPECT_EQ(takeLog(), (Log{"b", "c"}));
    manager.resumeTarget(d);
    frame();
    EXPECT_EQ(takeLog(), (Log{"b", "c", "d"}));

    // Pausing from inside a pass stops the target's later actions at once.
    Probe* first = probe("b2", b);
    // Leaves b as the one target with actions, so the log below shows its three probes alone.
    manager.removeAllActionsFromTarget(c);
    manager.removeAllActionsFromTarget(d);
    probe("b3", b);
    first->onStep = [&] { manager.pauseTarget(b); };
    frame();
    // b2 finishes its own step and b3, next in line on the same target, is held back.
    EXPECT_EQ(takeLog(), (Log{"b", "b2"}));
}

// A pause belongs to the target's entry. If it outlived the removal, the new probe would never
// step.
TEST_F(ActionManagerTest, RemovingATargetForgetsItsPause) {
    manager.pauseTarget(a);
    manager.removeAllActionsFromTarget(a);
    EXPECT_FALSE(manager.isTargetPaused(a));
    probe("a", a);
    frame();
    EXPECT_EQ(takeLog(), (Log{"a"}));
}

int gErrors = 0;
// Counts errors and ignores other levels, so an extra warning would not upset the total.
void countErrors(LogLevel level, const char*, const std::string&) {
    if (level == LogLevel::Error) ++gErrors;
}

TEST_F(ActionManagerTest, BadArgumentsAreRefused) {
    // The level silences normal output, while the sink installed next still receives the errors
    // that are counted.
    setLogLevel(LogLevel::Silent);
    setLogSink(countErrors);
    gErrors = 0;
    Probe* p = probe("p", a);
    manager.addAction(p, a, false);  // twice on one target
    manager.addAction(p, b, false);  // or on two
    manager.addAction(nullptr, a, false);
    manager.addAction(Probe::make("x", &log), nullptr, false);
    // Sink and level go back before the expectations, so a failing check does not leave them
    // changed for later tests.
    setLogSink(nullptr);
    setLogLevel(LogLevel::Info);
    EXPECT_EQ(gErrors, 4);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(a), 1u);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(b), 0u);
    // The refused second add must not have moved the action over to b.
    EXPECT_EQ(p->getTarget(), a.get());
    frame();
    EXPECT_EQ(takeLog(), (Log{"p"}));
}

TEST_F(ActionManagerTest, TenThousandTargets) {
    RefPtr<Node> parent = Node::create();
    std::vector<int> order;
    constexpr int kCount = 10000;
    for (int i = 0; i < kCount; ++i) {
        Node* n = Node::create();
        parent->addChild(n);
        manager.addAction(
            RepeatForever::create(Sequence::create(MoveBy::create(0.05f, Vec2(1, 0)),
                                                   CallFunc::create([&order, i] { order.push_back(i); }))),
            n, false);
    }
    // 0.05 s is three frames, so each sequence reports once, on the third.
    for (int f = 0; f < 3; ++f) frame();
    ASSERT_EQ(order.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(order[i], i);
    // Drop every other target outside a pass; the rest keep their order.
    for (int i = 0; i < kCount; i += 2) manager.removeAllActionsFromTarget(parent->getChildren()[i]);
    order.clear();
    for (int f = 0; f < 3; ++f) frame();
    ASSERT_EQ(order.size(), static_cast<size_t>(kCount / 2));
    // The even targets are gone, so entry 0 is target 1, entry 1 is target 3, and so on.
    for (int i = 0; i < kCount / 2; ++i) ASSERT_EQ(order[i], 2 * i + 1);
    // The manager belongs to the fixture and outlives order, which the callbacks refer to.
    manager.removeAllActions();
}

// ---------------------------------------------------------------- through nodes and the director

class Tracked : public Node {
public:
    // Reports destruction through a flag owned by the test, which must outlive the node. A null
    // flag is skipped.
    ~Tracked() override {
        if (dead) *dead = true;
    }
    bool* dead = nullptr;
};

// Uses the director's own frame loop in place of a local manager, on a director that is reset
// around each test.
class NodeActionsTest : public StageTest {};

TEST_F(NodeActionsTest, RunStopAndQueryThroughTheNode) {
    Node* n = Node::create();
    scene->addChild(n);
    Action* move = n->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
    move->setTag(3);
    n->runAction(RepeatForever::create(RotateBy::create(1, 90)))->setTag(4);
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(n->getActionByTag(3), move);
    frames(6);
    EXPECT_EQ(n->getPositionX(), 10);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    // The move finished on frame 6 and left the manager, so the lookup finds nothing and the
    // pointer in move should no longer be used.
    EXPECT_EQ(n->getActionByTag(3), nullptr);
    n->stopActionByTag(4);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    n->runAction(ScaleTo::create(1, 2));
    n->stopAllActions();
    frames(2);
    // The scaling was stopped before its first frame, so it left no trace.
    EXPECT_EQ(n->getScale(), 1);
}

TEST_F(NodeActionsTest, ActionsWaitUntilTheNodeRuns) {
    RefPtr<Node> n = Node::create();
    n->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
    // The node is not in the scene yet, so these ten frames do not use up any of the 0.1 s; the
    // move takes its full six frames after addChild.
    frames(10);
    EXPECT_EQ(n->getPositionX(), 0);
    scene->addChild(n);
    frames(6);
    EXPECT_EQ(n->getPositionX(), 10);

    // A paused running node holds the actions it is given.
    n->pause();
    n->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
    frames(10);
    EXPECT_EQ(n->getPositionX(), 10);
    n->resume();
    frames(6);
    EXPECT_EQ(n->getPositionX(), 20);
}

TEST_F(NodeActionsTest, RemoveSelfInASequenceDestroysTheNodeSafely) {
    bool dead = false, after = false;
    int ticks = 0;
    auto* n = createAuto<Tracked>();
    n->dead = &dead;
    scene->addChild(n);  // the scene holds the only reference
    n->runAction(
        Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { after = true; })));
    // Added after the sequence, so it steps after it. That is why the sixth frame, on which the
    // node removes itself, adds no tick.
    n->runAction(RepeatForever::create(CallFunc::create([&] { ++ticks; })));
    frames(5);
    EXPECT_EQ(ticks, 5);
    frames(1);
    EXPECT_TRUE(dead);
    EXPECT_FALSE(after);  // the cleanup stopped the rest of the sequence
    EXPECT_EQ(ticks, 5);  // and the node's later action
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Runs on to show that nothing in the loop still reaches for the destroyed node.
    frames(3);
}

TEST_F(NodeActionsTest, ACallbackMayDestroyItsOwnAndOtherNodes) {
    bool deadA = false, deadB = false;
    int bTicks = 0;
    auto* na = createAuto<Tracked>();
    auto* nb = createAuto<Tracked>();
    na->dead = &deadA;
    nb->dead = &deadB;
    scene->addChild(na);
    scene->addChild(nb);
    na->runAction(CallFuncN::create([&](Node* self) {
        // nb got its action after na and has not stepped in this pass yet, so it must be skipped
        // and bTicks stays 0.
        nb->removeFromParent();
        self->removeFromParent();
        EXPECT_FALSE(deadA);  // kept alive while its actions step
    }));
    nb->runAction(RepeatForever::create(CallFunc::create([&] { ++bTicks; })));
    frames(1);
    EXPECT_TRUE(deadA);
    EXPECT_TRUE(deadB);
    EXPECT_EQ(bTicks, 0);
    frames(2);
}

TEST_F(NodeActionsTest, StopAllThenRunAgainFromACallback) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(Sequence::create(DelayTime::create(0.05f), CallFuncN::create([](Node* self) {
                                      // Stops the running sequence itself as well as the scaling,
                                      // and then starts a new action on the same node.
                                      self->stopAllActions();
                                      self->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
                                  })));
    n->runAction(RepeatForever::create(ScaleBy::create(0.1f, 2)));
    // The delay ends on the third frame. The new move counts as running there but starts on the
    // following frame, hence a position of 0, and 10 after six more.
    frames(3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(n->getPositionX(), 0);
    frames(6);
    EXPECT_EQ(n->getPositionX(), 10);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

}  // namespace
