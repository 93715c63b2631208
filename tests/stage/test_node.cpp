/*
 * Checks scene nodes: child order and lookup, lifecycle hooks, coordinate conversion, cascading
 * colour and opacity, and when nodes are freed. A node class that writes its hooks to a string log
 * shows the order in which parents and children enter, leave, are cleaned up and destroyed. Fresh
 * nodes are held only by the autorelease pool, so a test that keeps one past a frame adds it to a
 * parent or holds a RefPtr.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.h"
#include "stage/scene/Node.h"

using namespace stage;

namespace {

// Records lifecycle hooks into a shared log.
class Probe : public Node {
public:
    static Probe* make(std::vector<std::string>* log, std::string id) {
        auto* p = createAuto<Probe>();
        p->log_ = log;
        p->id_ = std::move(id);
        return p;
    }
    // Logs before the base call, which passes the enter on to the children, so a parent's line
    // comes before theirs.
    void onEnter() override {
        if (log_) log_->push_back("enter " + id_);
        Node::onEnter();
    }
    void onExit() override {
        Node::onExit();  // children leave first
        if (log_) log_->push_back("exit " + id_);
    }
    // Logs before the base call as well, so cleanup runs from parent to child, the opposite of
    // exit.
    void cleanup() override {
        if (log_) log_->push_back("cleanup " + id_);
        Node::cleanup();
    }
    // May run long after the test body, when the stage is torn down, hence the null test: a test
    // whose log ends sooner sets log_ to null.
    ~Probe() override {
        if (log_) log_->push_back("dtor " + id_);
    }
    std::vector<std::string>* log_ = nullptr;
    std::string id_;
};

// Lists the direct children in the order the node keeps them, which is the draw order.
std::vector<std::string> names(const Node* n) {
    std::vector<std::string> out;
    for (auto* c : n->getChildren()) out.push_back(c->getName());
    return out;
}

}  // namespace

class NodeTest : public StageTest {};

TEST_F(NodeTest, ChildrenDrawInZOrderWithTiesInArrivalOrder) {
    RefPtr<Node> root = Node::create();
    const std::pair<const char*, int> adds[] = {{"a", 0}, {"b", -1}, {"c", 0}, {"d", 2}, {"e", -1}};
    for (auto& [n, z] : adds) root->addChild(Node::create(), z, n);
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "e", "a", "c", "d"}));
    // Moving to an equal z counts as a new arrival.
    root->getChildByName("a")->setLocalZOrder(1);
    // After a moves, the order is b, e, c, a, d. Then c arrives at z 1 as the later one and goes
    // behind a in the list, which gives a, c again.
    root->getChildByName("c")->setLocalZOrder(1);
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "e", "a", "c", "d"}));
}

TEST_F(NodeTest, LookupsByTagNameAndDepthFirstSearch) {
    RefPtr<Node> root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* deep = Node::create();
    Node* shallowLater = Node::create();
    root->addChild(a, 0, "A");
    root->addChild(b, 0, 7);
    a->addChild(deep, 0, "X");
    b->addChild(shallowLater, 0, "X");
    EXPECT_EQ(root->getChildByTag(7), b);
    // Node a was added by name without a tag, yet asking for the invalid tag does not find it.
    EXPECT_EQ(root->getChildByTag(Node::INVALID_TAG), nullptr);
    EXPECT_EQ(root->getChildByName("X"), nullptr);         // direct children only
    // The search goes all the way through a before it looks at b, so the X under a wins.
    EXPECT_EQ(root->findChildByNameRecursive("X"), deep);  // depth first, first match
    EXPECT_EQ(b->findChildByNameRecursive("X"), shallowLater);
    EXPECT_EQ(root->findChildByNameRecursive("missing"), nullptr);
    root->removeChildByTag(7);
    EXPECT_EQ(root->getChildByTag(7), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

TEST_F(NodeTest, UserSlotsAndParent) {
    Node* n = Node::create();
    n->setUserString("{1.0,2.0}");
    n->setUserInt(42);
    scene->addChild(n);
    EXPECT_EQ(n->getParent(), scene);
    EXPECT_EQ(n->getScene(), scene);
    EXPECT_EQ(n->getUserString(), "{1.0,2.0}");
    EXPECT_EQ(n->getUserInt(), 42);
}

TEST_F(NodeTest, LifecycleOrderOnAttachAndRemoval) {
    std::vector<std::string> log;
    // Holds the parent through its removal, so that exit and cleanup can be told apart from
    // destruction.
    RefPtr<Probe> parent = Probe::make(&log, "p");
    parent->addChild(Probe::make(&log, "c"));
    EXPECT_TRUE(log.empty());  // not running yet
    scene->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"enter p", "enter c"}));
    log.clear();
    parent->removeFromParent(true);
    EXPECT_EQ(log, (std::vector<std::string>{"exit c", "exit p", "cleanup p", "cleanup c"}));
    EXPECT_FALSE(parent->isRunning());
    log.clear();
    parent = nullptr;
    // No frame has run, so the pool still holds its share from creation and the nodes die only
    // when it is drained.
    AutoreleasePool::instance().drain();
    // Probe's destructor body logs before the Node base part lets go of the children, so the
    // parent's line is first.
    EXPECT_EQ(log, (std::vector<std::string>{"dtor p", "dtor c"}));
}

TEST_F(NodeTest, CoordinateConversionThroughRotatedScaledMirroredParents) {
    Node* outer = Node::create();
    outer->setPosition(100, 50);
    outer->setRotation(90);  // clockwise: local +x points down the screen
    Node* inner = Node::create();
    inner->setContentSize(Size(20, 10));
    inner->setAnchorPoint(Vec2(0.5f, 0.5f));
    inner->setPosition(10, 0);
    inner->setScale(-2, 1);  // mirrored in x
    outer->addChild(inner);
    scene->addChild(outer);

    // Worked out for the first case: (10, 5) is the anchor, which sits at (10, 0) in outer. A
    // clockwise quarter turn makes that (0, -10), and adding (100, 50) gives (100, 40). In the
    // second case the extra 10 in x becomes -20 by the scale, so the point is (-10, 0) in outer
    // and ends at (100, 60).
    struct Case {
        Vec2 local, world;
    } cases[] = {
        {{10, 5}, {100, 40}},   // the anchor sits at inner's position
        {{20, 5}, {100, 60}},   // +x of inner is mirrored, then rotated clockwise
        {{10, 10}, {105, 40}},  // +y of inner becomes +x on screen
    };
    for (const auto& c : cases) {
        Vec2 w = inner->convertToWorldSpace(c.local);
        EXPECT_NEAR(w.x, c.world.x, 1e-3) << c.local.x << "," << c.local.y;
        EXPECT_NEAR(w.y, c.world.y, 1e-3) << c.local.x << "," << c.local.y;
        Vec2 back = inner->convertToNodeSpace(c.world);
        EXPECT_NEAR(back.x, c.local.x, 1e-3);
        EXPECT_NEAR(back.y, c.local.y, 1e-3);
    }
    // The AR form measures from the anchor, so zero is the anchor itself and lands where the first
    // case did.
    Vec2 ar = inner->convertToWorldSpaceAR(Vec2::ZERO);
    EXPECT_NEAR(ar.x, 100, 1e-3);
    EXPECT_NEAR(ar.y, 40, 1e-3);
    // In outer, inner spans x from -10 to 30 and y from -5 to 5. The turn swaps the axes: 95 to
    // 105 across and 20 to 60 up.
    Rect box = inner->getWorldBoundingBox();
    EXPECT_NEAR(box.origin.x, 95, 1e-3);
    EXPECT_NEAR(box.origin.y, 20, 1e-3);
    EXPECT_NEAR(box.size.width, 10, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
    Rect inParent = inner->getBoundingBox();
    // 20 times the scale of -2 gives 40; mirroring does not make the width negative.
    EXPECT_NEAR(inParent.size.width, 40, 1e-3);
    EXPECT_NEAR(inParent.size.height, 10, 1e-3);
}

TEST_F(NodeTest, RectContainsAndIntersects) {
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.containsPoint({0, 0}));
    EXPECT_TRUE(r.containsPoint({10, 10}));
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
    EXPECT_TRUE(r.intersectsRect(Rect(10, 10, 5, 5)));  // touching counts
    EXPECT_FALSE(r.intersectsRect(Rect(11, 0, 5, 5)));
    EXPECT_TRUE(r.intersectsRect(Rect(-5, -5, 30, 30)));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenSwitchedOn) {
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 0));
    child->setOpacity(128);
    // 128 * 128 / 255 is 64.25, cut to 64: the parent's opacity multiplies the child's own.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    // A child added later takes the cascade at once.
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(false);
    // Back to the child's own 128: the cascade changes only the displayed value and leaves the set
    // one alone.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, CreateWithFailedInitYieldsNull) {
    struct Failing : Node {
        bool init() override { return false; }
    };
    EXPECT_EQ(createAuto<Failing>(), nullptr);
}

TEST_F(NodeTest, AutoreleasedNodeDiesAtFrameEndUnlessKept) {
    std::vector<std::string> log;
    Probe::make(&log, "loose");
    Probe* kept = Probe::make(&log, "kept");
    scene->addChild(kept);
    // The pool is drained at the end of the frame. Only the pool held "loose", while the scene
    // also holds "kept".
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter kept", "dtor loose"}));
    kept->log_ = nullptr;  // outlives this test's log
}

TEST_F(NodeTest, RemoveAllChildrenCleansTheWholeSubtree) {
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    scene->addChild(a);
    int fired = 0;
    // Due after 0.1 seconds, six frames, so the 20 frames below would show it if it had outlived
    // the removal. The timer sits on the grandchild to show that cleanup reaches past direct
    // children.
    b->scheduleOnce([&](float) { ++fired; }, 0.1f, "t");
    scene->removeAllChildren();
    frames(20);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}
