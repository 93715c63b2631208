// Boxing the pizza (window 60) on the real layout: the flaps and straps
// swiped shut by direction, the lid, the tapes rubbed on, the bow and where
// Next leads by the order's demand; the option lists with their locks and
// popups; options without pictures.
#include "Data/SaveManage.h"
#include "Entity/BoundingBox.h"
#include "Entity/ItemList.h"
#include "Entity/Permission.h"
#include "Entity/RoleList.h"
#include "GUI/UIManager.h"
#include "GUI/UnlockItemForm.h"
#include "GUI/UnlockTipForm.h"
#include "Kitchen/BoundingBoxForm.h"
#include "Kitchen/DecoRender.h"
#include "Role/RoleArmature.h"
#include "Utils/Notifications.h"
#include "stage/input/NotificationCenter.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/ListView.h"
#include "test_helpers_support.h"
#include "test_kitchen_order.h"
#include "test_kitchen_support.h"
#include "test_shot_windows.h"

using namespace stage;
using stage::ui::Widget;

namespace {

// Null and nodes that are not images both give an empty string, so a missing part shows up as a
// failed comparison and not a crash. Two empty results compare equal, so a test that compares
// pictures with each other first checks that one is not empty.
std::string pictureOf(Node* node) {
    auto* image = dynamic_cast<ui::ImageView*>(node);
    return image ? image->getRenderFile() : std::string();
}

// Path of an Images row, or an empty string if there is no such row. Tests compare it with
// pictureOf() to see which picture a part shows.
std::string imagePath(int imagesId) {
    const Images* image = ItemList::getInstance()->getImagesByID(imagesId);
    return image ? image->Path : std::string();
}

// Fixture for the boxing step. A test sets `demand` and `alterRecords` first, calls open(), and
// then drives the window with swipes and taps. Parts become active phase by phase, with timed gaps
// between them, so the helpers that complete a phase are paired with waits and have to run in the
// order flaps, straps, tapes.
class BoxTest : public kitchen_test::KitchenTest {
protected:
    void SetUp() override {
        KitchenTest::SetUp();
        // The hook reads the fixture's fields when it runs, not when it is stored, so a test can
        // still change them after SetUp as long as it does so before open().
        beforeOpen = [this] {
            customer = kitchen_test::bakedSampleOrderFor(demand > 0 ? 5 : 0);
            // With demand 0 there may be no customer to give a demand to, hence the check.
            if (customer) customer->demand = demand;
            if (alterRecords) alterRecords();
        };
    }
    void TearDown() override {
        // Clears the current role before the fixture lets go of its customer, so the player does
        // not carry this role into the next test.
        Player::getInstance()->setCurrentRole(nullptr);
        KitchenTest::TearDown();
    }
    void open() {
        form = openStep<BoundingBoxForm>(BoundingBoxForm::kWindowId);
        ASSERT_NE(form, nullptr);
    }
    // A straight swipe from the part's centre by `by`, then the finger lifted.
    void swipe(Node* part, Vec2 by) {
        // The start point is read once, so both moves are measured from the same place. A swipe of
        // (11, 0) passes 5.5 and then 11, and the lift at the end adds no distance.
        const Vec2 from = centreOf(part);
        down(from);
        move(from + by * 0.5f);
        move(from + by);
        up(from + by);
    }
    // The swipe that closes a flap or strap of that tag.
    static Vec2 closing(int tag) {
        // Tag 1 closes towards +x, 2 towards +y, 3 towards -x, and any other value, which here
        // means 4, towards -y. Forty units is well above the ten that a swipe has to exceed.
        switch (tag) {
            case 1: return Vec2(40, 0);
            case 2: return Vec2(0, 40);
            case 3: return Vec2(-40, 0);
            default: return Vec2(0, -40);
        }
    }
    void closeFlaps() {
        // Counts from 1 because part 0 is repainted with the others but is not swiped shut.
        for (int i = 1; i <= 4; ++i) swipe(form->getFlap(i), closing(i));
        // Folding passes through a half-way picture; after 0.15 s the closed state and picture are
        // in place.
        advance(0.15);
    }
    // From the last flap to the straps being shown: 0.5 s, the lid's drop, 0.5 s.
    void waitForStraps() { advance(0.5 + BoundingBoxForm::kLidDrop + 0.5 + 0.1); }
    void closeStraps() {
        for (int i = 1; i <= 4; ++i) swipe(form->getStrap(i), closing(i));
        advance(0.15);
    }
    void rubTapes() {
        // Tapes count from 0, unlike flaps and straps. They stick while the finger moves, so no
        // up() is needed between one tape and the next.
        for (int i = 0; i < 4; ++i) {
            const Vec2 at = centreOf(form->getTape(i));
            down(at);
            move(at + Vec2(6, 6));
            move(at + Vec2(12, 12));
        }
    }
    void boxToTheBow() {
        // The order and the waits matter: a part touched before its phase takes nothing, so
        // closing the straps too early would leave the step unfinished.
        closeFlaps();
        waitForStraps();
        closeStraps();
        advance(0.6);
        rubTapes();
        advance(0.6);
    }
    Widget* optionIcon(int id) const {
        // The search starts at the option's own tile, since the icons of all options share one
        // name.
        Widget* tile = form->getOptionWidget(id);
        return tile ? ui::Helper::seekWidgetByName(tile, "Img_Icon") : nullptr;
    }
    bool lockShown(int id) const {
        Widget* tile = form->getOptionWidget(id);
        Node* lock = tile ? ui::Helper::seekNodeByName(tile, "Img_Lock") : nullptr;
        // True for a visible lock alone; a missing tile or lock gives false, the same as a hidden
        // one.
        return lock && lock->isVisible();
    }

    // Read by the hook as the window opens, so it must be set before open().
    int demand = 0;
    // Optional change to the item records, run before the form reads them.
    std::function<void()> alterRecords;
    // Holds the customer for as long as the fixture lives.
    RefPtr<RoleArmature> customer;
    BoundingBoxForm* form = nullptr;
};

TEST_F(BoxTest, SetUpShowsThePizzaInTheOpenBoxAndTheBoxOptions) {
    open();
    ASSERT_NE(form->getPicture(), nullptr);
    EXPECT_EQ(form->getPhase(), BoundingBoxForm::kPhaseFlaps);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_BOUNDING_BOX), form);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(form->getFlap(i)->isVisible());
        // User int 0 means open and 1 means closed.
        EXPECT_EQ(form->getFlap(i)->getUserInt(), 0);
        EXPECT_FALSE(form->getStrap(i)->isVisible());
        // Tapes are there from the start but fully transparent, and fade in once rubbed. The index
        // is i - 1 because tapes count from 0.
        EXPECT_EQ(form->getTape(i - 1)->getOpacity(), 0);
    }
    EXPECT_FALSE(form->getBow()->isVisible());
    // Only the box list shows; every type has its six options.
    EXPECT_TRUE(form->getList(BoundingBoxForm::kTypeBox)->isVisible());
    for (int t = BoundingBoxForm::kTypeStrap; t <= BoundingBoxForm::kTypeBow; ++t)
        EXPECT_FALSE(form->getList(t)->isVisible()) << t;
    for (int t = BoundingBoxForm::kTypeBox; t <= BoundingBoxForm::kTypeBow; ++t)
        EXPECT_EQ(form->getList(t)->getItems().size(), 6u) << t;
    // The free options are open, the others carry the lock.
    EXPECT_FALSE(lockShown(1));
    EXPECT_FALSE(lockShown(2));
    EXPECT_TRUE(lockShown(3));
    EXPECT_TRUE(lockShown(36));
    EXPECT_EQ(form->getChosenId(BoundingBoxForm::kTypeBox), 1);
    // Box 1 uses picture 2011 for part 0, 2012 for an open flap, 2013 half-way and 2014 closed.
    // Box 2 follows the same pattern from 2021.
    EXPECT_EQ(pictureOf(form->getFlap(1)), imagePath(2012));
}

// One swipe on one flap and whether it should close it.
struct Swipe {
    int tag;
    Vec2 by;
    bool closes;
};
class BoxSwipes : public BoxTest, public ::testing::WithParamInterface<Swipe> {};

TEST_P(BoxSwipes, AFlapClosesOnlyWhenSwipedMoreThanTenAlongItsWay) {
    open();
    const Swipe s = GetParam();
    Widget* flap = form->getFlap(s.tag);
    swipe(flap, s.by);
    // The touch sound belongs to the press, so it is heard whether or not the flap then closes.
    EXPECT_EQ(played(BoundingBoxForm::kTouchSound), 1);
    advance(0.05);
    if (s.closes) {
        EXPECT_EQ(pictureOf(flap), imagePath(2013)) << "half-way first";
    }
    advance(0.1);
    EXPECT_EQ(flap->getUserInt(), s.closes ? 1 : 0);
    EXPECT_EQ(pictureOf(flap), imagePath(s.closes ? 2014 : 2012));
    // A closed flap stops taking touch and so cannot be swiped again; one that stayed open must
    // remain ready for another try.
    EXPECT_EQ(flap->isTouchEnabled(), !s.closes);
    for (int i = 1; i <= 4; ++i)
        if (i != s.tag) {
            EXPECT_EQ(form->getFlap(i)->getUserInt(), 0);
        }
}

// Eleven units the right way closes and ten does not, so the limit is strict. Fifty units
// backwards or sideways does nothing, which shows that distance counts along the flap's own
// direction.
INSTANTIATE_TEST_SUITE_P(
    Directions, BoxSwipes,
    ::testing::Values(Swipe{1, Vec2(11, 0), true}, Swipe{1, Vec2(10, 0), false}, Swipe{1, Vec2(-50, 0), false},
                      Swipe{1, Vec2(0, 50), false}, Swipe{2, Vec2(0, 11), true}, Swipe{2, Vec2(0, -50), false},
                      Swipe{3, Vec2(-11, 0), true}, Swipe{3, Vec2(50, 0), false}, Swipe{4, Vec2(0, -11), true},
                      Swipe{4, Vec2(0, 10), false}));

TEST_F(BoxTest, ACancelledSwipeDoesNotClose) {
    open();
    Widget* flap = form->getFlap(1);
    const Vec2 from = centreOf(flap);
    down(from);
    move(from + Vec2(60, 0));
    // Sixty units along the right way would be enough, but a flap is decided when the finger
    // lifts, and a cancelled touch does not count as a lift.
    dispatcher()->queueTouch(TouchPhase::Cancelled, 1, from + Vec2(60, 0));
    frames(1);
    // Longer than a fold takes, so a flap closing by mistake would show by now.
    advance(0.2);
    EXPECT_EQ(flap->getUserInt(), 0);
    EXPECT_TRUE(flap->isTouchEnabled());
}

TEST_F(BoxTest, FlapsInAnyOrderThenTheLidThenStrapsTapesAndTheBowOfferNext) {
    open();
    for (int i : {3, 1, 4}) swipe(form->getFlap(i), closing(i));
    // Waits well past the pause that comes before the lid, so a lid started by three flaps would
    // already be visible.
    advance(1.5);
    EXPECT_EQ(form->getPhase(), BoundingBoxForm::kPhaseFlaps);
    EXPECT_FALSE(form->getLid()->isVisible()) << "the lid waits for the fourth flap";
    swipe(form->getFlap(2), closing(2));
    advance(0.15);
    EXPECT_TRUE(form->checkFinishPizzaBounding());
    // The phase changes as soon as the fourth flap is shut, although the straps themselves appear
    // later, after the lid has dropped.
    EXPECT_EQ(form->getPhase(), BoundingBoxForm::kPhaseStraps);
    EXPECT_EQ(played(BoundingBoxForm::kFoldSound), 4);
    // Half a second of pause and then the drop, with 0.05 s to spare. This stops short of the
    // second pause, so the straps must still be hidden.
    advance(0.5 + BoundingBoxForm::kLidDrop + 0.05);
    EXPECT_TRUE(form->getLid()->isVisible());
    EXPECT_EQ(played(BoundingBoxForm::kLidSound), 1);
    EXPECT_FALSE(form->getStrap(1)->isVisible());
    advance(0.55);
    for (int i = 0; i <= 4; ++i) EXPECT_TRUE(form->getStrap(i)->isVisible()) << i;
    EXPECT_TRUE(form->getList(BoundingBoxForm::kTypeStrap)->isVisible());
    EXPECT_FALSE(form->getList(BoundingBoxForm::kTypeBox)->isVisible());
    EXPECT_EQ(form->getChosenId(BoundingBoxForm::kTypeStrap), 11);

    // A tape before its phase takes nothing.
    const Vec2 tape0 = centreOf(form->getTape(0));
    // A move this long would stick the tape in its own phase, so the 0 below is due to the phase
    // and not to the distance.
    down(tape0);
    move(tape0 + Vec2(30, 30));
    up(tape0 + Vec2(30, 30));
    EXPECT_EQ(form->getTape(0)->getUserInt(), 0);

    closeStraps();
    EXPECT_TRUE(form->checkFinishBoxBounding());
    EXPECT_EQ(form->getPhase(), BoundingBoxForm::kPhaseTapes);
    advance(0.55);
    EXPECT_TRUE(form->getList(BoundingBoxForm::kTypeTape)->isVisible());
    EXPECT_EQ(pictureOf(form->getStrap(1)), imagePath(2114));

    // A tape sticks while the finger moves, without lifting it.
    down(tape0);
    // (5, 5) is about 7.1 units from the start and does not stick, while (12, 0) is 12 units away
    // and does.
    move(tape0 + Vec2(5, 5));
    EXPECT_EQ(form->getTape(0)->getUserInt(), 0);
    move(tape0 + Vec2(12, 0));
    EXPECT_EQ(form->getTape(0)->getUserInt(), 1);
    advance(0.6);
    EXPECT_EQ(form->getTape(0)->getOpacity(), 255);
    EXPECT_FALSE(nextShown());
    for (int i = 1; i < 4; ++i) {
        const Vec2 at = centreOf(form->getTape(i));
        down(at);
        // Downwards this time: a tape takes a rub in any of the directions tried here, where a
        // flap insists on its own.
        move(at + Vec2(0, -15));
    }
    EXPECT_TRUE(form->checkFinishTape());
    EXPECT_FALSE(form->getBow()->isVisible());
    advance(0.55);
    EXPECT_TRUE(form->getBow()->isVisible());
    EXPECT_TRUE(form->getList(BoundingBoxForm::kTypeBow)->isVisible());
    // The bow has no phase of its own; the form stays in the tape phase while the bow, its list
    // and Next come up.
    EXPECT_EQ(form->getPhase(), BoundingBoxForm::kPhaseTapes);
    EXPECT_TRUE(nextShown());
    // The bow can still be changed.
    tap(optionIcon(32));
    EXPECT_EQ(form->getChosenId(BoundingBoxForm::kTypeBow), 32);
    EXPECT_EQ(pictureOf(form->getBow()), imagePath(2321));
}

TEST_F(BoxTest, ChoosingAFreeOptionRepaintsItsPartAndLaterClosesInIt) {
    open();
    swipe(form->getFlap(1), closing(1));
    advance(0.15);
    tap(optionIcon(2));
    EXPECT_EQ(form->getChosenId(BoundingBoxForm::kTypeBox), 2);
    // Choosing repaints every part in its present state: part 0 gets 2021, the closed flap 2024
    // and a flap still open 2022.
    EXPECT_EQ(pictureOf(form->getFlap(0)), imagePath(2021));
    EXPECT_EQ(pictureOf(form->getFlap(1)), imagePath(2024)) << "a closed flap stays closed";
    EXPECT_EQ(pictureOf(form->getFlap(2)), imagePath(2022));
    swipe(form->getFlap(2), closing(2));
    advance(0.15);
    EXPECT_EQ(pictureOf(form->getFlap(2)), imagePath(2024));
}

// A player level, the locked option tapped, and the popup expected for that pair.
struct Locked {
    int level;
    int optionId;
    WINDOW_ID popup;
};
class BoxLocks : public BoxTest, public ::testing::WithParamInterface<Locked> {};

// Below the option's level the tip opens, and from that level on the unlock popup. Box 3 at level
// 1 gives the tip, at levels 2 and 5 the unlock popup; box 4 at level 2 gives the tip again.
TEST_P(BoxLocks, ALockedOptionOpensItsPopupAndIsNotChosen) {
    const Locked c = GetParam();
    open();
    // Set once the day runs: the bar works the level out from the stars when it starts.
    SaveManage::getInstance()->setIntSave(SAVE_ID_INT_ROLE_LEVEL, c.level);
    tap(optionIcon(c.optionId));
    frames(2);
    Form* shown = UIManager::getInstance()->findForm(c.popup);
    ASSERT_NE(shown, nullptr);
    // Looks for the opposite popup too, since opening both would otherwise pass.
    const WINDOW_ID other = c.popup == WINDOW_ID_UNLOCK_TIP ? WINDOW_ID_UNLOCK_ITEM : WINDOW_ID_UNLOCK_TIP;
    EXPECT_EQ(UIManager::getInstance()->findForm(other), nullptr);
    if (auto* tip = dynamic_cast<UnlockTipForm*>(shown)) {
        EXPECT_EQ(tip->getKind(), UNLOCK_KIND_BOUNDING);
        EXPECT_EQ(tip->getItemId(), c.optionId);
    } else if (auto* unlock = dynamic_cast<UnlockItemForm*>(shown)) {
        EXPECT_EQ(unlock->getKind(), UNLOCK_KIND_BOUNDING);
        EXPECT_EQ(unlock->getItemId(), c.optionId);
    } else {
        ADD_FAILURE() << "not an unlock popup";
    }
    // The tap must change neither the chosen id nor the picture: box 1 stays on show.
    EXPECT_EQ(form->getChosenId(BoundingBoxForm::kTypeBox), 1);
    EXPECT_EQ(pictureOf(form->getFlap(0)), imagePath(2011));
}

// Box 3 unlocks from level 2, box 4 from level 3.
INSTANTIATE_TEST_SUITE_P(Levels, BoxLocks,
                         ::testing::Values(Locked{1, 3, WINDOW_ID_UNLOCK_TIP}, Locked{2, 3, WINDOW_ID_UNLOCK_ITEM},
                                           Locked{5, 3, WINDOW_ID_UNLOCK_ITEM}, Locked{2, 4, WINDOW_ID_UNLOCK_TIP}));

TEST_F(BoxTest, AnUnlockClearsTheLockAndTheNextClickChooses) {
    open();
    const BoundingBox* green = ItemList::getInstance()->getBoundingBoxById(3);
    ASSERT_NE(green, nullptr);
    EXPECT_TRUE(lockShown(3));
    Permission::getInstance()->unlockItemPermission(green->Key);
    // The open form refreshes its locks on this notification; the permission is written first so
    // that it reads the new state.
    NotificationCenter::getInstance()->postNotification(notify::kUnlockItem);
    EXPECT_FALSE(lockShown(3));
    // Unlocking alone does not choose the option; that takes the tap that follows.
    EXPECT_EQ(form->getChosenId(BoundingBoxForm::kTypeBox), 1);
    tap(optionIcon(3));
    EXPECT_EQ(form->getChosenId(BoundingBoxForm::kTypeBox), 3);
    EXPECT_EQ(pictureOf(form->getFlap(0)), imagePath(2031));
}

TEST_F(BoxTest, TheDefaultIsTheFirstOpenOptionNotALockedFirst) {
    // Runs before the window reads its records, so box 1 is locked from the start and box 2
    // becomes the first open one.
    alterRecords = [] { ItemList::getInstance()->getBoundingBoxById(1)->IsLock = 1; };
    open();
    EXPECT_EQ(form->getChosenId(BoundingBoxForm::kTypeBox), 2);
    EXPECT_EQ(pictureOf(form->getFlap(1)), imagePath(2022));
}

struct Way {
    int demand;  // 0: no current customer
    int window;
};
class BoxWays : public BoxTest, public ::testing::WithParamInterface<Way> {};

TEST_P(BoxWays, NextLeadsToTheDeliveryGameForADeliveryElseToEating) {
    // Has to come before open(), where the customer is made from it.
    demand = GetParam().demand;
    open();
    boxToTheBow();
    ASSERT_TRUE(nextShown());
    EXPECT_EQ(BoundingBoxForm::nextWindow(), GetParam().window);
    tap(ui::Helper::seekWidgetByName(nav()->getRoot(), "Btn_Next"));
    advance(0.5);
    EXPECT_FALSE(nextShown());
    // The change of window waits for the loading time. Next is already gone before that, so it
    // cannot be tapped twice.
    advance(GameScene::kLoadingSeconds);
    EXPECT_EQ(day->getCurrentForm(), GetParam().window);
    EXPECT_EQ(dynamic_cast<BoundingBoxForm*>(day->getCurrentNode()), nullptr);
    EXPECT_FALSE(nextShown());
}

// Demand 3 leads to the delivery window; 1, 2 and no customer at all lead to eating.
INSTANTIATE_TEST_SUITE_P(Demands, BoxWays,
                         ::testing::Values(Way{3, WINDOW_ID_EXPRESS}, Way{1, WINDOW_ID_EAT}, Way{2, WINDOW_ID_EAT},
                                           Way{0, WINDOW_ID_EAT}));

TEST_F(BoxTest, OptionsWithoutPicturesOrATypeWithoutRecordsStillLetTheStepEnd) {
    alterRecords = [] {
        ItemList* items = ItemList::getInstance();
        // Box 1 names only its icon; box 2's pictures have no Images rows; no straps at all.
        items->getBoundingBoxById(1)->Icons = {2010};
        items->getBoundingBoxById(2)->Icons = {2010, 99901, 99902, 99903, 99904};
        // Moves every strap record to another type, which leaves the strap type empty without
        // removing any rows.
        for (BoundingBox* strap : items->getBoundingBoxByType(BoundingBoxForm::kTypeStrap)) strap->Type = 9;
    };
    // Opened before the window, so that warnings logged while it opens are counted as well.
    LogCapture log;
    open();
    const std::string layoutFlap = pictureOf(form->getFlap(1));
    // Guards the comparison further down, which two empty strings would also satisfy.
    EXPECT_FALSE(layoutFlap.empty());
    // An id of 0 means nothing is chosen for that type.
    EXPECT_EQ(form->getChosenId(BoundingBoxForm::kTypeStrap), 0);
    EXPECT_TRUE(form->getList(BoundingBoxForm::kTypeStrap)->getItems().empty());
    tap(optionIcon(2));
    EXPECT_EQ(form->getChosenId(BoundingBoxForm::kTypeBox), 2);
    closeFlaps();
    // The flap did close although its picture stayed the same: progress follows the part's state,
    // not what it shows.
    EXPECT_EQ(pictureOf(form->getFlap(1)), layoutFlap) << "the layout's picture stays";
    waitForStraps();
    const std::string layoutStrap = pictureOf(form->getStrap(1));
    closeStraps();
    EXPECT_EQ(pictureOf(form->getStrap(1)), layoutStrap);
    advance(0.6);
    rubTapes();
    advance(0.6);
    EXPECT_TRUE(form->getBow()->isVisible());
    EXPECT_TRUE(nextShown());
    // One line per option that lacks pictures, one for the type without records.
    EXPECT_EQ(log.count(LogLevel::Warning, "box option 1 lacks"), 1u);
    EXPECT_EQ(log.count(LogLevel::Warning, "box option 2 lacks"), 1u);
    EXPECT_EQ(log.count(LogLevel::Warning, "no option of type 2"), 1u);
}

TEST_F(BoxTest, TheIdleHintShowsTheNextPartToSwipe) {
    open();
    EXPECT_FALSE(fingerShown());
    advance(2.1);
    EXPECT_TRUE(fingerShown());
    const Vec2 at = centreOf(form->getFlap(1));
    down(at);
    EXPECT_FALSE(fingerShown());
    // Twenty units closes flap 1, so the hint that returns later is the one for the state after a
    // fold.
    move(at + Vec2(20, 0));
    up(at + Vec2(20, 0));
    // The fold, the pause after it and then the full idle time once more.
    advance(0.15 + 0.5 + 2.1);
    EXPECT_TRUE(fingerShown()) << "armed again after a closed flap";
}

// The option strips at every window shape: inside the window, clear of the
// bar's Next (bottom right), every option on the strip.
TEST_F(BoxTest, TheOptionStripsStayInTheWindowAndClearOfNextAtEveryWindowShape) {
    for (const shots_test::Window& shape : shots_test::kWindows) {
        SCOPED_TRACE(shape.name);
        // The window shape is set before open(), so the form lays itself out for it.
        shots_test::useWindow(director, shape);
        open();
        const Rect next = ui::Helper::seekWidgetByName(nav()->getRoot(), "Btn_Next")->getWorldBoundingBox();
        for (int t = BoundingBoxForm::kTypeBox; t <= BoundingBoxForm::kTypeBow; ++t) {
            SCOPED_TRACE(t);
            ui::ListView* list = form->getList(t);
            ASSERT_NE(list, nullptr);
            const Rect strip = list->getWorldBoundingBox();
            EXPECT_GE(strip.getMinX(), 0.0f);
            EXPECT_LE(strip.getMaxX(), shape.dw);
            EXPECT_FALSE(strip.intersectsRect(next)) << "under Next";
            ASSERT_FALSE(list->getItems().empty());
            // Checks the last option's right edge, which covers the whole strip as long as the
            // options run from left to right. Half a unit allows for rounding.
            EXPECT_LE(list->getItems().back()->getWorldBoundingBox().getMaxX(), strip.getMaxX() + 0.5f);
        }
        // Each shape starts from a fresh director and scene, so the form and bar laid out for the
        // previous shape do not carry over.
        director->reset();
        scene = Scene::create();
        director->runWithScene(scene);
    }
    // Goes back to the first shape, so that the last one in the list does not stay in force after
    // this test.
    shots_test::useWindow(director, shots_test::kWindows[0]);
}

}  // namespace
