// Clear the tables (window 42) and wash the dishes (window 43).
#include <algorithm>

#include "Data/SaveManage.h"
#include "Entity/Player.h"
#include "hosts/desktop/Screenshot.h"
#include "stage/ui/Button.h"
#include "Hall/NavMenuForm.h"
#include "test_chore_support.h"
#include "test_shot_windows.h"

using namespace stage;
using stage::ui::Widget;

namespace {

// ---------------------------------------------------------------- clear the tables

class TablesTest : public chores_test::ChoreTest {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests use form without checking
    // it again.
    void SetUp() override {
        ChoreTest::SetUp();
        form = addChore<CleanWashForm>();
        ASSERT_NE(form, nullptr);
    }
    Widget* item(const std::string& name) { return widget(form, name); }
    // An item and its target share a tag. The item's tag drops to 0 when it lands while the target
    // keeps its own, so this lookup still works after a landing. It gives null when no target has
    // the tag.
    Widget* targetWithTag(int tag) {
        for (Widget* t : form->getTargets())
            if (t->getTag() == tag) return t;
        return nullptr;
    }

    CleanWashForm* form = nullptr;
};

// An item's kind, held as its user int, names the area it belongs to. Its tag is the kind plus its
// place within that kind, counted from 0: Img_Desk_Frame6 is 50 + 5 = 55 and Img_Desk_BasketRight2
// is 150 + 1 = 151.
TEST_F(TablesTest, SetsUpNineItemsWithTheirKindsTagsAndTargets) {
    struct Row {
        const char* name;
        int kind;
        int tag;
    };
    const Row rows[] = {{"Img_Desk_Frame1", 50, 50},
                        {"Img_Desk_Frame6", 50, 55},
                        {"Img_Desk_BasketLeft1", 100, 100},
                        {"Img_Desk_BasketRight1", 150, 150},
                        {"Img_Desk_BasketRight2", 150, 151}};
    ASSERT_EQ(form->getDeskItems().size(), 9u);
    ASSERT_EQ(form->getTargets().size(), 9u);
    for (const Row& row : rows) {
        Widget* w = item(row.name);
        ASSERT_NE(w, nullptr) << row.name;
        EXPECT_EQ(w->getUserInt(), row.kind) << row.name;
        EXPECT_EQ(w->getTag(), row.tag) << row.name;
        EXPECT_TRUE(w->isTouchEnabled());
        ASSERT_NE(targetWithTag(row.tag), nullptr);
        EXPECT_FALSE(targetWithTag(row.tag)->isVisible());
    }
}

TEST_F(TablesTest, AnItemLandsOnlyInTheAreaOfItsKind) {
    Widget* cup = item("Img_Desk_Frame3");
    const Vec2 home = cup->getPosition();
    // Over both baskets: nothing, then it glides home.
    down(centreOf(cup));
    move(world(form->areaOf(CleanWashForm::kLeftBasketKind)));
    move(world(form->areaOf(CleanWashForm::kRightBasketKind)));
    up(world(form->areaOf(CleanWashForm::kRightBasketKind)));
    EXPECT_EQ(cup->getTag(), 52);
    // 0.25 s is enough for the glide home but shorter than the touch pause, so the cup is back and
    // still locked. The 0.3 s further down makes 0.55 s and ends the pause.
    advance(0.25);
    EXPECT_NEAR(cup->getPositionX(), home.x, 0.01);
    EXPECT_NEAR(cup->getPositionY(), home.y, 0.01);
    // It ignores touches for 0.5 s after the release.
    EXPECT_FALSE(cup->isTouchEnabled());
    advance(0.3);
    EXPECT_TRUE(cup->isTouchEnabled());
    // Anywhere in the rack: it lands and its own picture shows.
    down(centreOf(cup));
    // The offset shows that the cup need not be on the area's exact point. It lands on this move,
    // with no up() sent, and its touch goes off in the same frame.
    move(world(form->areaOf(CleanWashForm::kFrameKind)) + Vec2(-120, 40));
    EXPECT_FALSE(cup->isTouchEnabled());
    EXPECT_EQ(played(CleanWashForm::kLandSound), 1);
    advance(0.15);
    EXPECT_FALSE(cup->isVisible());
    EXPECT_EQ(cup->getTag(), 0);
    EXPECT_TRUE(targetWithTag(52)->isVisible());
    // A landing shows one target by its tag. Going by kind 50 instead would turn on all six of the
    // rack.
    for (int tag : {50, 51, 53, 54, 55}) EXPECT_FALSE(targetWithTag(tag)->isVisible());
}

TEST_F(TablesTest, ATouchWithoutAMoveDoesNotLand) {
    Widget* plate = item("Img_Desk_BasketLeft1");
    // Touched and released right over its basket, with no move between.
    Node* basket = form->areaOf(CleanWashForm::kLeftBasketKind);
    // setPosition works in the parent's space, so the basket's world point is converted first. A
    // landing is decided on a move, so the tap must change neither tag nor visibility.
    plate->setPosition(plate->getParent()->convertToNodeSpace(world(basket)));
    tap(plate);
    EXPECT_EQ(plate->getTag(), 100);
    EXPECT_TRUE(plate->isVisible());
}

TEST_F(TablesTest, TheNinthLandingFinishesTheChoreWhateverTheOrder) {
    std::vector<Widget*> items = form->getDeskItems();
    std::reverse(items.begin(), items.end());
    for (Widget* w : items) {
        advance(0.6);
        // areaOf takes a kind and the user int is the item's kind, so each item goes to the area
        // that accepts it. The 0.6 s before each drag outlasts the pause after a release.
        drag(centreOf(w), world(form->areaOf(w->getUserInt())), 4);
    }
    advance(0.15);
    EXPECT_TRUE(form->isFinished());
    for (Widget* t : form->getTargets()) EXPECT_TRUE(t->isVisible());
}

// The hand-over to the dish washing, in the day scene.
class TablesDayTest : public chores_test::ChoreTest {};

TEST_F(TablesDayTest, TheDishWashingOpensOneSecondAfterTheNinthLanding) {
    installChoreBuilders();
    GameScene* day = runDayScene();
    day->showWinForm(WINDOW_ID_CLEAN_WASH);
    advance(GameScene::kLoadingSeconds + 0.1);
    auto* form = dynamic_cast<CleanWashForm*>(day->getCurrentNode());
    ASSERT_NE(form, nullptr);
    for (Widget* w : form->getDeskItems()) {
        advance(0.6);
        drag(centreOf(w), world(form->areaOf(w->getUserInt())), 4);
    }
    // Shortly after the last drag the old window is still current; 0.9 s more makes 1.05 s, just
    // past the hand-over.
    advance(0.15);
    EXPECT_EQ(day->getCurrentForm(), WINDOW_ID_CLEAN_WASH);
    advance(0.9);
    EXPECT_EQ(day->getCurrentForm(), WINDOW_ID_WASH_DISH);
    advance(GameScene::kLoadingSeconds + 0.1);
    EXPECT_NE(dynamic_cast<WashDishForm*>(day->getCurrentNode()), nullptr);
}

TEST_F(TablesDayTest, TheClosingChoresRewardTheAfterWorkChoreAndEndTheDay) {
    const std::string shots = std::string(PIZZERIA_BINARY_DIR) + "/scenario-shots/closing/";
    installChoreBuilders();
    GameScene* day = runDayScene();
    Player* player = Player::getInstance();
    // Both the flag and the task list are set before the chore opens; confirming the popup at the
    // end must clear both.
    player->setAfterTask(true);
    player->setTaskIds({5});
    day->showWinForm(WINDOW_ID_CLEAN_WASH);
    advance(GameScene::kLoadingSeconds + 0.1);
    auto* tables = dynamic_cast<CleanWashForm*>(day->getCurrentNode());
    ASSERT_NE(tables, nullptr);
    EXPECT_TRUE(desktop::writeScreenshot(shots + "tables0.png", 960, 640));
    for (Widget* w : tables->getDeskItems()) drag(centreOf(w), world(tables->areaOf(w->getUserInt())), 4);
    advance(0.2);
    EXPECT_TRUE(desktop::writeScreenshot(shots + "tables1.png", 960, 640));
    // Adds up the waits between the chores: one second to the hand-over, the loading time, the
    // rag's slide-in and a small margin.
    advance(1.0 + GameScene::kLoadingSeconds + WashDishForm::kRagSlideIn + 0.1);
    auto* dishes = dynamic_cast<WashDishForm*>(day->getCurrentNode());
    ASSERT_NE(dishes, nullptr);
    EXPECT_TRUE(desktop::writeScreenshot(shots + "dishes0.png", 960, 640));
    for (int n = 1; n <= WashDishForm::kDishCount; ++n) {
        tap(dishes->getSwitch());
        Widget* spot = dishes->getSpot(n);
        // Each move over the spot takes one step off its opacity, so from 4 it is gone on the
        // fourth of the six moves below.
        spot->setOpacity(4);
        Widget* rag = dishes->getRag();
        // The rag's collision panel does the rubbing, not the rag's own point, so the panel's
        // offset from the rag is subtracted. For a spot at (300, 200) and a panel offset of (10,
        // -20), the finger goes to (290, 220).
        const Vec2 over = world(spot) - (world(rag->getChildByName("Panel_RagCollision")) - world(rag));
        down(centreOf(rag));
        for (int i = 0; i < 6; ++i) move(over + Vec2(i % 2, 0));
        up(over);
        if (n == 1) {
            EXPECT_TRUE(desktop::writeScreenshot(shots + "dishes1.png", 960, 640));
        }
        tap(dishes->getSwitch());
        drag(centreOf(dishes->getDish(n)), world(dishes->getCabinetDish(n)), 4);
        // Gives the rag time to come back in for the next dish. After the last dish the popup has
        // to be open by the end of this wait.
        advance(WashDishForm::kRagSlideIn + 0.05);
    }
    ASSERT_EQ(popups().size(), 1u);
    advance(0.3);
    EXPECT_TRUE(desktop::writeScreenshot(shots + "goodjob.png", 960, 640));
    EXPECT_EQ(popups()[0]->getStars(), 3);
    tap(widget(popups()[0], "Btn_Confirm"));
    advance(0.4);
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(SaveManage::getInstance()->getIntSave(SAVE_ID_INT_STAR_TOTAL, 0), 3);
    EXPECT_TRUE(player->taskIds().empty());
    EXPECT_FALSE(player->isAfterTask());
    EXPECT_EQ(day->getCurrentForm(), WINDOW_ID_HALL);
}

// ---------------------------------------------------------------- wash the dishes

class DishTest : public chores_test::ChoreTest {
protected:
    void SetUp() override {
        ChoreTest::SetUp();
        form = addChore<WashDishForm>();
        ASSERT_NE(form, nullptr);
        advance(WashDishForm::kRagSlideIn + 0.05);  // the rag comes in
    }
    void pressSwitch() { tap(form->getSwitch()); }
    // Rubs dish n's spot until it is gone (the layout's opacity is made small first).
    void rubSpot(int n, int opacity = 3) {
        // With the default 3 the loop below makes 5 moves: the third brings the opacity to 0 and
        // two are spare. A spot at 255 would need 255 moves of one frame each.
        form->getSpot(n)->setOpacity(static_cast<uint8_t>(opacity));
        Widget* rag = form->getRag();
        Node* hit = rag->getChildByName("Panel_RagCollision");
        const Vec2 spot = world(form->getSpot(n));
        down(centreOf(rag));
        for (int i = 0; i < opacity + 2; ++i) move(spot - (world(hit) - world(rag)) + Vec2(i % 2, 0));
        up(spot);
    }
    void putAway(int n) { drag(centreOf(form->getDish(n)), world(form->getCabinetDish(n)), 4); }
    // Takes dish n through the phases: water on gives 1, the spot gone 2, water off 3, and after
    // the dish is put away the next one starts at 0. The order is fixed, as the rag moves only
    // with the water on and the dish only with it off. The wait at the end lets the rag come in
    // again.
    void washDish(int n) {
        pressSwitch();
        rubSpot(n);
        pressSwitch();
        putAway(n);
        advance(WashDishForm::kRagSlideIn + 0.05);
    }

    WashDishForm* form = nullptr;
};

TEST_F(DishTest, TheRagOnlyMovesWithTheWaterOnAndADishOnlyWithItOff) {
    Widget* rag = form->getRag();
    const Vec2 ragHome = rag->getPosition();
    // The water is still off. The check follows the release within a frame, so a rag that moved
    // and then glided home would be caught.
    drag(centreOf(rag), centreOf(rag) + Vec2(-100, 0), 4);
    EXPECT_EQ(rag->getPosition(), ragHome);
    pressSwitch();
    EXPECT_TRUE(form->isWaterOn());
    EXPECT_EQ(form->getPhase(), 1);
    EXPECT_FALSE(form->getSwitch()->isTouchEnabled());
    rubSpot(1);
    EXPECT_EQ(form->getPhase(), 2);
    EXPECT_FALSE(form->getSpot(1)->isVisible());
    EXPECT_TRUE(form->getDish(1)->isTouchEnabled());
    // With the water on, the clean dish stays where it is.
    Widget* dish = form->getDish(1);
    const Vec2 dishHome = dish->getPosition();
    down(centreOf(dish));
    move(centreOf(dish) + Vec2(0, 100));
    // Read with the finger still down, so a dish that followed it would show.
    EXPECT_EQ(dish->getPosition(), dishHome);
    up(centreOf(dish));
}

TEST_F(DishTest, ASpotGoesOnTheMoveThatFindsItAtOneAndOtherMovesDoNotCount) {
    pressSwitch();
    Widget* spot = form->getSpot(1);
    spot->setOpacity(5);
    Widget* rag = form->getRag();
    Node* hit = rag->getChildByName("Panel_RagCollision");
    const Vec2 over = world(spot) - (world(hit) - world(rag));
    down(centreOf(rag));
    move(over + Vec2(0, 400));  // not over the spot
    EXPECT_EQ(spot->getOpacity(), 5);
    for (int i = 0; i < 4; ++i) move(over + Vec2(i % 2, 0));
    // 5 - 4 = 1: one step for each move over the spot and none for the earlier move 400 away. At 1
    // the spot still counts as there.
    EXPECT_EQ(spot->getOpacity(), 1);
    EXPECT_TRUE(spot->isVisible());
    // The fifth counted move takes the spot from 1 to 0 and ends the rubbing at once: the rag is
    // locked and the switch freed while the finger is still down.
    move(over);
    EXPECT_FALSE(spot->isVisible());
    EXPECT_EQ(spot->getOpacity(), 0);
    EXPECT_FALSE(rag->isTouchEnabled());
    EXPECT_TRUE(rag->getChildByName("Img_Rag_Sd")->isVisible());
    EXPECT_TRUE(form->getSwitch()->isTouchEnabled());
    up(over);
}

TEST_F(DishTest, TheRunningWaterStopsWhenTheSwitchIsPressedAgain) {
    pressSwitch();
    EXPECT_EQ(SoundManage::getInstance()->getRememberedId(), WashDishForm::kWaterSound);
    EXPECT_TRUE(SoundManage::getInstance()->isRememberedLoop());
    auto* water = dynamic_cast<ParticleSystem*>(form->getWater());
    ASSERT_NE(water, nullptr);
    EXPECT_TRUE(water->isActive());
    rubSpot(1);
    // Counted just before the press, so stops made by earlier steps can't satisfy the check below.
    const int stopsBefore = stopEffectCalls();
    pressSwitch();
    EXPECT_FALSE(form->isWaterOn());
    EXPECT_FALSE(SoundManage::getInstance()->isRememberedLoop());
    EXPECT_GT(stopEffectCalls(), stopsBefore);
    EXPECT_FALSE(water->isActive());
    EXPECT_EQ(form->getPhase(), 3);
}

TEST_F(DishTest, TheSecondDishOnlyFitsTheSecondCabinetPictureAndTheHintPointsThere) {
    washDish(1);
    EXPECT_TRUE(form->getCabinetDish(1)->isVisible());
    EXPECT_EQ(form->getDishNumber(), 2);
    EXPECT_EQ(form->getPhase(), 0);
    pressSwitch();
    rubSpot(2);
    pressSwitch();
    // Dropped on the first picture: nothing.
    drag(centreOf(form->getDish(2)), world(form->getCabinetDish(1)), 4);
    EXPECT_TRUE(form->getDish(2)->isVisible());
    EXPECT_FALSE(form->getCabinetDish(2)->isVisible());
    // Idle: the hint slides from dish 2 toward the second picture.
    advance(1.9);
    // The frame on which the hint appears is not fixed, so the loop steps up to 12 frames and
    // stops at the first one that shows the finger. Reading it that early keeps it within 8 units
    // of the start of its slide.
    for (int i = 0; i < 12 && !guide->getFinger()->isVisible(); ++i) frames(1);
    ASSERT_TRUE(guide->getFinger()->isVisible());
    const Vec2 from = guide->getFinger()->getPosition();
    EXPECT_NEAR(from.x, world(form->getDish(2)).x, 8);
    EXPECT_NEAR(from.y, world(form->getDish(2)).y, 8);
    putAway(2);
    EXPECT_TRUE(form->getCabinetDish(2)->isVisible());
}

TEST_F(DishTest, TheThirdDishOpensThePopupForTheClosingChores) {
    washDish(1);
    washDish(2);
    pressSwitch();
    rubSpot(3);
    pressSwitch();
    putAway(3);
    EXPECT_TRUE(form->isFinished());
    EXPECT_TRUE(popups().empty());
    advance(WashDishForm::kPopupDelay + 0.05);
    ASSERT_EQ(popups().size(), 1u);
    // The popup carries the window id of the tables, not of the dishes, because the two chores are
    // rewarded together.
    EXPECT_EQ(popups()[0]->getCallerId(), WINDOW_ID_CLEAN_WASH);
}

}  // namespace

namespace {

// The cupboard hangs from the top right, where the bar's level and coin
// boards are: every washed dish is put away below them, at every window shape.
class DishShapeTest : public chores_test::ChoreTest {};

TEST_F(DishShapeTest, EveryPutAwayDishStandsClearOfTheBarsBoards) {
    for (const shots_test::Window& shape : shots_test::kWindows) {
        SCOPED_TRACE(shape.name);
        // Set before the bar and the form are made, so both are laid out for this shape.
        shots_test::useWindow(stage::Director::getInstance(), shape);
        NavMenuForm* bar = NavMenuForm::create();
        ASSERT_NE(bar, nullptr);
        scene->addChild(bar, 3);
        auto* dishes = addChore<WashDishForm>();
        ASSERT_NE(dishes, nullptr);
        const Rect window(0, 0, shape.dw, shape.dh);
        for (int n = 1; n <= WashDishForm::kDishCount; ++n) {
            Widget* put = dishes->getCabinetDish(n);
            ASSERT_NE(put, nullptr);
            const Rect box = put->getWorldBoundingBox();
            EXPECT_TRUE(window.containsPoint(box.origin) && window.containsPoint(Vec2(box.getMaxX(), box.getMaxY()))) << n;
            for (const char* board : {"Img_Info", "Img_Coin_Bg"})
                EXPECT_FALSE(box.intersectsRect(widget(bar, board)->getWorldBoundingBox())) << "dish " << n << " under " << board;
        }
        // A washed dish held over another dish's place never fits its own.
        for (int n = 1; n <= WashDishForm::kDishCount; ++n)
            for (int m = 1; m <= WashDishForm::kDishCount; ++m) {
                if (m == n) continue;
                const Size held = dishes->getDish(n)->getWorldBoundingBox().size;
                const Vec2 at = world(dishes->getCabinetDish(m));
                // The box of dish n as if it were centred on place m; place n has to lie outside
                // it. A dish 100 wide held over x = 400 covers 350 to 450, so a place at 440 in
                // the same row would fail.
                const Rect over(at.x - held.width / 2, at.y - held.height / 2, held.width, held.height);
                EXPECT_FALSE(over.containsPoint(world(dishes->getCabinetDish(n)))) << "dish " << n << " over place " << m;
            }
        dishes->removeFromParent();
        bar->removeFromParent();
    }
    // The director is shared through getInstance, so the first shape is put back for whatever runs
    // next.
    shots_test::useWindow(stage::Director::getInstance(), shots_test::kWindows[0]);
}

}  // namespace
