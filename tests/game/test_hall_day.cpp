// The hall's working day: the plan of the saved day, the chore before
// opening, the station rules by state, opening the shop and the spawner,
// taking, finishing and refusing orders, the day's rating and the
// after-work chore, and closing the day into the night.
#include <gtest/gtest.h>

#include "Data/SaveManage.h"
#include "Entity/DailyTask.h"
#include "Entity/ItemList.h"
#include "Entity/MedalCard.h"
#include "Entity/Permission.h"
#include "Entity/Role.h"
#include "GUI/UIManager.h"
#include "GUI/UnlockItemForm.h"
#include "GUI/UnlockSuccessForm.h"
#include "Hall/FloorSweeping.h"
#include "Hall/NightScene.h"
#include "Utils/Notifications.h"
#include "stage/scene/Transition.h"
#include "stage/ui/ImageView.h"
#include "test_hall_support.h"

using namespace stage;
using stage::ui::Widget;

namespace {

// Plays working days through the hall and checks how its day object, customers and stations move
// from state to state. A test saves a day number, calls startDay, which picks the plan from that
// number, then pushes the day on with sweepFloor, openShop, taps or posted notifications and steps
// the clock so that delayed work happens. The Player singleton is shared state: it holds the order
// in progress, the chore ids and the day-over flag, and tests often set it directly. States run
// from BEFORE_OPENING through CHORE and OPEN to CLOSING, so the order of these calls matters.
class HallDayTest : public hall_test::HallTestBase {
protected:
    void SetUp() override {
        HallTestBase::SetUp();
        standInFor({WINDOW_ID_AVATAR, WINDOW_ID_WASH_WINDOW, WINDOW_ID_CLEAN_UP_DESK, WINDOW_ID_CLEAN_WASH,
                    WINDOW_ID_WASH_DISH, WINDOW_ID_STEP_FIRST});
    }
    static void saveDay(int day) { SaveManage::getInstance()->setIntSave(SAVE_ID_INT_GAME_DAYS, day); }
    static int savedDay() { return SaveManage::getInstance()->getIntSave(SAVE_ID_INT_GAME_DAYS, 0); }
    static Player* player() { return Player::getInstance(); }
    // Gives null when no tip carries the tag, which is how a test sees that a tip is gone.
    Node* tipTagged(int tag) { return hall->getTipsPanel()->getChildByTag(tag); }
};

TEST_F(HallDayTest, ADayPlaysThePlanOfTheSavedDay) {
    struct Case {
        int saved, plan, day;
    } cases[] = {{0, 1, 1}, {1, 1, 1}, {2, 2, 2}, {18, 18, 18}, {25, 18, 25}};
    // A saved 0 is played as day 1. A saved 25 plays plan 18 while day() still reports 25, so the
    // plan's ID and the day number must not be treated as one value.
    for (const Case& k : cases) {
        saveDay(k.saved);
        startDay();
        ASSERT_TRUE(hall->day().plan());
        EXPECT_EQ(hall->day().plan()->ID, k.plan) << "saved " << k.saved;
        EXPECT_EQ(hall->day().day(), k.day);
        EXPECT_TRUE(hall->day().isStarted());
        EXPECT_EQ(hall->day().state(), HallDay::BEFORE_OPENING);
        EXPECT_EQ(hall->day().jobsDone(), 0);
        EXPECT_TRUE(hall->customers.empty());
        ASSERT_TRUE(hall->getSweeping());
        EXPECT_TRUE(hall->getSweeping()->isSweeping());
    }
}

TEST_F(HallDayTest, TheChoreBeforeOpeningIsDrawnFromThePlanAndMarkedAtItsStation) {
    struct Case {
        int day, chore;
        const char* station;
    } cases[] = {{1, HallForm::kModuleTidy, "Panel_Show"}, {2, HallForm::kModuleWindow, "Panel_Window"}};
    for (const Case& k : cases) {
        saveDay(k.day);
        startDay();
        // The 77 put in beforehand shows that the chore is appended to the player's list and does
        // not replace it.
        player()->setTaskIds({77});
        hall->showDailyWorkBeforeShopOpened();
        EXPECT_EQ(hall->day().state(), HallDay::CHORE);
        EXPECT_EQ(hall->day().pendingChores(), std::vector<int>{k.chore});
        EXPECT_EQ(player()->taskIds(), (std::vector<int>{77, k.chore}));
        Node* tip = tipTagged(k.chore);
        ASSERT_TRUE(tip);
        // Centred over the station, at 0.8 of its height.
        Widget* station = hall->getStation(k.station);
        // The two are compared in world space because the tip's own position is relative to its
        // parent. A station 200 high with its lower edge at y = 100 would have its tip at 100 +
        // 0.8 * 200 = 260.
        const Rect box = station->getWorldBoundingBox();
        const Vec2 at = tip->getParent()->convertToWorldSpace(tip->getPosition());
        EXPECT_NEAR(at.x, box.getMidX(), 0.01f);
        EXPECT_NEAR(at.y, box.getMinY() + 0.8f * box.size.height, 0.01f);
    }
}

TEST_F(HallDayTest, StationsFollowTheDaysState) {
    // Panel_Show (41), Panel_Window (40) and the desks (42) by state; the waiter (33) always.
    startDay();
    // Starts and ends on the hall, so a form opened by one call does not get in the way of the
    // next. The 1.1 s outlast the one-second delay between a tap and its form; a result of
    // WINDOW_ID_HALL means that the tap opened nothing.
    auto tapAndSee = [this](const char* station) {
        day->showWinForm(WINDOW_ID_HALL);
        frames(1);
        tapStation(station);
        advance(1.1);
        const int shown = currentForm();
        day->showWinForm(WINDOW_ID_HALL);
        frames(1);
        return shown;
    };
    EXPECT_EQ(tapAndSee("Panel_Show"), WINDOW_ID_HALL);  // sweeping
    EXPECT_EQ(tapAndSee("Panel_Waiter"), WINDOW_ID_AVATAR);
    sweepFloor();  // plan 1: tidy the counter
    ASSERT_EQ(hall->day().state(), HallDay::CHORE);
    EXPECT_EQ(tapAndSee("Panel_Window"), WINDOW_ID_HALL);
    EXPECT_EQ(tapAndSee("Panel_Desk1"), WINDOW_ID_HALL);
    EXPECT_EQ(tapAndSee("Panel_Show"), WINDOW_ID_CLEAN_UP_DESK);
    stage::NotificationCenter::getInstance()->postNotification(notify::kFinishPrepareTask);
    // Opening the shop locks the stations until the first customer comes about a second later;
    // this wait gets past that lock.
    advance(1.1);
    EXPECT_EQ(tapAndSee("Panel_Window"), WINDOW_ID_WASH_WINDOW);
    EXPECT_EQ(tapAndSee("Panel_Desk2"), WINDOW_ID_CLEAN_WASH);
    EXPECT_EQ(tapAndSee("Panel_Show"), WINDOW_ID_CLEAN_UP_DESK);
    player()->setDayOver(true);
    // The closing is entered when the hall is shown with the day-over flag set, so the flag has to
    // come first.
    day->showWinForm(WINDOW_ID_HALL);
    frames(1);
    ASSERT_EQ(hall->day().state(), HallDay::CLOSING);
    EXPECT_EQ(tapAndSee("Panel_Show"), WINDOW_ID_HALL);
}

TEST_F(HallDayTest, AStationActsWhenTheFingerLiftsAndTakesNoSecondTapMeanwhile) {
    startDay();
    Widget* waiter = hall->getStation("Panel_Waiter");
    const Vec2 p = centreOf(waiter);
    dispatcher()->queueTouch(TouchPhase::Began, 1, p);
    // The press is held longer than the one-second delay, so a delay counted from the press would
    // have opened the form by now.
    advance(1.5);
    EXPECT_EQ(currentForm(), WINDOW_ID_HALL);
    dispatcher()->queueTouch(TouchPhase::Ended, 1, p);
    frames(1);
    EXPECT_FALSE(waiter->isTouchEnabled());
    EXPECT_EQ(effectCount(51), 1);
    // The station was locked when the finger lifted, so this tap makes no sound, and the form
    // still comes a second after the first lift.
    tap(waiter);
    EXPECT_EQ(effectCount(51), 1);
    advance(1.0);
    EXPECT_EQ(currentForm(), WINDOW_ID_AVATAR);
}

TEST_F(HallDayTest, OpeningTheShopBringsTheDaysCustomersEveryThreeSeconds) {
    saveDay(3);  // three customers
    startDay();
    sweepFloor();
    stage::NotificationCenter::getInstance()->postNotification(notify::kFinishPrepareTask);
    EXPECT_EQ(hall->day().state(), HallDay::OPEN);
    EXPECT_TRUE(hall->day().pendingChores().empty());
    EXPECT_EQ(hall->getTipsPanel()->getChildrenCount(), 0u);
    for (const char* name : {"Panel_Waiter", "Panel_Tv", "Panel_Show", "Panel_Window", "Panel_Desk1", "Panel_Desk2"})
        EXPECT_FALSE(hall->getStation(name)->isTouchEnabled()) << name;
    // Counted from the opening, the three customers come at about 1, 4 and 7 s; the checks at 0.95
    // and 1.05 s bracket the first.
    advance(0.95);
    EXPECT_TRUE(hall->customers.empty());
    advance(0.1);
    ASSERT_EQ(hall->customers.size(), 1u);
    for (const char* name : {"Panel_Waiter", "Panel_Tv", "Panel_Show", "Panel_Window", "Panel_Desk1", "Panel_Desk2"})
        EXPECT_TRUE(hall->getStation(name)->isTouchEnabled()) << name;
    EXPECT_FALSE(hall->getStation("Panel_Bar")->isTouchEnabled());
    RoleArmature* first = listed(0);
    EXPECT_EQ(first->getParent(), hall->getGamePanel());
    EXPECT_EQ(first->getRoleStatus(), RoleArmature::STATUS_WALKING);
    EXPECT_FLOAT_EQ(first->roleScale, HallForm::kCustomerScale);
    advance(1.0);
    EXPECT_EQ(effectCount(951), 1);
    advance(2.0);
    EXPECT_EQ(hall->customers.size(), 2u);
    advance(3.0);
    EXPECT_EQ(hall->customers.size(), 3u);
    // This reaches 13.05 s, two more intervals of three seconds, and brings no fourth customer:
    // the spawner leaves the schedule once the day's number is reached.
    advance(6.0);
    EXPECT_EQ(hall->customers.size(), 3u);
    EXPECT_FALSE(hall->isScheduled(HallForm::kSpawnerKey));
    // Plan 3 is a fixed day: demands {1,3,1} and recipes {2,4,5}.
    EXPECT_EQ(listed(1)->demand, 3);
    EXPECT_EQ(listed(1)->role->Type, E_ROLE_TYPE_DELIVERY);
    EXPECT_EQ(listed(2)->model, 5);
    for (RoleArmature* c : hall->customers) EXPECT_EQ(c->outPathId, c->inPathId + 1);
}

TEST_F(HallDayTest, CustomersWalkInThroughTheDoorToTheirSpotsAndRingTheBell) {
    hall_test::NoticeCounter notices{notify::kOpenDoor, notify::kCloseDoor};
    startDay();  // two customers
    openShop();
    // The size is tested first because listed(1) needs two customers; the 20 s limit turns a
    // customer who never arrives into a failure instead of a hang.
    ASSERT_TRUE(runUntil([this] { return hall->customers.size() == 2 && listed(1)->waiting; }, 20.0));
    EXPECT_EQ(notices[notify::kOpenDoor], 2);
    EXPECT_EQ(notices[notify::kCloseDoor], 2);
    EXPECT_EQ(effectCount(77), 2);  // the open-door rings only
    ASSERT_TRUE(hall->getBellTimeline());
    for (RoleArmature* c : hall->customers) {
        const Vec2 spot = PathList::getInstance()->getPathListByID(c->inPathId).back()->position;
        EXPECT_EQ(c->getPosition(), spot);
        EXPECT_TRUE(c->dialog->isVisible());
    }
    EXPECT_NE(listed(0)->getPosition(), listed(1)->getPosition());
}

TEST_F(HallDayTest, TappingAWaitingCustomerOpensItsOrderCard) {
    startDay();
    RoleArmature* c = firstCustomerWaiting();
    ASSERT_TRUE(c);
    const int roleId = c->role->ID;
    advance(1.0);
    // The null entry is a marker: an empty list afterwards proves that the tap cleared the foods
    // chosen earlier.
    player()->setSelFoods({nullptr});
    tap(c->body);
    EXPECT_EQ(player()->currentRole(), c);
    EXPECT_TRUE(player()->selFoods().empty());
    EXPECT_FALSE(c->touchable);
    EXPECT_EQ(animationOf(c), "nod");
    EXPECT_TRUE(UIManager::getInstance()->findForm(WINDOW_ID_METRIAL_LIST));
    EXPECT_FALSE(UIManager::getInstance()->findForm(WINDOW_ID_CHAT_DIALOG));
    advance(0.5);
    EXPECT_TRUE(c->touchable);
    // The greeting without a card: base + 2 or 3 (roles 1 to 6).
    const int bases[] = {0, 750, 800, 700, 850, 900, 920};
    // Role 3, for example, has base 700, so 702 or 703 must have played. The sum of 1 means one of
    // the two, and once. Index 0 is filler because the role ids used here start at 1.
    if (roleId <= 6) {
        EXPECT_EQ(effectCount(bases[roleId] + 2) + effectCount(bases[roleId] + 3), 1);
    }
}

TEST_F(HallDayTest, ACustomerWithACardTalksFirstAndIsGreetedAsSuch) {
    startDay();
    RoleArmature* c = firstCustomerWaiting();
    ASSERT_TRUE(c);
    Role* plain = role(1);
    c->role = plain;  // a role with a voice
    c->demand = 2;
    c->hasMedalCard = true;
    c->refreshRoleStute(nullptr);
    advance(1.0);
    tap(c->body);
    EXPECT_FALSE(c->hasMedalCard);
    EXPECT_EQ(c->dialogItem->getRenderFile(), RoleArmature::kBubblePlain);
    EXPECT_TRUE(UIManager::getInstance()->findForm(WINDOW_ID_CHAT_DIALOG));
    EXPECT_FALSE(UIManager::getInstance()->findForm(WINDOW_ID_METRIAL_LIST));
    frames(2);
    // The greeting of a customer who brings a card, although the flag was cleared on the tap.
    EXPECT_EQ(effectCount(750) + effectCount(751), 1);
    EXPECT_EQ(effectCount(752) + effectCount(753), 0);
}

TEST_F(HallDayTest, AFinishedJobCountsAwardsTheCardAndSendsTheCustomerHome) {
    saveDay(3);
    startDay();
    RoleArmature* c = firstCustomerWaiting();
    ASSERT_TRUE(c);
    c->demand = 2;
    MedalCard* card = ItemList::getInstance()->getMedalCardById(4);
    // The card must start out locked, or the permission found after the job would not prove that
    // the job awarded it.
    ASSERT_FALSE(Permission::getInstance()->getItemPermission(card->Key));
    player()->setCurrentRole(c);
    player()->setMedalCardId(4);
    player()->setFermentResult(2);
    stage::NotificationCenter::getInstance()->postNotification(notify::kFinishJob);
    EXPECT_EQ(hall->day().jobsDone(), 1);
    EXPECT_TRUE(Permission::getInstance()->getItemPermission(card->Key));
    auto* popup = dynamic_cast<UnlockSuccessForm*>(UIManager::getInstance()->findForm(WINDOW_ID_UNLOCK_SUCCESS));
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getKind(), UNLOCK_KIND_MEDAL_CARD);
    EXPECT_EQ(popup->getPictureName(), card->Icon);
    // The award uses this id and the reset then clears it; resetting first would leave no card to
    // award.
    EXPECT_EQ(player()->medalCardId(), 0);
    EXPECT_EQ(player()->currentRole(), nullptr);
    EXPECT_EQ(player()->fermentResult(), 0);
    EXPECT_FALSE(c->waiting);
    EXPECT_TRUE(c->isLeaving());
    // isLeaving() holds as soon as the job ends, but the walk out starts a second later, and
    // returning marks that walk.
    advance(1.1);
    EXPECT_TRUE(c->returning);
}

TEST_F(HallDayTest, TheCardChosenInTheChatStaysWithItsCustomerWhenAnotherJobEndsFirst) {
    saveDay(3);
    startDay();
    RoleArmature* c = firstCustomerWaiting();
    ASSERT_TRUE(c);
    c->role = role(1);
    c->demand = 2;
    c->hasMedalCard = true;
    c->refreshRoleStute(nullptr);
    advance(1.0);
    tap(c->body);  // the chat chooses a card for this customer
    ASSERT_TRUE(UIManager::getInstance()->findForm(WINDOW_ID_CHAT_DIALOG));
    // The chosen id is held twice, by the customer and by the player. The reset below clears the
    // player's copy, so the later award depends on the customer's copy surviving it.
    const int chosen = c->medalCardId;
    ASSERT_NE(chosen, 0);
    EXPECT_EQ(player()->medalCardId(), chosen);
    // Someone else's job ends first and resets the order in progress.
    player()->reset();
    EXPECT_EQ(player()->medalCardId(), 0);
    // Later this customer is served: the card it was promised is awarded.
    player()->setCurrentRole(c);
    stage::NotificationCenter::getInstance()->postNotification(notify::kFinishJob);
    MedalCard* card = ItemList::getInstance()->getMedalCardById(chosen);
    ASSERT_TRUE(card);
    EXPECT_TRUE(Permission::getInstance()->getItemPermission(card->Key));
    EXPECT_EQ(c->medalCardId, 0);
}

TEST_F(HallDayTest, ARefusedCustomerCountsButItsCardIsNotAwarded) {
    startDay();
    RoleArmature* c = firstCustomerWaiting();
    ASSERT_TRUE(c);
    c->demand = 2;
    MedalCard* card = ItemList::getInstance()->getMedalCardById(4);
    player()->setCurrentRole(c);
    player()->setMedalCardId(4);
    stage::NotificationCenter::getInstance()->postNotification(notify::kDenyJob);
    EXPECT_EQ(hall->day().jobsDone(), 1);
    EXPECT_FALSE(Permission::getInstance()->getItemPermission(card->Key));
    EXPECT_FALSE(UIManager::getInstance()->findForm(WINDOW_ID_UNLOCK_SUCCESS));
    EXPECT_EQ(player()->medalCardId(), 0);
    EXPECT_FALSE(c->happy);
    advance(1.1);
    EXPECT_TRUE(c->returning);
    EXPECT_EQ(animationOf(c), "walk");
}

TEST_F(HallDayTest, AFinishedJobOutsideOpeningHoursChangesNothingButARefusalCounts) {
    startDay();
    player()->setFermentResult(2);
    // The shop is not open yet, so a finished job is ignored completely and the ferment result
    // stays 2. A refusal is not tied to the opening: it is counted and resets the order.
    stage::NotificationCenter::getInstance()->postNotification(notify::kFinishJob);
    EXPECT_EQ(hall->day().jobsDone(), 0);
    EXPECT_EQ(player()->fermentResult(), 2);
    stage::NotificationCenter::getInstance()->postNotification(notify::kDenyJob);
    EXPECT_EQ(hall->day().jobsDone(), 1);
    EXPECT_EQ(player()->fermentResult(), 0);
}

TEST_F(HallDayTest, TheLastJobBringsTheRatingThenTheAfterWorkChore) {
    startDay();  // plan 1: two customers, after-work chore 5
    openShop();
    advance(5.0);
    ASSERT_EQ(hall->customers.size(), 2u);
    // The loop walks the hall's live list, so handling a refusal must not take a customer out of
    // it at once.
    for (RoleArmature* c : hall->customers) {
        player()->setCurrentRole(c);
        stage::NotificationCenter::getInstance()->postNotification(notify::kDenyJob);
    }
    EXPECT_EQ(hall->day().jobsDone(), 2);
    // The rating follows the last job by one second and the after-work chore follows the rating by
    // another, hence the checks at 0.95, 1.05 and 2.05 s.
    advance(0.95);
    EXPECT_FALSE(UIManager::getInstance()->findForm(WINDOW_ID_OVERALL_RATING));
    advance(0.1);
    EXPECT_TRUE(UIManager::getInstance()->findForm(WINDOW_ID_OVERALL_RATING));
    EXPECT_TRUE(hall->isRatingShown());
    EXPECT_FALSE(player()->isAfterTask());
    advance(1.0);
    EXPECT_TRUE(player()->isAfterTask());
    EXPECT_EQ(player()->taskIds(), std::vector<int>{5});
    EXPECT_TRUE(tipTagged(HallForm::kAfterTaskTipTag));
    EXPECT_EQ(tipTagged(HallForm::kAfterTaskTipTag)->getLocalZOrder(), 2);
}

TEST_F(HallDayTest, TheLastJobAwardingACardOpensTheRatingOnceASecondLater) {
    saveDay(1);
    startDay();
    openShop();
    advance(5.0);
    ASSERT_EQ(hall->customers.size(), 2u);
    // Refusing the first customer makes the second one's job the last of the day, so the card's
    // popup and the rating fall due from the same notification.
    player()->setCurrentRole(listed(0));
    stage::NotificationCenter::getInstance()->postNotification(notify::kDenyJob);
    RoleArmature* last = listed(1);
    last->demand = 2;
    player()->setCurrentRole(last);
    player()->setMedalCardId(3);
    stage::NotificationCenter::getInstance()->postNotification(notify::kFinishJob);
    EXPECT_TRUE(Permission::getInstance()->getItemPermission(ItemList::getInstance()->getMedalCardById(3)->Key));
    EXPECT_TRUE(UIManager::getInstance()->findForm(WINDOW_ID_UNLOCK_SUCCESS));
    EXPECT_FALSE(UIManager::getInstance()->findForm(WINDOW_ID_OVERALL_RATING));
    int ratings = 0;
    // Removing the rating when it is found keeps it from being counted again in the next frame, so
    // a total above 1 would mean that it opened twice.
    for (int i = 0; i < 150; ++i) {
        frames(1);
        if (auto* rating = UIManager::getInstance()->findForm(WINDOW_ID_OVERALL_RATING)) {
            ++ratings;
            rating->removeFromParent();
        }
    }
    EXPECT_EQ(ratings, 1);
}

TEST_F(HallDayTest, TheDayEndsWithTheNightAndTheNextDayNumber) {
    saveDay(25);
    startDay();
    openShop();
    advance(1.1);
    player()->setDayOver(true);
    Node* tip = nullptr;
    // The tip is put up by hand so that there is one for the closing to remove.
    hall->showAfterTask();
    tip = tipTagged(HallForm::kAfterTaskTipTag);
    ASSERT_TRUE(tip);
    day->showWinForm(WINDOW_ID_HALL);
    frames(1);
    EXPECT_EQ(hall->day().state(), HallDay::CLOSING);
    EXPECT_FALSE(player()->isDayOver());
    EXPECT_FALSE(tipTagged(HallForm::kAfterTaskTipTag));
    // Counted from the entry into the closing, the new day number is saved at about 1.0 s and the
    // scene changes about 0.5 s after that. The checks at 0.95, 1.05, 1.40 and 1.60 s bracket both
    // steps.
    advance(0.95);
    EXPECT_EQ(savedDay(), 25);
    advance(0.1);
    EXPECT_EQ(savedDay(), 26);
    EXPECT_FALSE(hall->isScheduled(HallForm::kSpawnerKey));
    advance(0.35);
    EXPECT_EQ(director->getRunningScene(), day);
    advance(0.2);
    EXPECT_NE(director->getRunningScene(), day);
    // The check above just says that the day scene is no longer running; the night scene itself is
    // looked for after this further wait.
    advance(1.2);
    EXPECT_TRUE(dynamic_cast<NightScene*>(director->getRunningScene()));
}

TEST_F(HallDayTest, LeavingBeforeTheClosingReplaysTheSameDay) {
    saveDay(4);
    startDay();
    openShop();
    advance(2.0);
    // The number is saved by the closing, so starting again without one finds the 4 unchanged,
    // even though the shop had opened and customers were coming.
    startDay();
    EXPECT_EQ(hall->day().day(), 4);
    EXPECT_EQ(savedDay(), 4);
}

}  // namespace
