// Widget touches in the one dispatcher: order, swallowing, visibility,
// switching touch off mid-drag, listeners removed from their own callback,
// and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/app/GLView.h"
#include "stage/input/EventDispatcher.h"
#include "stage/ui/UI.h"
#include "test_ui_support.h"

using namespace stage;
using namespace stage::ui;
using TE = Widget::TouchEventType;

namespace {

// Gives the words used in the expected logs. Note the double l in "cancelled", unlike the
// enumerator.
const char* name(TE t) {
    switch (t) {
        case TE::BEGAN: return "began";
        case TE::MOVED: return "moved";
        case TE::ENDED: return "ended";
        case TE::CANCELED: return "cancelled";
    }
    // Reached only for a value outside the four enumerators.
    return "?";
}

// Sends touches straight to the dispatcher and records what the widgets report. The three senders
// use the same touch id, 1, so a down, its moves and its up form one gesture. Widgets made by
// box() write to one shared log, which lets a test compare the order of events across several
// widgets. GoogleTest builds a new fixture for each test, so the log starts empty.
class TouchTest : public UiTest {
protected:
    EventDispatcher* input() { return director->getEventDispatcher(); }
    void down(Vec2 p) { input()->dispatchTouch(TouchPhase::Began, 1, p); }
    void move(Vec2 p) { input()->dispatchTouch(TouchPhase::Moved, 1, p); }
    void up(Vec2 p) { input()->dispatchTouch(TouchPhase::Ended, 1, p); }

    // A 100x100 touchable widget centred at `centre`, recording its events.
    Widget* box(Node* parent, const std::string& n, Vec2 centre, int z = 0) {
        Widget* w = Widget::create();
        w->setName(n);
        w->setContentSize(Size(100, 100));
        w->setPosition(centre);
        w->setTouchEnabled(true);
        // The name is captured by value because the listener outlives this call.
        w->addTouchEventListener([this, n](Ref* sender, TE t) {
            log.push_back(n + " " + name(t));
            senders.push_back(sender);
        });
        // Clicks go to the log but not to the senders, so the two lists can differ in length.
        w->addClickEventListener([this, n](Ref*) { log.push_back(n + " click"); });
        parent->addChild(w, z);
        return w;
    }

    std::vector<std::string> log;
    std::vector<Ref*> senders;
};

using Log = std::vector<std::string>;

}  // namespace

// The holder is offset so that world and local positions differ: (300, 250) is the centre of the
// box in world coordinates but (200, 200) inside the holder. The getters must give the world
// values.
TEST_F(TouchTest, EventsCarrySenderAndWorldPositions) {
    Node* holder = Node::create();
    holder->setPosition(Vec2(100, 50));
    scene->addChild(holder);
    Widget* w = box(holder, "a", Vec2(200, 200));  // world box 250..350 x 200..300

    down(Vec2(300, 250));
    move(Vec2(310, 260));
    up(Vec2(320, 270));
    EXPECT_EQ(log, (Log{"a began", "a moved", "a ended", "a click"}));
    for (Ref* s : senders) EXPECT_EQ(s, w);
    EXPECT_EQ(w->getTouchBeganPosition(), Vec2(300, 250));
    EXPECT_EQ(w->getTouchMovePosition(), Vec2(310, 260));
    EXPECT_EQ(w->getTouchEndPosition(), Vec2(320, 270));

    // Lifting outside the box cancels: no click.
    log.clear();
    down(Vec2(300, 250));
    // The widget that took the touch still hears moves outside its box; only the place of the
    // release decides between ended and cancelled.
    move(Vec2(500, 500));
    up(Vec2(500, 500));
    EXPECT_EQ(log, (Log{"a began", "a moved", "a cancelled"}));

    // Outside at the start: nothing.
    log.clear();
    down(Vec2(10, 10));
    // Lifting inside the box isn't enough, since a touch belongs to the widgets that took it at
    // the start.
    up(Vec2(300, 250));
    EXPECT_TRUE(log.empty());
}

// Fixed listeners with a negative priority come before the widgets and those with a positive one
// after them, each group in rising order. Widgets go from the topmost down.
TEST_F(TouchTest, PriorityOrderAndSwallowing) {
    std::vector<std::string> order;
    auto fixed = [&](int priority, const std::string& n) {
        auto* l = EventListenerTouchOneByOne::create();
        // Returning false leaves the touch unclaimed, so this listener only notes its turn.
        l->onTouchBegan = [&order, n](Touch*, Event*) {
            order.push_back(n);
            return false;
        };
        input()->addEventListenerWithFixedPriority(l, priority);
    };
    // Added out of order on purpose: the result must follow the priorities, not the order of
    // adding.
    fixed(5, "fixed+5");
    fixed(-5, "fixed-5");
    fixed(-1, "fixed-1");
    // The boxes span 250..350 and 270..370, so (310, 310) lies in both. Their z is equal, and the
    // one added later counts as the upper.
    Widget* lower = box(scene, "lower", Vec2(300, 300));
    Widget* upper = box(scene, "upper", Vec2(320, 320));
    for (Widget* w : {lower, upper}) {
        // With swallowing on, the upper widget would keep the touch from the lower one and from
        // "fixed+5".
        w->setSwallowTouches(false);
        w->addTouchEventListener([&order, w](Ref*, TE t) {
            if (t == TE::BEGAN) order.push_back(w->getName());
        });
    }
    down(Vec2(310, 310));
    up(Vec2(310, 310));
    EXPECT_EQ(order, (Log{"fixed-5", "fixed-1", "upper", "lower", "fixed+5"}));

    // Raising the lower widget's z puts it first; a swallowing widget hides the touch from the rest.
    order.clear();
    lower->setLocalZOrder(3);
    lower->setSwallowTouches(true);
    down(Vec2(310, 310));
    up(Vec2(310, 310));
    // Both "upper" and "fixed+5" are gone, so swallowing also shuts out fixed listeners that come
    // later.
    EXPECT_EQ(order, (Log{"fixed-5", "fixed-1", "lower"}));
}

TEST_F(TouchTest, HiddenAncestorsDisabledAndClippedWidgetsTakeNoTouch) {
    Widget* below = box(scene, "below", Vec2(300, 300));
    Node* panel = Node::create();
    scene->addChild(panel, 1);
    Widget* above = box(panel, "above", Vec2(300, 300));

    // Hides the parent and not the widget, whose own visible flag stays as it was. The touch must
    // reach the widget below.
    panel->setVisible(false);
    down(Vec2(300, 300));
    up(Vec2(300, 300));
    EXPECT_EQ(log, (Log{"below began", "below ended", "below click"}));

    log.clear();
    panel->setVisible(true);
    // Disabling also turns off the bright look, and the touch passes through to the widget below.
    above->setEnabled(false);
    EXPECT_FALSE(above->isBright());
    down(Vec2(300, 300));
    up(Vec2(300, 300));
    EXPECT_EQ(log, (Log{"below began", "below ended", "below click"}));

    // A clipping panel keeps touches to its box.
    log.clear();
    below->setTouchEnabled(false);
    Layout* clip = Layout::create();
    clip->setContentSize(Size(50, 50));
    clip->setPosition(Vec2(0, 0));
    clip->setClippingEnabled(true);
    scene->addChild(clip, 2);
    box(clip, "clipped", Vec2(50, 50));  // box 0..100, clip shows 0..50
    // (75, 75) is inside the widget's box of 0..100 but outside the 50 wide clip, so nothing is
    // heard. (25, 25) is inside both.
    down(Vec2(75, 75));
    up(Vec2(75, 75));
    EXPECT_TRUE(log.empty());
    down(Vec2(25, 25));
    up(Vec2(25, 25));
    EXPECT_EQ(log, (Log{"clipped began", "clipped ended", "clipped click"}));
}

// Visibility matters when a touch begins. Once the widget has taken it, the rest of the gesture
// arrives, click included.
TEST_F(TouchTest, HidingDuringItsOwnTouchDoesNotCancelIt) {
    Widget* w = box(scene, "a", Vec2(300, 300));
    down(Vec2(300, 300));
    w->setVisible(false);
    move(Vec2(305, 305));
    up(Vec2(305, 305));
    EXPECT_EQ(log, (Log{"a began", "a moved", "a ended", "a click"}));
}

TEST_F(TouchTest, TouchSwitchedOffMidDragEndsWithoutRelease) {
    // Lies under "a" and writes to the same log, so a touch passed on after the switch would show
    // up there.
    Widget* below = box(scene, "below", Vec2(300, 300));
    below->setSwallowTouches(false);
    Widget* w = box(scene, "a", Vec2(300, 300), 1);
    // Takes the place of the touch listener set by box(); otherwise each event would be logged
    // twice. The click listener stays, as the last check shows.
    w->addTouchEventListener([&](Ref*, TE t) {
        log.push_back(std::string("a ") + name(t));
        if (t == TE::MOVED) w->setTouchEnabled(false);
    });
    down(Vec2(300, 300));
    move(Vec2(310, 300));
    move(Vec2(320, 300));
    up(Vec2(320, 300));
    // Nothing after the switch, and the rest of the touch goes nowhere else.
    EXPECT_EQ(log, (Log{"a began", "a moved"}));
    // No release is reported to the widget, so switching touch off has to clear the pressed state
    // itself.
    EXPECT_FALSE(w->isPressed());
    EXPECT_FALSE(w->isHighlighted());

    // Switched on again, the next touch works.
    log.clear();
    w->setTouchEnabled(true);
    down(Vec2(300, 300));
    up(Vec2(300, 300));
    EXPECT_EQ(log, (Log{"a began", "a ended", "a click"}));
    (void)below;
}

TEST_F(TouchTest, ListenersAndWidgetsRemovedInTheirOwnCallback) {
    auto* self = EventListenerTouchOneByOne::create();
    int selfCalls = 0;
    self->onTouchBegan = [&](Touch*, Event*) {
        ++selfCalls;
        input()->removeEventListener(self);
        // The listener claims the touch after removing itself. Its onTouchEnded must still not
        // run, which is why selfCalls stays at 1.
        return true;
    };
    self->onTouchEnded = [&](Touch*, Event*) { ++selfCalls; };
    input()->addEventListenerWithFixedPriority(self, -1);

    Widget* w = box(scene, "a", Vec2(300, 300));
    w->addTouchEventListener([&](Ref* sender, TE t) {
        log.push_back(std::string("a ") + name(t));
        // Dropping the widget from the scene in its own callback is safe.
        if (t == TE::BEGAN) static_cast<Node*>(sender)->removeFromParent();
    });
    down(Vec2(300, 300));
    up(Vec2(300, 300));
    EXPECT_EQ(selfCalls, 1);
    // The widget left the scene on began, so it gets no ended and no click.
    EXPECT_EQ(log, (Log{"a began"}));
    frames(1);  // the autorelease pool lets the widget go

    down(Vec2(300, 300));
    up(Vec2(300, 300));
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(log, (Log{"a began"}));
}

// Each form is a layer with its own key listener, ordered by the layer's place in the scene. The z
// values 1, 10 and 3 aren't in the order of adding, so the result shows that z decides.
TEST_F(TouchTest, BackKeyIsStoppedByTheTopmostListener) {
    std::vector<std::string> heard;
    auto form = [&](const std::string& n, int z, bool stops) {
        Layer* layer = Layer::create();
        scene->addChild(layer, z);
        auto* l = EventListenerKeyboard::create();
        l->onKeyReleased = [&heard, n, stops](KeyCode key, Event* e) {
            if (key != KeyCode::KEY_BACK) return;
            heard.push_back(n);
            // Keeps the key from the forms below. All three stop it, so exactly one is heard per
            // release.
            if (stops) e->stopPropagation();
        };
        input()->addEventListenerWithSceneGraphPriority(l, layer);
        return layer;
    };
    form("main", 1, true);
    Layer* popup = form("popup", 10, true);
    form("overlay", 3, true);

    // The handlers listen for the release only, so this press adds nothing to the list.
    input()->dispatchKey(KeyCode::KEY_BACK, true);
    input()->dispatchKey(KeyCode::KEY_BACK, false);
    EXPECT_EQ(heard, (Log{"popup"}));

    // With the popup gone the next form down hears it.
    heard.clear();
    popup->removeFromParent();
    // A queued key is delivered with a frame, so one has to run before the check.
    input()->queueKey(KeyCode::KEY_BACK, false);
    frames(1);
    EXPECT_EQ(heard, (Log{"overlay"}));
}

// The view is twice the design size in both directions and its y runs downwards. (100, 600)
// becomes (100 * 2, (640 - 600) * 2) = (200, 80), and (200, 500) becomes (400, 280).
TEST_F(TouchTest, TouchCarriesItsLocationInView) {
    RefPtr<GLView> view = GLView::create("test", Size(1920, 1280));
    view->setDesignResolutionSize(960, 640, ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    Vec2 inView, startInView, prevInView;
    auto* l = EventListenerTouchOneByOne::create();
    // Must return true: a listener that doesn't claim the touch gets no moves, and the three
    // positions would stay unset.
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event*) {
        inView = t->getLocationInView();
        prevInView = t->getPreviousLocationInView();
        startInView = t->getStartLocationInView();
    };
    input()->addEventListenerWithFixedPriority(l, -1);
    down(Vec2(100, 600));
    move(Vec2(200, 500));
    up(Vec2(200, 500));
    // Detaches the view before the checks. The positions were read inside the callback, while it
    // was still set.
    director->setOpenGLView(nullptr);
    EXPECT_EQ(startInView, Vec2(200, 80));
    // There is a single move, so the previous position equals the start.
    EXPECT_EQ(prevInView, Vec2(200, 80));
    EXPECT_EQ(inView, Vec2(400, 280));
}
