/*
 * Feeds queued touches and keys to the event dispatcher and checks which listeners hear them and
 * in what order. Events wait in a queue until a frame runs, so tests queue, step a frame and then
 * compare. Most listeners append a phase and a name to one shared log, whose order is the order of
 * delivery. Listeners tied to nodes follow the scene graph from the topmost node down; those with
 * a fixed priority come before or after all of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.h"
#include "stage/input/EventDispatcher.h"
#include "stage/scene/Node.h"

using namespace stage;

class InputTest : public StageTest {
protected:
    EventDispatcher* dispatcher() { return director->getEventDispatcher(); }

    // A listener on node that claims touches and logs its name per phase.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& id, bool claim, bool swallow) {
        // The callbacks copy id and claim, because they run in later frames, long after this call
        // has returned. Only this is held by pointer, for the log.
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, id, claim](Touch*, Event*) {
            log.push_back("began " + id);
            return claim;
        };
        l->onTouchMoved = [this, id](Touch*, Event*) { log.push_back("moved " + id); };
        l->onTouchEnded = [this, id](Touch*, Event*) { log.push_back("ended " + id); };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // Both phases are queued before the frame, so a single frame delivers the whole touch.
    void tap(Vec2 p) {
        dispatcher()->queueTouch(TouchPhase::Began, 1, p);
        dispatcher()->queueTouch(TouchPhase::Ended, 1, p);
        frames(1);
    }
    std::vector<std::string> log;
};

TEST_F(InputTest, TopmostNodeIsAskedFirstAndSwallowStops) {
    Node* below = Node::create();
    Node* above = Node::create();
    scene->addChild(below, 1);
    scene->addChild(above, 2);
    listen(below, "below", true, false);
    listen(above, "above", true, true);
    tap({10, 10});
    // The listener on z 2 claims and swallows, so the one on z 1 is not even asked, and it hears
    // no end either.
    EXPECT_EQ(log, (std::vector<std::string>{"began above", "ended above"}));
}

TEST_F(InputTest, NonSwallowingClaimLetsOthersClaimToo) {
    Node* below = Node::create();
    Node* above = Node::create();
    scene->addChild(below, 1);
    scene->addChild(above, 2);
    listen(below, "below", true, false);
    listen(above, "above", true, false);
    tap({10, 10});
    // Each phase goes through all claimants before the next phase starts, topmost first both
    // times.
    EXPECT_EQ(log, (std::vector<std::string>{"began above", "began below", "ended above", "ended below"}));
}

TEST_F(InputTest, ChildWithNegativeZIsBehindItsParent) {
    Node* parent = Node::create();
    Node* behind = Node::create();
    parent->addChild(behind, -1);
    scene->addChild(parent);
    listen(behind, "behind", false, false);
    listen(parent, "parent", false, false);
    tap({0, 0});
    // A child with z -1 is drawn before its parent and is therefore asked after it. Neither claims
    // the touch, so no end follows.
    EXPECT_EQ(log, (std::vector<std::string>{"began parent", "began behind"}));
}

TEST_F(InputTest, PausedOrDetachedNodesHearNothing) {
    Node* n = Node::create();
    scene->addChild(n);
    listen(n, "n", true, true);
    n->pause();
    tap({0, 0});
    EXPECT_TRUE(log.empty());
    n->resume();
    // Removal drops the parent's hold on the node, which would otherwise be gone before it is
    // added again.
    RefPtr<Node> keep(n);
    // Removed without cleanup, the node keeps its listener, which works again once the node is
    // back.
    n->removeFromParent(false);
    tap({0, 0});
    EXPECT_TRUE(log.empty());
    scene->addChild(n);
    tap({0, 0});
    // One began and one ended, both from the last tap; the first two taps left nothing.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(InputTest, RemovingTheNodeInsideItsTouchCallbackIsSafe) {
    Node* n = Node::create();
    scene->addChild(n);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    // Takes the node, and with it this very listener, out of the dispatcher while the dispatcher
    // is still calling it.
    l->onTouchEnded = [n](Touch*, Event*) { n->removeFromParent(true); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    tap({1, 1});
    frames(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The listener went with its node; nobody removed it by hand.
    EXPECT_EQ(dispatcher()->listenerCount(), 0u);
}

TEST_F(InputTest, BackKeyGoesTopmostFirstAndCanBeStopped) {
    Node* below = Node::create();
    Node* above = Node::create();
    scene->addChild(below, 1);
    scene->addChild(above, 2);
    for (auto [node, id, stop] : {std::tuple{below, "below", false}, std::tuple{above, "above", true}}) {
        auto* k = EventListenerKeyboard::create();
        // Copied into plain locals because a lambda cannot capture structured bindings in C++17.
        std::string name = id;
        bool stops = stop;
        k->onKeyReleased = [this, name, stops](KeyCode key, Event* e) {
            // Leaves before stopPropagation, so other keys would still pass to the listeners
            // below.
            if (key != KeyCode::KEY_BACK) return;
            log.push_back(name);
            if (stops) e->stopPropagation();
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(k, node);
    }
    // False queues a release, the half of a key press that these listeners wait for.
    dispatcher()->queueKey(KeyCode::KEY_BACK, false);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"above"}));
}

TEST_F(InputTest, TouchPointsAndEndWithoutBeganIgnored) {
    Node* n = Node::create();
    scene->addChild(n);
    Vec2 start, end;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchEnded = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        end = t->getLocation();
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    // Were this end delivered, the touch with id 9 would have no start location to report.
    dispatcher()->queueTouch(TouchPhase::Ended, 9, {5, 5});  // no began: dropped
    dispatcher()->queueTouch(TouchPhase::Began, 2, {1, 2});
    dispatcher()->queueTouch(TouchPhase::Moved, 2, {3, 4});
    dispatcher()->queueTouch(TouchPhase::Ended, 2, {5, 6});
    frames(1);
    // The move to (3, 4) changes the current location only; the start stays where the touch began.
    EXPECT_EQ(start, Vec2(1, 2));
    EXPECT_EQ(end, Vec2(5, 6));
    EXPECT_EQ(dispatcher()->activeTouchCount(), 0u);
}

// The rest of a touch goes to the listeners that claimed it, topmost first
// as the scene stands at each move, and not to one whose node has left it.
TEST_F(InputTest, DragMovesReachTheClaimantsInTheirCurrentOrder) {
    Node* below = Node::create();
    Node* above = Node::create();
    Node* idle = Node::create();
    scene->addChild(below, 1);
    scene->addChild(above, 2);
    scene->addChild(idle, 3);
    listen(below, "below", true, false);
    listen(above, "above", true, false);
    listen(idle, "idle", false, false);
    // One move per frame, so that the tree can be changed between two moves of the same touch.
    auto move = [this](Vec2 p) {
        dispatcher()->queueTouch(TouchPhase::Moved, 1, p);
        frames(1);
    };
    dispatcher()->queueTouch(TouchPhase::Began, 1, {0, 0});
    frames(1);
    move({1, 1});
    EXPECT_EQ(log,
              (std::vector<std::string>{"began idle", "began above", "began below", "moved above", "moved below"}));

    log.clear();
    // Now above z 2, below is served first although it claimed the touch second: the order is not
    // fixed at the start.
    below->setLocalZOrder(5);
    move({2, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"moved below", "moved above"}));

    log.clear();
    RefPtr<Node> keep(below);
    // The claim was made while the node was in the scene, but from here on neither a move nor the
    // end reaches it.
    below->removeFromParent(false);
    move({3, 3});
    dispatcher()->queueTouch(TouchPhase::Ended, 1, {3, 3});
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"moved above", "ended above"}));
    // The touch is closed even though one of its claimants left before the end.
    EXPECT_EQ(dispatcher()->activeTouchCount(), 0u);
}

// The moves of a touch reach its claimants in the same order as its start
// did, over a tree with every kind of placing: negative, equal and positive
// z, a parent and its children, two listeners on one node, fixed priorities.
TEST_F(InputTest, MovesFollowTheOrderOfTheStartOverEveryKindOfPlacing) {
    auto make = [](Node* parent, int z) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    };
    Node* a = make(scene, 0);
    Node* aBehind = make(a, -2);
    Node* aBehindChild = make(aBehind, 1);
    Node* aLow = make(a, -1);
    Node* aOver = make(a, 0);
    Node* aOverToo = make(a, 0);  // same z: the later one above
    Node* b = make(scene, -1);
    Node* bChild = make(b, 3);
    Node* c = make(scene, 5);
    Node* cBehind = make(c, -1);
    const std::vector<Node*> nodes = {a, aBehind, aBehindChild, aLow, aOver, aOverToo, b, bChild, c, cBehind};
    // Read from the top: c (n8) has the highest z, with its z -1 child right after it. Then comes
    // a with its children: n5 and n4 at z 0 lie over n0, while n3 at -1 and n2 with its parent n1
    // at -2 lie under it. Last is b at -1, below its own child n7. Fixed priorities frame the
    // list, -5 first and 7 last.
    const std::vector<std::string> drawOrder = {"low", "n8", "n9", "n5", "n4 again", "n4",  "n0",
                                                "n3",  "n2", "n1", "n7", "n6",       "high"};
    // Listeners added in both orders, so that every pair is compared both ways.
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "added last to first" : "added first to last");
        // Starts each pass without the listeners of the one before, which would double every name.
        dispatcher()->removeAllEventListeners();
        log.clear();
        for (size_t k = 0; k < nodes.size(); ++k) {
            const size_t i = reversed ? nodes.size() - 1 - k : k;
            listen(nodes[i], "n" + std::to_string(i), true, false);
            if (i == 4) listen(aOver, "n4 again", true, false);  // of one node, the later added first
        }
        // A negative priority is served before all scene graph listeners and a positive one after
        // them.
        for (const auto& [priority, name] : {std::pair{-5, "low"}, std::pair{7, "high"}}) {
            auto* l = EventListenerTouchOneByOne::create();
            const std::string id = name;
            l->onTouchBegan = [this, id](Touch*, Event*) {
                log.push_back("began " + id);
                return true;
            };
            l->onTouchMoved = [this, id](Touch*, Event*) { log.push_back("moved " + id); };
            dispatcher()->addEventListenerWithFixedPriority(l, priority);
        }
        // Sends one phase and returns the names in the order they heard it. The log is emptied
        // first, so each result covers a single phase.
        auto heard = [this](TouchPhase phase) {
            log.clear();
            dispatcher()->queueTouch(phase, 1, {0, 0});
            frames(1);
            std::vector<std::string> names;
            // "began " and "moved " are both six characters long, so what is left is the bare name
            // and the two phases can be compared.
            for (const std::string& line : log) names.push_back(line.substr(6));
            return names;
        };
        // The start is the draw order, topmost first; the moves follow it.
        EXPECT_EQ(heard(TouchPhase::Began), drawOrder);
        EXPECT_EQ(heard(TouchPhase::Moved), drawOrder);
        // Ends the touch so that the next pass can begin a new one with the same id; the names are
        // not needed.
        heard(TouchPhase::Ended);
    }
}
