// The navigation bar in a running day scene: the Next chain and stored
// continuations, the back rule per main form with its message boxes, the
// hall button and the menus per main form.
#include <gtest/gtest.h>

#include "Entity/Player.h"
#include "Hall/GameScene.h"
#include "Hall/NavMenuForm.h"
#include "Utils/Notifications.h"
#include "test_navmenu_support.h"

using namespace stage;
using navbar_test::NavbarTest;

namespace {

// Drives a live navigation bar inside a running GameScene and checks which main form becomes
// current, which message box opens and whether the Player's order survives. SetUp registers probe
// forms for the listed ids, starts the scene and takes the bar from it; form 5, the hall, keeps
// its own builder. A test brings up a form with showForm(), then taps a bar button or posts
// kGoBackMenu, and steps the clock past the bar's delays and the loading time. The builders are
// static state shared across tests, so TearDown resets them. The step tables are checked without
// the fixture, since they are static functions.
class DayBarTest : public NavbarTest {
protected:
    void SetUp() override {
        NavbarTest::SetUp();
        // Stand-ins for every main form but the hall, so each row of the day
        // scene applies whatever subsystem is in the game.
        std::vector<int> ids = {33, 40, 41, 42, 43, 61, 63, 66};
        for (int id = 46; id <= 60; ++id) ids.push_back(id);
        // Registration comes before the scene is created and shown. The id is captured by value,
        // because the builder runs long after this loop has ended.
        for (int id : ids)
            GameScene::setMainFormBuilder(id, [id]() -> Form* { return forms_test::ProbeForm::create(id); });
        day = GameScene::create();
        ASSERT_NE(day, nullptr);
        director->replaceScene(day);
        // The replaced scene takes over during these frames; running() is checked only afterwards.
        frames(2);
        ASSERT_EQ(GameScene::running(), day);
        bar = day->getNavForm();
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override {
        GameScene::resetMainFormBuilders();
        NavbarTest::TearDown();
    }
    // Shows the main form of the id and waits for the loading bar.
    void showForm(int id) {
        day->showWinForm(id);
        // The extra 0.1 s carries the clock past the end of the loading time instead of landing
        // exactly on it.
        advance(GameScene::kLoadingSeconds + 0.1);
        ASSERT_EQ(day->getCurrentForm(), id);
    }
    ui::Widget* w(const std::string& name) { return widget(bar, name); }
    void pressNext() {
        ASSERT_TRUE(w("Btn_Next")->isVisible());
        tap(w("Btn_Next"));
    }
    // Day-level order state that a reset would clear.
    static void fillOrder() {
        // These values must match the ones in orderKept(), which compares against the same
        // literals.
        Player* p = Player::getInstance();
        p->setTaskIds({3, 6});
        p->setAfterTask(true);
        p->setMedalCardId(4);
    }
    static bool orderKept() {
        Player* p = Player::getInstance();
        // One lost field is enough to make this false, so a partial reset also counts as an order
        // that was not kept.
        return p->taskIds() == std::vector<int>{3, 6} && p->isAfterTask() && p->medalCardId() == 4;
    }

    GameScene* day = nullptr;
    NavMenuForm* bar = nullptr;
};

TEST(NavMenuChain, StepTablesAreMirrorImages) {
    // The steps are not in numeric order: 51 leads to 53, then back to 52, and 55 comes after 57.
    const int chain[] = {46, 47, 48, 49, 50, 51, 53, 52, 54, 56, 57, 55, 58, 59, 60};
    for (size_t i = 0; i + 1 < std::size(chain); ++i) {
        EXPECT_EQ(NavMenuForm::nextStepOf(chain[i]), chain[i + 1]) << chain[i];
        // 60 is left out of the mirror check because its previous step is -1, although 59 leads to
        // it.
        if (chain[i + 1] != 60) {
            EXPECT_EQ(NavMenuForm::previousStepOf(chain[i + 1]), chain[i]) << chain[i + 1];
        }
    }
    // The first step goes back to the hall, which is itself outside the chain: its own next step
    // is -1.
    EXPECT_EQ(NavMenuForm::previousStepOf(46), 5);
    for (int id : {5, 33, 40, 43, 60, 61, 63, 66}) EXPECT_EQ(NavMenuForm::nextStepOf(id), -1) << id;
    // 43 and 66 appear only in the list above. Their way back is covered by the back rule test,
    // where 43 ends at 5 and 66 at 60.
    for (int id : {5, 33, 40, 60, 61, 63}) EXPECT_EQ(NavMenuForm::previousStepOf(id), -1) << id;
}

TEST_F(DayBarTest, NextWithoutAContinuationFollowsTheChain) {
    struct Case {
        int current, next;
    };
    // 51 and 53 cover the places where the chain leaves numeric order. 60 and 61 have no next
    // step, so a press leaves them where they are.
    for (const Case& c : {Case{46, 47}, Case{51, 53}, Case{53, 52}, Case{54, 56}, Case{57, 55}, Case{59, 60},
                          Case{60, 60}, Case{61, 61}}) {
        showForm(c.current);
        bar->showNext(nullptr);
        pressNext();
        // Touch goes off at once while the form changes later, so a second tap during the delay
        // has no effect.
        EXPECT_FALSE(w("Btn_Next")->isTouchEnabled()) << c.current;
        // The step is due between 0.4 and 0.55 s after the tap.
        advance(0.4);
        EXPECT_EQ(day->getCurrentForm(), c.current);
        advance(0.15);
        EXPECT_EQ(day->getCurrentForm(), c.next) << "Next on " << c.current;
        EXPECT_FALSE(w("Btn_Next")->isVisible()) << c.current;
        EXPECT_EQ(effectCount(51), 1) << c.current;
        // Clearing the record keeps the count of effect 51 at one per case instead of adding up
        // over the loop.
        audio()->clearCalls();
        advance(GameScene::kLoadingSeconds);
    }
}

TEST_F(DayBarTest, AContinuationRunsOnceForOneOfferAndStaysStored) {
    // 61 has no next step, so the chain could not move the form in place of the continuation.
    showForm(61);
    int runs = 0;
    bar->showNext([&runs] { ++runs; });
    pressNext();
    advance(0.45);
    EXPECT_EQ(runs, 0);
    advance(0.1);
    EXPECT_EQ(runs, 1);
    // The button is withdrawn, so a popup opened by the continuation cannot be asked for twice.
    EXPECT_FALSE(w("Btn_Next")->isVisible());
    tap(w("Btn_Next"));
    advance(1);
    EXPECT_EQ(runs, 1);
    // Running the continuation does not clear it. What stops a second run is the hidden button,
    // not an empty callback.
    EXPECT_TRUE(bar->hasNextCallback());
    EXPECT_EQ(day->getCurrentForm(), 61);
}

TEST_F(DayBarTest, AnEmptyContinuationAfterAStoredOneMeansTheChain) {
    showForm(59);
    int runs = 0;
    bar->showNext([&runs] { ++runs; });
    // The second offer replaces the first, so the press goes from 59 to 60 and the counter stays
    // at 0.
    bar->showNext(nullptr);
    pressNext();
    advance(0.55);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(day->getCurrentForm(), 60);
}

TEST_F(DayBarTest, AContinuationMayOfferNextAgain) {
    showForm(48);
    int runs = 0;
    bar->showNext([this, &runs] {
        ++runs;
        // This offer is made while the first press is still being handled. The bar has to hide the
        // button before it runs the continuation, or the new offer would be hidden again.
        bar->showNext(nullptr);
    });
    pressNext();
    advance(0.55);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(w("Btn_Next")->isVisible());
    pressNext();
    advance(0.55);
    EXPECT_EQ(day->getCurrentForm(), 49);
}

TEST_F(DayBarTest, BackRuleAsksAndGoesWhereTheMainFormSays) {
    struct Case {
        int current;
        int message;
        int afterYes;
        bool orderReset;
    };
    // Message 13 asks before going one step back, message 1 before leaving for the hall. 46 shows
    // that the message does not follow from the target: it asks 13 and still ends at 5. Only 60
    // and 61 clear the order.
    const Case cases[] = {
        {47, 13, 46, false}, {46, 13, 5, false},  {59, 13, 58, false},
        {52, 13, 53, false}, {66, 13, 60, false},  // the delivery game goes back to boxing
        {60, 1, 5, true},    {61, 1, 5, true},    {41, 1, 5, false},
        {43, 1, 5, false},  // a chore keeps the day's chores and flags
    };
    for (const Case& c : cases) {
        showForm(c.current);
        fillOrder();
        // Posting the notice directly also reaches forms such as 41 and 46, where the bar shows no
        // back button.
        NotificationCenter::getInstance()->postNotification(notify::kGoBackMenu);
        AlertDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr) << c.current;
        EXPECT_EQ(dialog->getMsgID(), c.message) << c.current;
        EXPECT_TRUE(dialog->getIsConfirmButton());
        answerDialog(ALERT_DIALOG_BUTTON_YES);
        // A form other than the hall gets its loading time before the next case shows another one.
        if (c.afterYes != 5) advance(GameScene::kLoadingSeconds + 0.1);
        EXPECT_EQ(day->getCurrentForm(), c.afterYes) << "back from " << c.current;
        EXPECT_EQ(orderKept(), !c.orderReset) << "back from " << c.current;
        Player::getInstance()->reset();
    }
}

TEST_F(DayBarTest, NoLeavesEverythingAsItWas) {
    showForm(47);
    fillOrder();
    NotificationCenter::getInstance()->postNotification(notify::kGoBackMenu);
    answerDialog(ALERT_DIALOG_BUTTON_NO);
    // Waiting out a full loading time would expose a form change that started late.
    advance(GameScene::kLoadingSeconds + 0.1);
    EXPECT_EQ(day->getCurrentForm(), 47);
    EXPECT_TRUE(orderKept());
    EXPECT_EQ(openDialog(), nullptr);
}

TEST_F(DayBarTest, BackFromTheAvatarScreenGoesToTheHallWithoutAsking) {
    showForm(33);
    NotificationCenter::getInstance()->postNotification(notify::kGoBackMenu);
    // No time passes between the post and these checks, so the change to the hall happens within
    // the post itself.
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_EQ(day->getCurrentForm(), 5);
}

TEST_F(DayBarTest, LeavingTheHallForHomeEndsTheDayAndTheOrder) {
    // The scene opens on the hall, so no showForm() is needed.
    ASSERT_EQ(day->getCurrentForm(), 5);
    fillOrder();
    NotificationCenter::getInstance()->postNotification(notify::kGoBackMenu);
    ASSERT_NE(openDialog(), nullptr);
    EXPECT_EQ(openDialog()->getMsgID(), 10);
    answerDialog(ALERT_DIALOG_BUTTON_YES);
    frames(2);
    // Another scene runs after the day has ended, and running() yields null because that one is
    // not a GameScene.
    EXPECT_EQ(GameScene::running(), nullptr);
    EXPECT_NE(director->getRunningScene(), nullptr);
    EXPECT_EQ(Player::getInstance()->currentRole(), nullptr);
    EXPECT_FALSE(orderKept());
}

TEST_F(DayBarTest, TheHallButtonKeepsTheOrder) {
    showForm(50);
    fillOrder();
    ASSERT_TRUE(w("Btn_Hall")->isVisible());
    tap(w("Btn_Hall"));
    // Unlike the back button, the hall button opens its box without a delay. It shares message 1
    // with the back rule of 60 and 61 but leaves the order alone.
    ASSERT_NE(openDialog(), nullptr);
    EXPECT_EQ(openDialog()->getMsgID(), 1);
    answerDialog(ALERT_DIALOG_BUTTON_YES);
    EXPECT_EQ(day->getCurrentForm(), 5);
    EXPECT_TRUE(orderKept());
}

TEST_F(DayBarTest, TheBackButtonAsksHalfASecondAfterItsRelease) {
    showForm(48);
    ASSERT_TRUE(w("Btn_Back")->isVisible());
    tap(w("Btn_Back"));
    EXPECT_EQ(openDialog(), nullptr);
    advance(0.5);
    ASSERT_NE(openDialog(), nullptr);
    EXPECT_EQ(openDialog()->getMsgID(), 13);
}

TEST_F(DayBarTest, MenusPerMainForm) {
    struct Case {
        int form;
        bool hallMenu, back, hall, coins;
    };
    for (const Case& c : {Case{41, false, false, true, true}, Case{46, false, false, true, true},
                          Case{47, false, true, true, true}, Case{63, false, false, false, true},
                          Case{66, false, false, false, false}, Case{5, true, false, false, true}}) {
        showForm(c.form);
        EXPECT_EQ(w("Panel_HallMenu")->isVisible(), c.hallMenu) << c.form;
        // The back and hall buttons count as shown only while their panel is visible too, so a
        // flag left set under a hidden panel does not fail a case.
        const bool gameMenu = w("Panel_GameMenu")->isVisible();
        EXPECT_EQ(gameMenu && w("Btn_Back")->isVisible(), c.back) << c.form;
        EXPECT_EQ(gameMenu && w("Btn_Hall")->isVisible(), c.hall) << c.form;
        EXPECT_EQ(w("Img_Coin_Bg")->isVisible(), c.coins) << c.form;
        EXPECT_FALSE(w("Btn_Next")->isVisible()) << c.form;
    }
}

}  // namespace
