// Timed actions, composites and easings, stepped by a local ActionManager on
// the 1/60 s frame clock.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "stage/actions/Actions.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/scene/Node.h"

using namespace stage;

namespace {

// Steps timed actions, composites and easing wrappers by hand and checks when they finish and what
// they leave on a node. A test hands an action to the fixture's manager with run(), advances it
// with frame() or frames(), then reads the node and the number of actions still running. Tables of
// cases go through the same loop, which resets the node first, since one node serves a whole test.
// Durations turn into frame counts at 60 a second. End values are mostly compared exactly and
// values on the way with a tolerance.
constexpr float kDt = 1.0f / 60.0f;  // 0.016666668f

class ActionsTest : public ::testing::Test {
protected:
    // Declared before the manager so the manager goes first.
    RefPtr<Node> node = Node::create();
    ActionManager manager;

    // Takes any step length, so a test can make one frame span several children or repetitions.
    void frame(float dt = kDt) {
        manager.update(dt);
        AutoreleasePool::instance().drain();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    template <class A>
    A* run(A* action, Node* target = nullptr) {
        // A null target means the fixture's own node. The manager keeps the action alive until it
        // finishes, and the returned pointer is good for that long.
        manager.addAction(action, target ? target : node.get(), false);
        return action;
    }
    size_t running(const Node* target = nullptr) const {
        return manager.getNumberOfRunningActionsInTarget(target ? target : node.get());
    }
    // The frame on which the action is finished and removed, or -1.
    int framesToFinish(Action* action, int limit = 2000) {
        // Waits until the node has no actions at all, so it must have none before the call. The
        // limit ends the loop for an action that never finishes.
        run(action);
        for (int f = 1; f <= limit; ++f) {
            frame();
            if (running() == 0) return f;
        }
        return -1;
    }
};

TEST_F(ActionsTest, DoneOnTheFrameTheDurationIsReached) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        int frame;
    };
    // The counts are duration times 60: 0.5 s gives 30. A sequence adds up its children, 3 x 6 =
    // 18, and a spawn takes its longest, 0.25 s or 15. Actions without length still need one
    // frame.
    const Case cases[] = {
        {"ScaleTo 0.1", [] { return ScaleTo::create(0.1f, 2); }, 6},
        {"MoveBy 0.5", [] { return MoveBy::create(0.5f, Vec2(1, 1)); }, 30},
        {"DelayTime 1", [] { return DelayTime::create(1.0f); }, 60},
        {"Sequence 3 x 0.1",
         [] { return Sequence::create(DelayTime::create(0.1f), ScaleTo::create(0.1f, 3), DelayTime::create(0.1f)); },
         18},
        {"Repeat 0.1 x 3", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(1, 0)), 3); }, 18},
        {"Repeat (0.05 + 0.05) x 10",
         [] { return Repeat::create(Sequence::create(DelayTime::create(0.05f), DelayTime::create(0.05f)), 10); }, 60},
        {"Spawn 0.1 | 0.25", [] { return Spawn::create(DelayTime::create(0.1f), FadeOut::create(0.25f)); }, 15},
        {"EaseInOut 0.1", [] { return EaseInOut::create(ScaleTo::create(0.1f, 2), 2); }, 6},
        {"TargetedAction 0.2", [] { return TargetedAction::create(Node::create(), MoveBy::create(0.2f, Vec2(1, 0))); },
         12},
        {"one frame", [] { return DelayTime::create(kDt); }, 1},
        {"CallFunc", [] { return CallFunc::create([] {}); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(framesToFinish(c.make()), c.frame);
        // Clears what a failed case may have left, which would otherwise spoil the count of the
        // next one.
        manager.removeAllActions();
    }
}

TEST_F(ActionsTest, ToleranceAbsorbsFloatFrameTimes) {
    // Three 0.1f frames add up to just under 0.3f: still done on the third.
    run(ScaleTo::create(0.3f, 2));
    for (int i = 0; i < 3; ++i) frame(0.1f);
    EXPECT_EQ(running(), 0u);
    EXPECT_EQ(node->getScale(), 2);

    // And each child of a sequence ends on its own frame.
    int calls = 0;
    // Makes a new CallFunc at each use, all adding to the same counter.
    auto tick = [&] { return CallFunc::create([&] { ++calls; }); };
    run(Sequence::create(DelayTime::create(0.1f), tick(), DelayTime::create(0.1f), tick(), DelayTime::create(0.1f),
                         tick()));
    for (int i = 1; i <= 3; ++i) {
        frame(0.1f);
        // A tick fires in the same step that ends the delay before it, so frame i brings the count
        // to i.
        EXPECT_EQ(calls, i);
    }
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionsTest, FirstStepAppliesTheTimeOfThatFrame) {
    auto* move = run(MoveBy::create(0.1f, Vec2(60, 0)));
    frame();
    // The first frame already counts: 1/60 s out of 0.1 s is a sixth of the way, and 60 / 6 = 10.
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    frames(2);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(move->getElapsed(), 0.05, 1e-6);
}

TEST_F(ActionsTest, EndValuesAreExact) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
        std::function<void(const Node*)> check;
    };
    // Binary floats can't hold 0.1 or 0.7 exactly, so end values that were summed up frame by
    // frame would show rounding errors in the exact comparisons below.
    const Vec2 start(0.1f, 0.7f);
    const Case cases[] = {
        {"MoveTo", [] { return MoveTo::create(0.3f, Vec2(0.3f, 1.1f)); },
         [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.3f, 1.1f)); }},
        {"MoveBy", [] { return MoveBy::create(0.3f, Vec2(0.2f, -0.4f)); },
         [start](const Node* n) { EXPECT_EQ(n->getPosition(), start + Vec2(0.2f, -0.4f)); }},
        {"JumpTo", [] { return JumpTo::create(0.3f, Vec2(7.3f, -2.1f), 40, 3); },
         [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(7.3f, -2.1f)); }},
        {"JumpBy", [] { return JumpBy::create(0.3f, Vec2(7.3f, -2.1f), 40, 3); },
         [start](const Node* n) { EXPECT_EQ(n->getPosition(), start + Vec2(7.3f, -2.1f)); }},
        {"ScaleTo x/y", [] { return ScaleTo::create(0.3f, 0.3f, 1.7f); },
         [](const Node* n) {
             EXPECT_EQ(n->getScaleX(), 0.3f);
             EXPECT_EQ(n->getScaleY(), 1.7f);
         }},
        {"ScaleBy", [] { return ScaleBy::create(0.3f, 0.3f); },
         [](const Node* n) {
             // Scaling by a factor multiplies the starting 1.1, whereas the ScaleTo case above
             // ignores it.
             EXPECT_EQ(n->getScaleX(), 1.1f * 0.3f);
             EXPECT_EQ(n->getScaleY(), 1.1f * 0.3f);
         }},
        {"ScaleBy x/y", [] { return ScaleBy::create(0.3f, -1, 2); },
         [](const Node* n) {
             EXPECT_EQ(n->getScaleX(), -1.1f);
             EXPECT_EQ(n->getScaleY(), 2.2f);
         }},
        {"RotateTo", [] { return RotateTo::create(0.3f, 350); },
         [](const Node* n) { EXPECT_EQ(n->getRotation(), 350); }},
        {"RotateBy", [] { return RotateBy::create(0.3f, 33.3f); },
         [](const Node* n) { EXPECT_EQ(n->getRotation(), 10.0f + 33.3f); }},
        {"FadeTo", [] { return FadeTo::create(0.3f, 77); }, [](const Node* n) { EXPECT_EQ(n->getOpacity(), 77); }},
        {"FadeIn", [] { return FadeIn::create(0.3f); }, [](const Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeOut", [] { return FadeOut::create(0.3f); }, [](const Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"TintTo", [] { return TintTo::create(0.3f, 1, 2, 3); },
         [](const Node* n) { EXPECT_EQ(n->getColor(), Color3B(1, 2, 3)); }},
        {"elastic MoveTo", [] { return EaseElasticOut::create(MoveTo::create(0.3f, Vec2(0.3f, 1.1f))); },
         [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.3f, 1.1f)); }},
        {"Sequence of moves",
         [] { return Sequence::create(MoveTo::create(0.1f, Vec2(0.3f, 0.3f)), MoveBy::create(0.2f, Vec2(1, 1))); },
         [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.3f, 0.3f) + Vec2(1, 1)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case the same start. The relative cases depend on it, such as the turn from
        // 10 by 33.3, and an opacity of 200 leaves room for fading both ways.
        node->setPosition(start);
        node->setScale(1.1f);
        node->setRotation(10);
        node->setOpacity(200);
        node->setColor(Color3B::WHITE);
        // Each case lasts 0.3 s in all, including the sequence with 0.1 + 0.2, so 18 frames fit
        // the whole table.
        EXPECT_EQ(framesToFinish(c.make()), 18);
        c.check(node);
    }
}

TEST_F(ActionsTest, SequenceHandsLeftoverTimeToTheNextChild) {
    // One 0.1 s step ends both halves.
    run(Sequence::create(MoveBy::create(0.05f, Vec2(10, 0)), MoveBy::create(0.05f, Vec2(0, 10))));
    frame(0.1f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    EXPECT_EQ(running(), 0u);

    // The overshoot of the first child goes into the second.
    node->setPosition(0, 0);
    run(Sequence::create(MoveBy::create(0.05f, Vec2(10, 0)), MoveBy::create(0.1f, Vec2(0, 10))));
    frame(0.1f);
    EXPECT_EQ(node->getPositionX(), 10);
    // The first move uses 0.05 s of the step. The other 0.05 s is half of the second move, so y is
    // 5 and the sequence goes on.
    EXPECT_NEAR(node->getPositionY(), 5, 1e-4);
    EXPECT_EQ(running(), 1u);
}

TEST_F(ActionsTest, InstantsInASequenceRunInOrderOnTheFrameTheyAreReached) {
    std::vector<std::string> log;
    int frameNo = 0;
    auto mark = [&](const char* what) {
        // what is copied because it is a parameter that ends with mark(), while log and frameNo
        // are read through references when the callback runs.
        return CallFunc::create([&, what] { log.push_back(what + std::to_string(frameNo)); });
    };
    run(Sequence::create(DelayTime::create(0.1f), mark("a"), mark("b"), DelayTime::create(0.1f), mark("c")));
    // frameNo is the loop counter itself, so a mark records the frame it fired on: "a6" is mark a
    // on frame 6.
    for (frameNo = 1; frameNo <= 12; ++frameNo) frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a6", "b6", "c12"}));
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionsTest, ZeroLengthActionsFinishOnTheirFirstStep) {
    int calls = 0;
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<void()> check;
    };
    // A negative length is taken as zero, and a repeated instant gets through its three rounds in
    // a single step.
    const Case cases[] = {
        {"DelayTime 0", [] { return DelayTime::create(0); }, [] {}},
        {"ScaleTo 0", [] { return ScaleTo::create(0, 3); }, [&] { EXPECT_EQ(node->getScale(), 3); }},
        {"MoveBy 0", [] { return MoveBy::create(0, Vec2(5, 6)); }, [&] { EXPECT_EQ(node->getPosition(), Vec2(5, 6)); }},
        {"negative length", [] { return FadeTo::create(-1, 9); }, [&] { EXPECT_EQ(node->getOpacity(), 9); }},
        {"Sequence of instants",
         [&] {
             return Sequence::create(Place::create(Vec2(4, 2)), Hide::create(), CallFunc::create([&] { ++calls; }));
         },
         [&] {
             EXPECT_EQ(node->getPosition(), Vec2(4, 2));
             EXPECT_FALSE(node->isVisible());
             EXPECT_EQ(calls, 1);
         }},
        {"empty Sequence", [] { return Sequence::create(); }, [] {}},
        {"Sequence of zero-length intervals",
         [] { return Sequence::create(DelayTime::create(0), ScaleTo::create(0, 2), DelayTime::create(0)); },
         [&] { EXPECT_EQ(node->getScale(), 2); }},
        {"Repeat of an instant", [&] { return Repeat::create(CallFunc::create([&] { ++calls; }), 3); },
         [&] { EXPECT_EQ(calls, 3); }},
        {"Spawn of zero-length", [] { return Spawn::create(ScaleTo::create(0, 2), MoveTo::create(0, Vec2(1, 1))); },
         [&] {
             EXPECT_EQ(node->getScale(), 2);
             EXPECT_EQ(node->getPosition(), Vec2(1, 1));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what an earlier case left behind. Hide, for one, would leave the node invisible.
        node->setPosition(0, 0);
        node->setScale(1);
        node->setVisible(true);
        calls = 0;
        run(c.make());
        frame(0);  // even a step of no time finishes them
        EXPECT_EQ(running(), 0u);
        c.check();
    }
}

TEST_F(ActionsTest, SpawnRunsChildrenTogetherForTheLongest) {
    run(Spawn::create(MoveBy::create(0.1f, Vec2(10, 0)), ScaleTo::create(0.2f, 2)));
    // After 0.1 s the move is over, but the scaling is halfway from 1 to 2, at 1.5, and keeps the
    // spawn running.
    frames(6);
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_NEAR(node->getScale(), 1.5f, 1e-4);
    EXPECT_EQ(running(), 1u);
    frames(6);
    EXPECT_EQ(node->getScale(), 2);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionsTest, MovesRunningTogetherAddUp) {
    // Hopping while walking: the hop and the walk both count.
    run(Spawn::create(MoveBy::create(0.5f, Vec2(100, 0)), JumpBy::create(0.5f, Vec2(0, 0), 30, 2)));
    frames(8);  // a quarter through: top of the first hop
    EXPECT_NEAR(node->getPositionX(), 100 * 8 * kDt / 0.5f, 1e-3);
    // Frame 8 of 30 is at about 0.267, a little past the top at 0.25, so the check asks for more
    // than 25 rather than the full 30.
    EXPECT_GT(node->getPositionY(), 25);
    frames(22);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
}

TEST_F(ActionsTest, RepeatRestartsItsActionAndKeepsExactTime) {
    std::vector<int> at;
    int frameNo = 0;
    // Held by a RefPtr because the manager lets go of it on frame 18 and the count is read
    // afterwards.
    RefPtr<Repeat> rep = run(Repeat::create(
        Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] { at.push_back(frameNo); })), 3));
    for (frameNo = 1; frameNo <= 20; ++frameNo) frame();
    EXPECT_EQ(at, (std::vector<int>{6, 12, 18}));
    EXPECT_EQ(rep->getCompleted(), 3u);
    // Each repetition moved on from where the last one ended.
    EXPECT_EQ(node->getPositionX(), 30);

    // A step longer than a repetition carries the rest into the next one.
    node->setPosition(0, 0);
    run(Repeat::create(MoveBy::create(0.1f, Vec2(10, 0)), 4));
    // 0.15 s is one and a half repetitions, so x is 15, and 30 after the second step. The third
    // step goes past the 0.4 s total and has to stop at exactly 40.
    frame(0.15f);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-4);
    frame(0.15f);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-4);
    frame(0.15f);
    EXPECT_EQ(node->getPositionX(), 40);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionsTest, RepeatForeverKeepsGoingWithoutDrift) {
    std::vector<int> at;
    int frameNo = 0;
    auto* forever = run(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { at.push_back(frameNo); }))));
    for (frameNo = 1; frameNo <= 600; ++frameNo) frame();
    ASSERT_EQ(at.size(), 100u);
    // The firing frames must be exactly 6, 12, 18 up to 600. An error carried from round to round
    // would sooner or later move one of them to a neighbouring frame.
    for (size_t i = 0; i < at.size(); ++i) ASSERT_EQ(at[i], static_cast<int>(6 * (i + 1))) << i;
    EXPECT_EQ(forever->getCompleted(), 100u);
    EXPECT_FALSE(forever->isDone());
    EXPECT_EQ(running(), 1u);

    // Long frames: several repetitions in one step, the rest carried over.
    manager.removeAllActions();
    at.clear();
    run(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { at.push_back(0); }))));
    for (int i = 0; i < 4; ++i) frame(0.25f);
    // Four steps of 0.25 s make 1 s, which is ten rounds of 0.1 s. Losing the 0.05 s left over
    // from a step would give fewer.
    EXPECT_EQ(at.size(), 10u);

    // A zero-length action runs once per frame.
    manager.removeAllActions();
    int calls = 0;
    run(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    frames(5);
    // Once per frame is the rule that keeps a round of no length from looping forever inside one
    // step.
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionsTest, CompositesReuseTheirChildren) {
    MoveBy* step = MoveBy::create(0.1f, Vec2(10, 0));
    // The same object stands in the sequence three times, and each turn has to start from where
    // the node is by then: 10, 20, 30.
    run(Sequence::create(step, step, step));
    frames(18);
    EXPECT_EQ(node->getPositionX(), 30);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionsTest, CloneCopiesTheWholeTreeAndRunsIndependently) {
    RefPtr<Node> other = Node::create();
    auto* original = Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), ScaleTo::create(0.1f, 2));
    original->setTag(7);
    RefPtr<Sequence> copy = original->clone();  // kept: it waits across frames
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getDuration(), original->getDuration());
    EXPECT_EQ(copy->getTarget(), nullptr);
    // Starts three frames ahead of the copy, so shared state between the two trees would show in
    // the end values.
    run(original);
    frames(3);
    run(copy.get(), other);
    frames(9);
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(node->getScale(), 2);
    EXPECT_EQ(other->getPositionX(), 10);
    // The copy has run nine frames: six for its move and three of the six for its scaling, which
    // is halfway from 1 to 2.
    EXPECT_NEAR(other->getScale(), 1.5f, 1e-4);
}

TEST_F(ActionsTest, EveryActionClonesToItsOwnType) {
    RefPtr<Node> other = Node::create();
    // The actions are autoreleased and no frame is run here, so the plain pointers stay valid
    // until the end of the test.
    const std::vector<Action*> actions = {
        DelayTime::create(1),
        MoveBy::create(1, Vec2(1, 1)),
        MoveTo::create(1, Vec2(1, 1)),
        JumpBy::create(1, Vec2(1, 1), 2, 3),
        JumpTo::create(1, Vec2(1, 1), 2, 3),
        ScaleTo::create(1, 2),
        ScaleBy::create(1, 2),
        RotateTo::create(1, 90),
        RotateBy::create(1, 90),
        FadeTo::create(1, 9),
        FadeIn::create(1),
        FadeOut::create(1),
        TintTo::create(1, Color3B::RED),
        Blink::create(1, 2),
        Sequence::create(DelayTime::create(1)),
        Spawn::create(DelayTime::create(1)),
        Repeat::create(DelayTime::create(1), 2),
        RepeatForever::create(DelayTime::create(1)),
        TargetedAction::create(other, DelayTime::create(1)),
        CallFunc::create([] {}),
        CallFuncN::create([](Node*) {}),
        Place::create(Vec2(1, 1)),
        Show::create(),
        Hide::create(),
        ToggleVisibility::create(),
        RemoveSelf::create(),
        EaseExponentialIn::create(DelayTime::create(1)),
        EaseExponentialOut::create(DelayTime::create(1)),
        EaseExponentialInOut::create(DelayTime::create(1)),
        EaseIn::create(DelayTime::create(1), 2),
        EaseOut::create(DelayTime::create(1), 2),
        EaseInOut::create(DelayTime::create(1), 2),
        EaseElasticIn::create(DelayTime::create(1)),
        EaseElasticOut::create(DelayTime::create(1)),
        EaseElasticInOut::create(DelayTime::create(1)),
    };
    for (Action* a : actions) {
        const Action& original = *a;
        const Action& copy = *a->clone();
        // typeid needs references to look up the real type. A class that left clone() to its base
        // would come back as the base type and fail here.
        EXPECT_EQ(typeid(copy), typeid(original)) << typeid(original).name();
        auto* finite = dynamic_cast<FiniteTimeAction*>(a);
        // Actions that are not finite-time ones have no duration to compare.
        if (finite) {
            EXPECT_EQ(dynamic_cast<const FiniteTimeAction&>(copy).getDuration(), finite->getDuration());
        }
    }
}

TEST_F(ActionsTest, BlinkRestoresTheVisibilityItStartedWith) {
    for (bool startVisible : {true, false}) {
        SCOPED_TRACE(startVisible);
        node->setVisible(startVisible);
        run(Blink::create(1.0f, 5));
        int hides = 0;
        bool was = node->isVisible();
        // Stops one frame short of the end, so the restoring frame is checked on its own below.
        for (int f = 0; f < 59; ++f) {
            frame();
            if (was && !node->isVisible()) ++hides;
            was = node->isVisible();
        }
        // Hides are counted as changes from visible to hidden. A node that starts out hidden is
        // already dark in the first blink, so one change is missing and 4 remain.
        EXPECT_EQ(hides, startVisible ? 5 : 4);
        frame();
        EXPECT_EQ(running(), 0u);
        EXPECT_EQ(node->isVisible(), startVisible);
    }

    // Stopped while hidden: shown again.
    node->setVisible(true);
    auto* blink = run(Blink::create(1.0f, 5));
    frame();
    ASSERT_FALSE(node->isVisible());
    // Stopping an action early has to undo the hidden phase, or the node would stay invisible for
    // good.
    manager.removeAction(blink);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsTest, RotateToTakesTheShortWayAndEndsOnTheAngle) {
    struct Case {
        float from, to, halfway;
    };
    // From 10 to 350 the difference of 340 becomes -20, so halfway is 0. From 730 to 0 the turn is
    // -10, halfway 725. A difference of exactly 180 either way turns forward, and whole turns
    // don't move the node at all.
    const Case cases[] = {
        {10, 350, 0},  {350, 10, 360}, {0, 90, 45},       {0, 270, -45}, {0, 180, 90},
        {0, -180, 90}, {730, 0, 725},  {-170, 170, -180}, {0, 360, 0},   {45, 45 - 720, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        node->setRotation(c.from);
        run(RotateTo::create(1.0f, c.to));
        frames(30);
        EXPECT_NEAR(node->getRotation(), c.halfway, 1e-3);
        frames(30);
        EXPECT_EQ(running(), 0u);
        // The end is the angle that was asked for, not an equal one: 10 to 350 turns down to -10
        // but has to read 350.
        EXPECT_EQ(node->getRotation(), c.to);
    }
}

TEST_F(ActionsTest, JumpByHopsAndEndsAtTheTarget) {
    node->setPosition(5, 5);
    run(JumpBy::create(1.0f, Vec2(100, 20), 50, 2));
    frames(15);  // top of the first hop
    EXPECT_NEAR(node->getPositionX(), 5 + 25, 1e-3);
    // Start 5, plus a quarter of the 20 rise, plus the full hop of 50. The hops ride on the
    // straight line from start to end.
    EXPECT_NEAR(node->getPositionY(), 5 + 5 + 50, 1e-3);
    frames(15);  // between the hops: on the ground line
    EXPECT_NEAR(node->getPositionY(), 5 + 10, 1e-3);
    frames(15);
    // Three quarters through is the top of the second hop: 15 of the rise and again 50.
    EXPECT_NEAR(node->getPositionY(), 5 + 15 + 50, 1e-3);
    frames(15);
    EXPECT_EQ(running(), 0u);
    EXPECT_EQ(node->getPosition(), Vec2(105, 25));
}

TEST_F(ActionsTest, TargetedActionMovesTheOtherNode) {
    RefPtr<Node> other = Node::create();
    // The wrapper runs on the fixture's node but moves the other one, and the scaling after it
    // must go back to the fixture's node.
    run(Sequence::create(TargetedAction::create(other, MoveBy::create(0.1f, Vec2(10, 0))), ScaleTo::create(0.1f, 2)));
    frames(12);
    EXPECT_EQ(other->getPositionX(), 10);
    EXPECT_EQ(other->getScale(), 1);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(node->getScale(), 2);
}

TEST_F(ActionsTest, CallFuncNGetsTheTarget) {
    Node* seen = nullptr;
    run(CallFuncN::create([&](Node* n) { seen = n; }));
    frame();
    EXPECT_EQ(seen, node.get());
}

// ---------------------------------------------------------------- easings

struct EaseCase {
    // Pairs a bare curve with the action that should use it, so that both can be held to the same
    // expectations.
    const char* name;
    std::function<float(float)> curve;
    std::function<ActionEase*(ActionInterval*)> wrap;
    // Chooses the shape checks: slow start, slow end, or both.
    enum { In, Out, InOut } kind;
    // True for curves that leave the range 0 to 1 on the way.
    bool overshoots;
};

std::vector<EaseCase> easeCases() {
    using namespace easing;
    // The elastic wrappers below are created without a period, so the bare curves get the default
    // one to match. The lambdas copy it, since they outlive this function.
    const float p = EaseElastic::kDefaultPeriod;
    return {
        {"ExponentialIn", exponentialIn, [](ActionInterval* a) { return EaseExponentialIn::create(a); }, EaseCase::In,
         false},
        {"ExponentialOut", exponentialOut, [](ActionInterval* a) { return EaseExponentialOut::create(a); },
         EaseCase::Out, false},
        {"ExponentialInOut", exponentialInOut, [](ActionInterval* a) { return EaseExponentialInOut::create(a); },
         EaseCase::InOut, false},
        {"In 2.5", [](float t) { return powerIn(t, 2.5f); }, [](ActionInterval* a) { return EaseIn::create(a, 2.5f); },
         EaseCase::In, false},
        {"Out 2.5", [](float t) { return powerOut(t, 2.5f); },
         [](ActionInterval* a) { return EaseOut::create(a, 2.5f); }, EaseCase::Out, false},
        {"InOut 2.5", [](float t) { return powerInOut(t, 2.5f); },
         [](ActionInterval* a) { return EaseInOut::create(a, 2.5f); }, EaseCase::InOut, false},
        {"ElasticIn", [p](float t) { return elasticIn(t, p); },
         [](ActionInterval* a) { return EaseElasticIn::create(a); }, EaseCase::In, true},
        {"ElasticOut", [p](float t) { return elasticOut(t, p); },
         [](ActionInterval* a) { return EaseElasticOut::create(a); }, EaseCase::Out, true},
        {"ElasticInOut", [p](float t) { return elasticInOut(t, p); },
         [](ActionInterval* a) { return EaseElasticInOut::create(a); }, EaseCase::InOut, true},
    };
}

TEST_F(ActionsTest, EasingsHitTheirEndPointsExactly) {
    for (const auto& c : easeCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.curve(0.0f), 0.0f);
        EXPECT_EQ(c.curve(1.0f), 1.0f);

        // Through the action: update(0) and update(1) give start and end.
        node->setPosition(0.1f, 0.2f);
        // Driven by hand without a manager, so the test itself has to call startWithTarget(),
        // update() and stop() in that order.
        ActionEase* eased = c.wrap(MoveTo::create(1.0f, Vec2(100.3f, 50.7f)));
        EXPECT_EQ(eased->ease(0.0f), 0.0f);
        EXPECT_EQ(eased->ease(1.0f), 1.0f);
        eased->startWithTarget(node);
        eased->update(0);
        // The eased start must be exact too, with no small offset from a curve that is not quite 0
        // at time 0.
        EXPECT_EQ(node->getPosition(), Vec2(0.1f, 0.2f));
        eased->update(1);
        EXPECT_EQ(node->getPosition(), Vec2(100.3f, 50.7f));
        eased->stop();

        // And over frames, on the inner action's schedule.
        node->setPosition(0, 0);
        // Easing bends the progress but not the duration: 1 s stays 60 frames.
        EXPECT_EQ(framesToFinish(c.wrap(MoveTo::create(1.0f, Vec2(100.3f, 50.7f)))), 60);
        EXPECT_EQ(node->getPosition(), Vec2(100.3f, 50.7f));
    }
}

TEST_F(ActionsTest, EasingsHaveTheirShape) {
    for (const auto& c : easeCases()) {
        SCOPED_TRACE(c.name);
        switch (c.kind) {
            // At 0.3 a slow start lies below the straight line and a slow end above it; this holds
            // for the elastic curves too.
            case EaseCase::In: EXPECT_LT(c.curve(0.3f), 0.3f); break;
            case EaseCase::Out: EXPECT_GT(c.curve(0.3f), 0.3f); break;
            case EaseCase::InOut:
                EXPECT_NEAR(c.curve(0.5f), 0.5f, 1e-6);
                EXPECT_LT(c.curve(0.2f), 0.2f);
                EXPECT_GT(c.curve(0.8f), 0.8f);
                // The second half mirrors the first, so the values at 0.3 and 0.7 add up to 1.
                EXPECT_NEAR(c.curve(0.3f), 1 - c.curve(0.7f), 1e-5);  // symmetric
                break;
        }
        bool outside = false;
        // Matches the curve's value at 0, so the first sample is checked for a jump as well.
        float prev = 0;
        for (int i = 1; i <= 1000; ++i) {
            const float v = c.curve(i / 1000.0f);
            ASSERT_TRUE(std::isfinite(v)) << i;
            if (v < 0 || v > 1) outside = true;
            if (!c.overshoots) {
                ASSERT_GE(v, prev) << i;  // monotonic
            }
            // No jumps, not even next to the ends.
            ASSERT_LT(std::fabs(v - prev), 0.1f) << i;
            prev = v;
        }
        // Works both ways: the elastic curves must leave the range at some point and the others
        // must not.
        EXPECT_EQ(outside, c.overshoots);
    }
    // Worked by hand: 0.5 squared is 0.25, the out curve takes the root, so 0.25 gives 0.5, and
    // the in-out curve gives half of 0.5 squared, 0.125.
    EXPECT_NEAR(easing::powerIn(0.5f, 2), 0.25f, 1e-6);
    EXPECT_NEAR(easing::powerOut(0.25f, 2), 0.5f, 1e-6);
    EXPECT_NEAR(easing::powerInOut(0.25f, 2), 0.125f, 1e-6);
}

TEST_F(ActionsTest, EasedCompositesEndExactly) {
    for (const auto& c : easeCases()) {
        SCOPED_TRACE(c.name);
        node->setPosition(0, 0);
        int calls = 0;
        // The callback sits at the midpoint. An elastic curve can cross that point more than once,
        // going back into the first move and forward again, and the callback must not fire a
        // second time.
        auto* seq = Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), CallFunc::create([&] { ++calls; }),
                                     MoveBy::create(0.5f, Vec2(0, 10)));
        EXPECT_EQ(framesToFinish(c.wrap(seq)), 60);
        // Both moves have to end in full, even if the curve ran past the end or back into the
        // first move on the way.
        EXPECT_EQ(node->getPosition(), Vec2(10, 10));
        EXPECT_EQ(calls, 1);  // even when the curve swings back over it
    }
}

}  // namespace
