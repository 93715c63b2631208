// The hall shown again after another main form: walking customers stand at
// the end of their walk, waiting ones show their bubble, the spawner comes
// back, and every step of the day that the removal cancelled (the closing,
// the rating, the after-work chore, a customer's way out, a station's lock)
// is armed again, so the day can always go on.
#include <gtest/gtest.h>

#include "Data/SaveManage.h"
#include "Entity/DailyTask.h"
#include "Entity/ItemList.h"
#include "GUI/UIManager.h"
#include "Hall/NightScene.h"
#include "MiniGame/MiniGTools.h"
#include "Utils/Notifications.h"
#include "stage/ui/ActionTimeline.h"
#include "test_hall_support.h"

using namespace stage;
using stage::ui::Widget;

namespace {

class HallRestoreTest : public hall_test::HallTestBase {
protected:
    void SetUp() override {
        HallTestBase::SetUp();
        standInFor({WINDOW_ID_AVATAR, WINDOW_ID_WASH_WINDOW, WINDOW_ID_CLEAN_UP_DESK, WINDOW_ID_CLEAN_WASH,
                    WINDOW_ID_WASH_DISH, WINDOW_ID_STEP_FIRST});
    }
    // Another main form for a while, then the hall again.
    void awayAndBack(double seconds = 1.5) {
        day->showWinForm(WINDOW_ID_STEP_FIRST);
        advance(seconds);
        day->showWinForm(WINDOW_ID_HALL);
        frames(1);
    }
    static Player* player() { return Player::getInstance(); }
    static int savedDay() { return SaveManage::getInstance()->getIntSave(SAVE_ID_INT_GAME_DAYS, 0); }
    // Finishes every job of the day by refusing the customers.
    void refuseEveryone() {
        for (RoleArmature* c : hall->customers) {
            player()->setCurrentRole(c);
            NotificationCenter::getInstance()->postNotification(notify::kDenyJob);
        }
    }
    Form* form(int id) { return UIManager::getInstance()->findForm(id); }
};

TEST_F(HallRestoreTest, WalkingCustomersArriveAndWaitingOnesShowTheirBubbleAgain) {
    startDay();
    RoleArmature* waiting = firstCustomerWaiting();
    ASSERT_TRUE(waiting);
    ASSERT_TRUE(runUntil([this] { return hall->customers.size() == 2; }, 4.0));
    RoleArmature* walking = listed(1);
    advance(0.5);
    ASSERT_EQ(walking->getRoleStatus(), RoleArmature::STATUS_WALKING);
    awayAndBack();
    EXPECT_EQ(walking->getRoleStatus(), RoleArmature::STATUS_AT_END);
    EXPECT_TRUE(walking->waiting);
    EXPECT_EQ(walking->getPosition(), PathList::getInstance()->getPathListByID(walking->inPathId).back()->position);
    EXPECT_TRUE(waiting->dialog->isVisible());
    EXPECT_TRUE(waiting->waiting);
    // The tap hint comes back: armed 1 s after the entry, shown 2 s later.
    EXPECT_FALSE(hall->hintShown);
    EXPECT_TRUE(runUntil([this] { return hall->hintShown; }, 3.2));
}

TEST_F(HallRestoreTest, TheSpawnerRunsAtOnceOnEntryAndGoesOnEveryThreeSeconds) {
    SaveManage::getInstance()->setIntSave(SAVE_ID_INT_GAME_DAYS, 6);  // four customers
    startDay();
    openShop();
    advance(1.05);
    ASSERT_EQ(hall->customers.size(), 1u);
    day->showWinForm(WINDOW_ID_STEP_FIRST);
    advance(10.0);
    EXPECT_EQ(hall->customers.size(), 1u);  // no customer comes while the hall is away
    day->showWinForm(WINDOW_ID_HALL);
    EXPECT_EQ(hall->customers.size(), 2u);
    advance(3.05);
    EXPECT_EQ(hall->customers.size(), 3u);
}

TEST_F(HallRestoreTest, AWaiterTapDuringTheClosingStillLeadsToTheNight) {
    startDay();
    openShop();
    player()->setDayOver(true);
    day->showWinForm(WINDOW_ID_HALL);
    frames(1);
    ASSERT_EQ(hall->day().state(), HallDay::CLOSING);
    // The waiter answers in every state: its screen replaces the hall after
    // the day number grew and before the night call.
    advance(0.2);
    tapStation("Panel_Waiter");
    advance(1.05);
    ASSERT_EQ(currentForm(), WINDOW_ID_AVATAR);
    EXPECT_EQ(savedDay(), 2);
    advance(2.0);
    EXPECT_EQ(director->getRunningScene(), day);
    day->showWinForm(WINDOW_ID_HALL);
    frames(1);
    EXPECT_TRUE(runUntil([this] { return director->getRunningScene() != day; }, 1.0));
    advance(1.2);
    EXPECT_TRUE(dynamic_cast<NightScene*>(director->getRunningScene()));
    EXPECT_EQ(savedDay(), 2);
}

TEST_F(HallRestoreTest, AClosingCancelledBeforeTheDayNumberGrewComesBack) {
    SaveManage::getInstance()->setIntSave(SAVE_ID_INT_GAME_DAYS, 1);
    startDay();
    openShop();
    player()->setDayOver(true);
    day->showWinForm(WINDOW_ID_HALL);
    frames(1);
    advance(0.5);
    day->showWinForm(WINDOW_ID_AVATAR);
    advance(1.0);
    EXPECT_EQ(savedDay(), 1);
    day->showWinForm(WINDOW_ID_HALL);
    frames(1);
    advance(1.05);
    EXPECT_EQ(savedDay(), 2);
    EXPECT_TRUE(runUntil([this] { return director->getRunningScene() != day; }, 1.0));
}

TEST_F(HallRestoreTest, TheDayNumberGrowsOnceWhenTheNightCallIsLost) {
    startDay();
    openShop();
    player()->setDayOver(true);
    day->showWinForm(WINDOW_ID_HALL);
    frames(1);
    advance(1.05);
    ASSERT_EQ(savedDay(), 2);
    day->showWinForm(WINDOW_ID_AVATAR);  // before the 0.5 s night call
    advance(1.0);
    day->showWinForm(WINDOW_ID_HALL);
    frames(1);
    EXPECT_EQ(savedDay(), 2);
    EXPECT_TRUE(runUntil([this] { return director->getRunningScene() != day; }, 1.0));
    advance(1.2);
    EXPECT_TRUE(dynamic_cast<NightScene*>(director->getRunningScene()));
    EXPECT_EQ(savedDay(), 2);
}

TEST_F(HallRestoreTest, ARatingAndAfterWorkChoreLostWithARemovalComeBack) {
    startDay();
    openShop();
    advance(5.0);
    refuseEveryone();
    advance(0.5);
    awayAndBack(1.5);
    EXPECT_FALSE(form(WINDOW_ID_OVERALL_RATING));
    EXPECT_FALSE(player()->isAfterTask());
    advance(1.05);
    EXPECT_TRUE(form(WINDOW_ID_OVERALL_RATING));
    advance(1.0);
    EXPECT_TRUE(player()->isAfterTask());
    EXPECT_EQ(player()->taskIds(), std::vector<int>{5});
    // Once both came, a further entry brings neither again.
    form(WINDOW_ID_OVERALL_RATING)->removeFromParent();
    awayAndBack();
    advance(3.0);
    EXPECT_FALSE(form(WINDOW_ID_OVERALL_RATING));
    EXPECT_EQ(hall->getTipsPanel()->getChildrenCount(), 1u);
}

TEST_F(HallRestoreTest, ABackFromTheClosingChoreStillLetsItEndTheDay) {
    startDay();
    openShop();
    advance(5.0);
    refuseEveryone();
    advance(2.1);
    ASSERT_TRUE(player()->isAfterTask());
    form(WINDOW_ID_OVERALL_RATING)->removeFromParent();
    // The chore is opened, and left with the bar's back: the order is reset.
    tapStation("Panel_Desk1");
    advance(1.05);
    ASSERT_EQ(currentForm(), WINDOW_ID_CLEAN_WASH);
    player()->reset();
    day->showWinForm(WINDOW_ID_HALL);
    frames(1);
    // Opened again, the chore finds the after-work flag and its reward pending.
    tapStation("Panel_Desk2");
    advance(1.05);
    ASSERT_EQ(currentForm(), WINDOW_ID_CLEAN_WASH);
    EXPECT_TRUE(player()->isAfterTask());
    EXPECT_EQ(player()->taskIds(), std::vector<int>{5});
}

TEST_F(HallRestoreTest, ABackFromTheChoreBeforeOpeningKeepsItsReward) {
    startDay();
    sweepFloor();
    ASSERT_EQ(player()->taskIds(), std::vector<int>{3});
    player()->reset();  // the bar's back from the chore
    tapStation("Panel_Show");
    advance(1.05);
    ASSERT_EQ(currentForm(), WINDOW_ID_CLEAN_UP_DESK);
    EXPECT_EQ(player()->taskIds(), std::vector<int>{3});
    // Opened again without a back: no second entry.
    day->showWinForm(WINDOW_ID_HALL);
    frames(1);
    tapStation("Panel_Show");
    advance(1.05);
    EXPECT_EQ(player()->taskIds(), std::vector<int>{3});
}

TEST_F(HallRestoreTest, AStationWhoseDelayWasCancelledTakesTouchesAgain) {
    startDay();
    openShop();
    advance(1.1);
    tapStation("Panel_Window");
    advance(0.5);
    tapStation("Panel_Show");  // its 1 s delay dies when the window's form replaces the hall
    ASSERT_FALSE(hall->getStation("Panel_Show")->isTouchEnabled());
    advance(0.55);
    ASSERT_EQ(currentForm(), WINDOW_ID_WASH_WINDOW);
    day->showWinForm(WINDOW_ID_HALL);
    frames(1);
    EXPECT_TRUE(hall->getStation("Panel_Show")->isTouchEnabled());
    tapStation("Panel_Show");
    advance(1.05);
    EXPECT_EQ(currentForm(), WINDOW_ID_CLEAN_UP_DESK);
}

TEST_F(HallRestoreTest, ADoubleTapOnTheTelevisionStartsOneGame) {
    startDay();
    tapStation("Panel_Tv");
    tapStation("Panel_Tv");
    advance(1.0);
    // One module over the day scene, which is paused below it.
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    MiniGTools::getInstance()->returnGameMainScene(MINI_GAME_RESULT_NONE);
    advance(1.0);
    ASSERT_EQ(director->getSceneStackSize(), 1u);
    tapStation("Panel_Tv");
    advance(1.0);
    EXPECT_EQ(director->getSceneStackSize(), 2u);
}

TEST_F(HallRestoreTest, TheTelevisionPlaysAgainAfterARemoval) {
    startDay();
    ui::ActionTimeline* before = hall->getTvTimeline();
    ASSERT_TRUE(before);
    awayAndBack();
    ASSERT_TRUE(hall->getTvTimeline());
    EXPECT_TRUE(hall->getTvTimeline()->isPlaying());
    EXPECT_TRUE(hall->getTvTimeline()->getTarget());
}

TEST_F(HallRestoreTest, ACustomerWhoseWayOutWasCancelledLeavesOnEntry) {
    startDay();
    RoleArmature* c = firstCustomerWaiting();
    ASSERT_TRUE(c);
    player()->setCurrentRole(c);
    NotificationCenter::getInstance()->postNotification(notify::kDenyJob);
    ASSERT_TRUE(c->isLeaving());
    day->showWinForm(WINDOW_ID_STEP_FIRST);  // within the second before its out walk
    advance(2.0);
    day->showWinForm(WINDOW_ID_HALL);
    EXPECT_TRUE(c->returning);
    EXPECT_FALSE(c->waiting);
    // Not waiting, so it takes no second order.
    c->touchable = true;
    advance(0.1);
    awayAndBack();
    EXPECT_EQ(c->getRoleStatus(), RoleArmature::STATUS_AT_END);
    EXPECT_FALSE(c->waiting);
    EXPECT_LT(c->getPositionX(), 0.0f);
}

TEST_F(HallRestoreTest, ATappedCustomerIsTouchableAgainAfterTheHallReturns) {
    startDay();
    RoleArmature* c = firstCustomerWaiting();
    ASSERT_TRUE(c);
    advance(1.0);
    tap(c->body);
    ASSERT_FALSE(c->touchable);
    if (Form* card = form(WINDOW_ID_METRIAL_LIST)) card->removeFromParent();
    day->showWinForm(WINDOW_ID_STEP_FIRST);  // within the 0.5 s
    advance(1.5);
    day->showWinForm(WINDOW_ID_HALL);
    EXPECT_TRUE(c->touchable);
}

TEST_F(HallRestoreTest, APlanWithoutChoresStillOpensAndClosesTheShop) {
    startDay();
    DailyTask* plan = ItemList::getInstance()->getDailyTaskByID(1);
    plan->BeforeRandomTask.clear();
    plan->AfterTask.clear();
    sweepFloor();
    EXPECT_EQ(hall->day().state(), HallDay::OPEN);
    advance(5.0);
    refuseEveryone();
    advance(2.1);
    EXPECT_EQ(hall->day().state(), HallDay::CLOSING);
    advance(1.0);
    EXPECT_EQ(savedDay(), 2);
}

TEST_F(HallRestoreTest, AnImpossiblePlanEndsTheDayWithTheCustomersItCouldBring) {
    startDay();
    // Two delivery positions: only one delivery role among roles 1 to 6.
    ItemList::getInstance()->getDailyTaskByID(1)->Demands = {3, 3};
    openShop();
    advance(5.0);
    EXPECT_EQ(hall->customers.size(), 1u);
    EXPECT_EQ(hall->day().customerCount(), 1);
    refuseEveryone();
    advance(2.1);
    EXPECT_TRUE(player()->isAfterTask());
}

}  // namespace
