// Floor sweeping: the set-up, the drag over the litter, the drag hint, the
// end of the mode and what an entry of the hall puts back.
#include <memory>

#include "Hall/FloorSweeping.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/Layout.h"
#include "test_chore_support.h"

using namespace stage;
using stage::ui::ImageView;
using stage::ui::Layout;
using stage::ui::Widget;

namespace {

Layout* panel(const std::string& name, Vec2 pos, Size size) {
    Layout* p = Layout::create();
    p->setName(name);
    p->setPosition(pos);
    p->setContentSize(size);
    return p;
}

ImageView* image(const std::string& name, Vec2 pos, Size size) {
    ImageView* i = ImageView::create();
    i->setName(name);
    // No texture is loaded, so the size has to come from setContentSize below.
    i->ignoreContentAdaptWithSize(false);
    i->setContentSize(size);
    i->setPosition(pos);
    return i;
}

// Copies both arguments first, so a call passed in runs only once. The do/while makes the macro a
// single statement, and #a names the failing expression for either axis.
#define EXPECT_POINT_NEAR(a, b)              \
    do {                                     \
        const Vec2 pa = (a), pb = (b);       \
        EXPECT_NEAR(pa.x, pb.x, 0.01) << #a; \
        EXPECT_NEAR(pa.y, pb.y, 0.01) << #a; \
    } while (0)

Node* plain(const std::string& name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
}

class SweepTest : public chores_test::ChoreTest {
protected:
    // The base set-up has to run first, because the hall is added to the scene it provides.
    void SetUp() override {
        ChoreTest::SetUp();
        hall = forms_test::ProbeForm::create(WINDOW_ID_HALL);
        ASSERT_NE(hall, nullptr);
        scene->addChild(hall, 1);
        frames(1);
    }
    void TearDown() override {
        // The sweeping object works on the hall and its hooks point into this fixture, so it goes
        // before the base takes the scene down.
        sweeping.reset();
        ChoreTest::TearDown();
    }

    // The hall's sweeping widgets; "Panel_Pop" sits away from the origin so
    // that its space and the window's differ.
    Node* buildLayout(int litter, bool oddChild = false) {
        Layout* root = panel("Root", Vec2::ZERO, Size(960, 640));
        Layout* pop = panel("Panel_Pop", Vec2(100, 50), Size(860, 590));
        ImageView* cleaner = image("Img_Cleaner", Vec2(700, 100), Size(140, 140));
        cleaner->addChild(plain("Particle_Prop"));
        cleaner->addChild(plain("Particle_1"));
        cleaner->addChild(plain("Particle_2"));
        cleaner->addChild(image("Img_Cleaner_Sd", Vec2(70, 10), Size(120, 30)));
        cleaner->addChild(panel("Panel_Collision", Vec2(20, 0), Size(100, 60)));
        pop->addChild(cleaner);
        // The cleaner comes in from the first dot and rests at the second.
        pop->addChild(image("Img_Dot1_Prop", Vec2(840, 20), Size(10, 10)));
        pop->addChild(image("Img_Dot2_Prop", Vec2(700, 100), Size(10, 10)));
        root->addChild(pop);
        Layout* clean = panel("Panel_Clean", Vec2::ZERO, Size(960, 640));
        Layout* dirty = panel("Panel_Dirty", Vec2::ZERO, Size(960, 640));
        // Names count from 1. The pieces stand at x = 350, 550, 750 and so on, 200 apart, so the
        // 100 wide collision area centred on one of them does not reach the next.
        for (int i = 1; i <= litter; ++i)
            dirty->addChild(image("Img_Laji_" + std::to_string(i), Vec2(150.0f + 200 * i, 300), Size(60, 60)));
        // Adds a child without adding a numbered piece, so the child count no longer equals the
        // number of litter names.
        if (oddChild) dirty->addChild(image("Img_Other", Vec2(100, 100), Size(60, 60)));
        clean->addChild(dirty);
        root->addChild(clean);
        hall->addChild(root);
        return root;
    }
    void start(int litter = 3, bool oddChild = false, int kind = 1) {
        root = buildLayout(litter, oddChild);
        // The first hook counts withdrawals, the second counts how often the day goes on to the
        // chore.
        sweeping =
            std::make_unique<FloorSweeping>(hall, FloorSweeping::Hooks{[this] { ++withdrawn; }, [this] { ++swept; }});
        // A fatal failure leaves only this helper, not the calling test, but it does keep the mode
        // from starting on a failed set-up.
        ASSERT_TRUE(sweeping->setup(root));
        sweeping->showShopCleaningMode(kind);
    }
    Widget* cleaner() { return sweeping->getCleaner(); }
    Node* collision() { return cleaner()->getChildByName("Panel_Collision"); }
    // The finger point that puts the collision area's centre on target.
    Vec2 fingerFor(Vec2 target) {
        // The cleaner's position follows the finger, while its collision area lies at a fixed
        // offset from it. That offset is taken off the target: with an offset of (0, -40), a
        // target of (350, 300) needs the finger at (350, 340).
        const Rect box = collision()->getWorldBoundingBox();
        return target - (Vec2(box.getMidX(), box.getMidY()) - world(cleaner()));
    }
    Vec2 dotRest() { return world(ui::Helper::seekNodeByName(root, "Img_Dot2_Prop")); }

    forms_test::ProbeForm* hall = nullptr;
    Node* root = nullptr;
    std::unique_ptr<FloorSweeping> sweeping;
    int withdrawn = 0;
    int swept = 0;
};

TEST_F(SweepTest, SetUpHidesThePanelsAndGivesTheCleanerItsRestingLook) {
    // Built by hand instead of through start(), which would also begin the mode and change the
    // look checked here.
    root = buildLayout(3);
    sweeping = std::make_unique<FloorSweeping>(hall, FloorSweeping::Hooks{});
    ASSERT_TRUE(sweeping->setup(root));
    Node* pop = sweeping->getPanelPop();
    EXPECT_FALSE(pop->isVisible());
    EXPECT_EQ(pop->getLocalZOrder(), FloorSweeping::kPopZOrder);
    for (Node* child : sweeping->getPanelClean()->getChildren()) EXPECT_FALSE(child->isVisible());
    EXPECT_TRUE(cleaner()->isTouchEnabled());
    Node* prop = cleaner()->getChildByName("Particle_Prop");
    EXPECT_FALSE(prop->isVisible());
    EXPECT_EQ(prop->getLocalZOrder(), -1);
    EXPECT_TRUE(cleaner()->getChildByName("Img_Cleaner_Sd")->isVisible());
    EXPECT_EQ(cleaner()->getChildByName("Img_Cleaner_Sd")->getLocalZOrder(), -1);
    EXPECT_EQ(cleaner()->getChildByName("Particle_1")->getLocalZOrder(), 2);
    EXPECT_TRUE(cleaner()->getChildByName("Particle_2")->isVisible());
    EXPECT_FALSE(cleaner()->getChildByName("Panel_Collision")->isVisible());
    EXPECT_POINT_NEAR(world(cleaner()), dotRest());
}

TEST_F(SweepTest, StartingBringsTheCleanerInAndThenTheDragHint) {
    start(3);
    EXPECT_TRUE(sweeping->isSweeping());
    EXPECT_TRUE(sweeping->getPanelPop()->isVisible());
    // Fatal, because the first piece is indexed further down.
    ASSERT_EQ(sweeping->getLitter().size(), 3u);
    for (Widget* piece : sweeping->getLitter()) {
        EXPECT_TRUE(piece->isVisible());
        // 1 marks a piece still to be swept; sweeping sets it to 0.
        EXPECT_EQ(piece->getUserInt(), 1);
    }
    const Vec2 enter = world(ui::Helper::seekNodeByName(root, "Img_Dot1_Prop"));
    EXPECT_POINT_NEAR(world(cleaner()), enter);
    // Half way through the one-second entry: no hint may show before the cleaner has arrived.
    advance(0.5);
    EXPECT_FALSE(guide->getFinger()->isVisible());
    advance(0.52);
    EXPECT_POINT_NEAR(world(cleaner()), dotRest());
    // The finger starts at the rest place's window position and the
    // indicator stands on the first piece, both at once.
    ASSERT_TRUE(guide->getFinger()->isVisible());
    // The finger may already have moved a little since it appeared, hence the wide tolerance of 8.
    EXPECT_NEAR(guide->getFinger()->getPositionX(), dotRest().x, 8);
    EXPECT_NEAR(guide->getFinger()->getPositionY(), dotRest().y, 8);
    ASSERT_TRUE(guide->getIndicator()->isVisible());
    EXPECT_POINT_NEAR(guide->getIndicator()->getPosition(), world(sweeping->getLitter()[0]));
}

TEST_F(SweepTest, ASweptPieceFliesIntoTheCleanerAndTheHintSkipsIt) {
    start(3);
    // Just past the one-second entry, so the cleaner is at rest and the hint is showing.
    advance(1.05);
    Widget* first = sweeping->getLitter()[0];
    down(centreOf(cleaner()));
    EXPECT_FALSE(guide->getFinger()->isVisible());
    EXPECT_TRUE(cleaner()->getChildByName("Particle_Prop")->isVisible());
    EXPECT_FALSE(cleaner()->getChildByName("Img_Cleaner_Sd")->isVisible());
    EXPECT_EQ(SoundManage::getInstance()->getRememberedId(), FloorSweeping::kSweepSound);
    move(fingerFor(world(first)));
    // The piece counts as swept at once, before its flight ends. That is why the hint can pass
    // over it while it is still visible.
    EXPECT_EQ(first->getUserInt(), 0);
    EXPECT_EQ(sweeping->litterLeft(), 2);
    up(fingerFor(world(first)));
    // Released with litter left: home in 0.2 s, the hint toward the next piece.
    EXPECT_TRUE(guide->getIndicator()->isVisible());
    EXPECT_POINT_NEAR(guide->getIndicator()->getPosition(), world(sweeping->getLitter()[1]));
    EXPECT_TRUE(first->isVisible());  // still flying
    advance(0.25);
    EXPECT_POINT_NEAR(world(cleaner()), dotRest());
    EXPECT_TRUE(cleaner()->getChildByName("Img_Cleaner_Sd")->isVisible());
    EXPECT_FALSE(cleaner()->getChildByName("Particle_Prop")->isVisible());
    // 0.55 s after the release the flight is over: the piece has shrunk to nothing and is hidden.
    advance(0.3);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FLOAT_EQ(first->getScaleX(), 0.0f);
    EXPECT_EQ(swept, 0);
}

TEST_F(SweepTest, TheMoveThatClearsTheLastPieceEndsTheMode) {
    start(2);
    advance(1.05);
    // Other code may have stopped effects already, so only the increase is checked.
    const int stopsBefore = stopEffectCalls();
    down(centreOf(cleaner()));
    move(fingerFor(world(sweeping->getLitter()[0])));
    move(fingerFor(world(sweeping->getLitter()[1])));
    // Finger still down: the mode is over.
    EXPECT_FALSE(sweeping->isSweeping());
    EXPECT_TRUE(sweeping->isSwept());
    EXPECT_GT(stopEffectCalls(), stopsBefore);
    EXPECT_EQ(played(FloorSweeping::kDoneSound), 1);
    EXPECT_FALSE(cleaner()->isTouchEnabled());
    EXPECT_FALSE(sweeping->getPanelPop()->isVisible());
    EXPECT_FALSE(sweeping->getPanelClean()->isVisible());
    EXPECT_EQ(withdrawn, 1);
    EXPECT_EQ(particlesOn(hall, FloorSweeping::kStarEffect), 1);
    // Ending the mode puts the scale back to 1, even for a piece whose flight was cut short.
    for (Widget* piece : sweeping->getLitter()) EXPECT_FLOAT_EQ(piece->getScaleX(), 1.0f);
    // A late release must neither restart the mode nor disturb the pending draw. That comes one
    // second after the last piece: not yet at 0.9 s, once at 1.05 s.
    up(centreOf(cleaner()));
    advance(0.9);
    EXPECT_EQ(swept, 0);
    advance(0.15);
    EXPECT_EQ(swept, 1);
    advance(2.0);
    EXPECT_EQ(swept, 1);
}

TEST_F(SweepTest, AnEmptyFloorEndsOnTheFirstMove) {
    // With no litter there is nothing to hit, and the end is checked only when the cleaner is
    // moved, so the mode runs on until then.
    start(0);
    advance(1.05);
    EXPECT_TRUE(sweeping->isSweeping());
    down(centreOf(cleaner()));
    move(centreOf(cleaner()) + Vec2(5, 0));
    EXPECT_TRUE(sweeping->isSwept());
    advance(1.05);
    EXPECT_EQ(swept, 1);
}

TEST_F(SweepTest, ADirtyPanelChildWithAnotherNameIsSkipped) {
    // Capturing has to begin before start(), which is where the warning is logged.
    services_test::LogCapture logs;
    start(2, true);
    EXPECT_EQ(sweeping->getLitter().size(), 2u);
    // The panel has three children, so a third number is looked up and not found. That costs one
    // warning, and the two real pieces are kept.
    EXPECT_EQ(logs.count(LogLevel::Warning, "Img_Laji_3"), 1u);
}

TEST_F(SweepTest, ADayWithoutSweepingGoesStraightOnToTheChore) {
    // Kind 2 leaves the mode off although the widgets are all there.
    start(3, false, 2);
    EXPECT_FALSE(sweeping->isSweeping());
    EXPECT_FALSE(sweeping->getPanelPop()->isVisible());
    advance(1.05);
    EXPECT_EQ(swept, 1);
}

TEST_F(SweepTest, AHallLayoutWithoutTheSweepingWidgetsDoesNotStopTheDay) {
    services_test::LogCapture logs;
    Layout* bare = panel("Root", Vec2::ZERO, Size(960, 640));
    hall->addChild(bare);
    // The first hook is left empty, so this also covers a missing callback.
    sweeping = std::make_unique<FloorSweeping>(hall, FloorSweeping::Hooks{nullptr, [this] { ++swept; }});
    EXPECT_FALSE(sweeping->setup(bare));
    EXPECT_EQ(logs.count(LogLevel::Error, "Panel_Pop"), 1u);
    // After a failed set-up these calls find no widgets. They must do nothing to them, yet the
    // chore still has to follow, exactly once.
    sweeping->showShopCleaningMode(1);
    sweeping->onTouchCleanerCallback(nullptr, Widget::TouchEventType::MOVED);
    sweeping->showCleaningGuide();
    advance(1.05);
    EXPECT_EQ(swept, 1);
}

TEST_F(SweepTest, AnEntryAfterACancelledChoreDrawArmsItAgainOnce) {
    start(1);
    advance(1.05);
    down(centreOf(cleaner()));
    move(fingerFor(world(sweeping->getLitter()[0])));
    up(centreOf(cleaner()));
    ASSERT_TRUE(sweeping->isSweptPending());
    // The day scene takes the hall away (with cleanup) and shows it again.
    RefPtr<Form> keep(hall);
    // The cleanup cancels the running delay, so the draw does not come while the hall is away. The
    // pending state survives in the sweeping object.
    hall->removeFromParent(true);
    advance(2.0);
    EXPECT_EQ(swept, 0);
    scene->addChild(hall, 1);
    // True means the draw was armed again. Once it has happened nothing is pending, and the next
    // entry returns false.
    EXPECT_TRUE(sweeping->onHallEntered());
    advance(1.05);
    EXPECT_EQ(swept, 1);
    EXPECT_FALSE(sweeping->onHallEntered());
    advance(2.0);
    EXPECT_EQ(swept, 1);
}

TEST_F(SweepTest, AnEntryWhileThePendingDrawStillRunsAddsNoSecond) {
    start(1);
    advance(1.05);
    down(centreOf(cleaner()));
    move(fingerFor(world(sweeping->getLitter()[0])));
    up(centreOf(cleaner()));
    // The hall never left, so the first delay is still running. Arming another would call the hook
    // twice.
    EXPECT_FALSE(sweeping->onHallEntered());
    advance(1.05);
    EXPECT_EQ(swept, 1);
}

TEST_F(SweepTest, AnEntryMidSweepBringsTheCleanerHomeAndTheHintBack) {
    start(2);
    advance(0.5);  // the cleaner is half way in when the hall is taken away
    RefPtr<Form> keep(hall);
    // The cleanup also stops the entry movement, which would leave the cleaner stranded between
    // the two dots.
    hall->removeFromParent(true);
    scene->addChild(hall, 1);
    // The result speaks only of a pending draw. It is false here although the entry does restore
    // the sweep: the cleaner is home at once, and the hint returns within 1.05 s.
    EXPECT_FALSE(sweeping->onHallEntered());
    EXPECT_POINT_NEAR(world(cleaner()), dotRest());
    advance(1.05);
    EXPECT_TRUE(guide->getFinger()->isVisible());
    EXPECT_TRUE(guide->getIndicator()->isVisible());
}

}  // namespace
