// The good-job popup: which pending chore it rewards, the close and what
// follows it, the continuations of the chores.
#include "Data/SaveManage.h"
#include "Entity/Player.h"
#include "GUI/UIManager.h"
#include "Progress/LevelUpForm.h"
#include "Utils/Notifications.h"
#include "stage/input/NotificationCenter.h"
#include "stage/ui/Text.h"
#include "test_chore_support.h"

using namespace stage;
using stage::ui::Widget;

namespace {

// Opens the good-job popup for a chore's window id and follows it through the confirm button.
// Opening takes the matching chore from the player's pending list; the stars are saved, the role
// notice posted and the continuation run only after the close animation. The counters record how
// often each of these happened, so a test can tell a repeated effect from a single one.
class GoodJobTest : public chores_test::ChoreTest {
protected:
    void SetUp() override {
        ChoreTest::SetUp();
        NotificationCenter::getInstance()->addObserver(
            this, [this](Ref*) { ++roleInfos; }, notify::kRoleInfos);
        NotificationCenter::getInstance()->addObserver(
            this, [this](Ref*) { ++prepared; }, notify::kFinishPrepareTask);
    }
    void TearDown() override {
        // Done before the base class tears down, so nothing posted meanwhile reaches this fixture.
        NotificationCenter::getInstance()->removeAllObservers(this);
        ChoreTest::TearDown();
    }
    GoodJobForm* open(int caller) {
        // The continuation only counts here; it runs after the popup is confirmed and closed, not
        // on opening.
        GoodJobForm* popup = GoodJobForm::open(caller, [this] { ++continued; });
        frames(1);
        return popup;
    }
    void confirm(GoodJobForm* popup) { tap(widget(popup, "Btn_Confirm")); }
    // Reads the saved total, so it proves that stars were paid out and not merely displayed.
    static int stars() { return SaveManage::getInstance()->getIntSave(SAVE_ID_INT_STAR_TOTAL, 0); }

    int roleInfos = 0;
    int prepared = 0;
    int continued = 0;
};

// pending is the task list before opening and left the list expected after it; zero stars means
// nothing was rewarded.
struct RewardCase {
    std::vector<int> pending;
    int caller;
    int stars;
    std::vector<int> left;
};

TEST_F(GoodJobTest, RewardsTheFirstPendingChoreWhoseModuleStartsWithTheCaller) {
    // Chore 3 answers to caller 41, 4 to 40 and 5 to 42. In the last row 99 has no record and 4
    // belongs to another window, so 3 is taken from the end and the others keep their order.
    const RewardCase cases[] = {
        {{3}, 41, 3, {}},              // tidy the counter
        {{4}, 40, 3, {}},              // wash the window
        {{5}, 42, 3, {}},              // the closing chores pass the table clearing's id
        {{5}, 43, 0, {5}},             // 43 is not the first window of module 5
        {{4}, 41, 0, {4}},             // another chore is pending
        {{}, 41, 0, {}},               // nothing pending
        {{3, 3}, 41, 3, {3}},          // only the first of two is taken
        {{99, 4, 3}, 41, 3, {99, 4}},  // an id without a record stays pending
    };
    for (const RewardCase& c : cases) {
        Player::getInstance()->setTaskIds(c.pending);
        GoodJobForm* popup = open(c.caller);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getStars(), c.stars) << "caller " << c.caller;
        EXPECT_EQ(popup->isRewarded(), c.stars > 0);
        // The chore leaves the list on opening, before any confirm.
        EXPECT_EQ(Player::getInstance()->taskIds(), c.left) << "caller " << c.caller;
        EXPECT_EQ(widget(popup, "Panel_Info")->isVisible(), c.stars > 0);
        auto* num = dynamic_cast<ui::Text*>(widget(popup, "Txt_Num"));
        ASSERT_NE(num, nullptr);
        // The text is set even without a reward, as "x 0", but the panel is hidden then.
        EXPECT_EQ(num->getString(), "x " + std::to_string(c.stars));
        // Taken away without confirming, so the next row starts with no popup open.
        popup->removeFromParent();
        frames(1);
    }
}

TEST_F(GoodJobTest, ConfirmAddsTheStarsAfterTheCloseAndRunsTheContinuationOnce) {
    Player::getInstance()->setTaskIds({3});
    GoodJobForm* popup = open(WINDOW_ID_CLEAN_UP_DESK);
    advance(0.3);  // opening animation
    Widget* ok = widget(popup, "Btn_Confirm");
    down(centreOf(ok));
    up(centreOf(ok));
    // A second tap during the close animation does nothing more.
    tap(ok);
    // The tap alone pays nothing; the stars wait for the close to finish.
    EXPECT_EQ(stars(), 0);
    EXPECT_EQ(continued, 0);
    advance(0.35);
    EXPECT_EQ(stars(), 3);
    EXPECT_EQ(roleInfos, 1);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(popups().empty());
    // Time enough for a late effect of the second tap to show.
    advance(1.0);
    EXPECT_EQ(stars(), 3);
    EXPECT_EQ(continued, 1);
}

TEST_F(GoodJobTest, AChoreDoneAgainAfterItsRewardEarnsNothing) {
    Player::getInstance()->setTaskIds({4});
    GoodJobForm* first = open(WINDOW_ID_WASH_WINDOW);
    advance(0.3);
    confirm(first);
    advance(0.4);
    // The first popup already took chore 4 from the list, so this one finds nothing to reward.
    GoodJobForm* second = open(WINDOW_ID_WASH_WINDOW);
    EXPECT_EQ(second->getStars(), 0);
    advance(0.3);
    confirm(second);
    advance(0.4);
    EXPECT_EQ(stars(), 3);
    // Without stars the confirm still posts its notice and continues: two of each, but 3 + 0
    // stars.
    EXPECT_EQ(continued, 2);
    EXPECT_EQ(roleInfos, 2);
}

TEST_F(GoodJobTest, ALevelUpShowsTheLevelUpPopupWhichLeadsOnToTheContinuation) {
    Player::getInstance()->setTaskIds({3});
    GoodJobForm* popup = open(WINDOW_ID_CLEAN_UP_DESK);
    int levelUps = 0;
    // Registered under the local's address rather than the fixture's, so it can be removed alone
    // and before the local goes out of scope.
    NotificationCenter::getInstance()->addObserver(
        &levelUps,
        [&levelUps](Ref*) {
            // The level rises inside the notice itself, so the popup has to look at the flag after
            // posting it, not before.
            Player::getInstance()->setLevelUp(true);
            ++levelUps;
        },
        notify::kRoleInfos);
    advance(0.3);
    confirm(popup);
    advance(0.4);
    NotificationCenter::getInstance()->removeAllObservers(&levelUps);
    EXPECT_EQ(levelUps, 1);
    auto* up = dynamic_cast<LevelUpForm*>(UIManager::getInstance()->findForm(WINDOW_ID_LEVEL_UP));
    ASSERT_NE(up, nullptr) << "the level-up popup opens when the level rose";
    EXPECT_EQ(continued, 0) << "the continuation waits for the level-up popup";
    advance(0.3);
    tap(widget(up, "Btn_Confirm"));
    tap(widget(up, "Btn_Confirm"));  // a second tap changes nothing
    advance(0.4);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_LEVEL_UP), nullptr);
}

TEST_F(GoodJobTest, EnteringAgainNeitherRebuildsNorRewardsTwice) {
    // Two equal chores, so a second reward would show as an empty list; with only one, it would go
    // unnoticed.
    Player::getInstance()->setTaskIds({3, 3});
    GoodJobForm* popup = open(WINDOW_ID_CLEAN_UP_DESK);
    // Leaving the scene drops the parent's reference; this one keeps the popup alive until it is
    // added again.
    RefPtr<GoodJobForm> keep(popup);
    Node* root = popup->getRoot();
    // Leaves and enters again, as under a pushed and popped scene.
    popup->removeFromParent(false);
    scene->addChild(popup, 10);
    frames(1);
    EXPECT_EQ(popup->getRoot(), root);
    // One child means that the layout was not attached a second time.
    EXPECT_EQ(popup->getChildrenCount(), 1u);
    EXPECT_EQ(Player::getInstance()->taskIds(), std::vector<int>{3});
    EXPECT_EQ(popup->getStars(), 3);
}

TEST_F(GoodJobTest, TheBackKeyLeavesThePopupOpen) {
    GoodJobForm* popup = open(WINDOW_ID_CLEAN_UP_DESK);
    advance(0.3);
    back();
    // Longer than the 0.35 s in which a confirmed popup closes, so one closing on the back key
    // would be gone by now.
    advance(0.5);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0], popup);
    EXPECT_EQ(continued, 0);
}

TEST_F(GoodJobTest, ThePopupCoversTheWindowAndSwallowsTouches) {
    GoodJobForm* popup = open(WINDOW_ID_CLEAN_UP_DESK);
    Widget* shade = widget(popup, "Panel_Game");
    ASSERT_NE(shade, nullptr);
    EXPECT_TRUE(shade->isTouchEnabled());
    EXPECT_TRUE(shade->isSwallowTouches());
    EXPECT_EQ(shade->getContentSize().width, director->getWinSize().width);
    EXPECT_EQ(shade->getContentSize().height, director->getWinSize().height);
    Widget* box = widget(popup, "Img_Center");
    advance(0.3);
    // The box has finished its opening animation and is back at full size.
    EXPECT_FLOAT_EQ(box->getScaleX(), 1.0f);
    EXPECT_EQ(played(RES_SOUND_ID_POPUP_OPEN), 1);
}

// ---------------------------------------------------------------- continuations

class ContinuationTest : public GoodJobTest {};

TEST_F(ContinuationTest, TheChoresBeforeOpeningShowTheHallThenOpenTheShop) {
    GameScene* day = runDayScene();
    // Starting from another main form means the hall can only be current later if the continuation
    // brought it back.
    day->showWinForm(WINDOW_ID_CLEAN_UP_DESK);
    advance(GameScene::kLoadingSeconds + 0.1);
    // Stays -1 if the notice never comes. The observer records the form current at that very
    // moment, which proves the hall is shown before the notice is posted and not just afterwards.
    int hallShownAtNotice = -1;
    NotificationCenter::getInstance()->addObserver(
        &hallShownAtNotice, [&](Ref*) { hallShownAtNotice = day->getCurrentForm(); }, notify::kFinishPrepareTask);
    // The first call returns the continuation, the second runs it.
    GoodJobForm::prepareTaskContinuation()();
    NotificationCenter::getInstance()->removeAllObservers(&hallShownAtNotice);
    EXPECT_EQ(hallShownAtNotice, WINDOW_ID_HALL);
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(day->getCurrentForm(), WINDOW_ID_HALL);
}

TEST_F(ContinuationTest, TheDishWashingTurnsAPendingAfterWorkChoreIntoTheEndOfTheDay) {
    struct Case {
        bool afterTask;
        bool dayOverBefore;
        bool dayOverAfter;
    };
    // The pending after-work chore ends the day in the first case; the second leaves the day open,
    // and the third shows that a day already over is not reopened.
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{false, true, true}}) {
        Player* player = Player::getInstance();
        player->setAfterTask(c.afterTask);
        player->setDayOver(c.dayOverBefore);
        GoodJobForm::dayOverContinuation()();
        EXPECT_EQ(player->isDayOver(), c.dayOverAfter);
        // The after-work mark is used up, so running the continuation again could not end another
        // day with it.
        EXPECT_FALSE(player->isAfterTask());
    }
}

}  // namespace
