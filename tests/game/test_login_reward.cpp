// The daily login reward: which days are ticked and which one glows, the
// claim of each bonus type with its popup and notices, the one-day wait and
// the seven-day end, and that no day is ever granted twice (two popups, a
// second tap, a clock set back). Bad rows grant nothing and cost nothing.
#include <gtest/gtest.h>

#include "GUI/BuySuccessForm.h"
#include "Progress/LoginRewardForm.h"
#include "stage/base/Clock.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/Layout.h"
#include "stage/ui/Widget.h"
#include "test_progress_support.h"

using namespace stage;

namespace {

class LoginPopupTest : public progress_test::ProgressTest {
protected:
    void TearDown() override {
        kept.clear();
        ProgressTest::TearDown();
    }
    LoginRewardForm* open() {
        LoginRewardForm* form = LoginRewardForm::create();
        EXPECT_NE(form, nullptr);
        if (!form) return nullptr;
        form->setSubWindowCallback([this](bool taken) { callbacks.push_back(taken); });
        kept.emplace_back(form);  // so a test may look at it after it has left
        scene->addChild(form, 10);
        advance(1.2);  // the box has opened and the button breathes at full size
        return form;
    }
    static ui::Widget* day(LoginRewardForm* form, int d) {
        return widget(form->getRoot(), "Btn_Day" + std::to_string(d));
    }
    static bool ticked(LoginRewardForm* form, int d) { return widget(day(form, d), "Img_Check")->isVisible(); }
    static bool glows(LoginRewardForm* form, int d) { return day(form, d)->getChildByTag(LoginRewardForm::kGlowTag); }
    void claim(LoginRewardForm* form) {
        tap(widget(form->getRoot(), "Btn_Get"));
        advance(0.25);
    }
    // The item-obtained popup on screen, closed by a tap.
    void closeObtained() {
        auto* got = live<BuySuccessForm>(WINDOW_ID_BUY_SUCCESS);
        ASSERT_NE(got, nullptr);
        tap(got->getPanel());
    }
    void passDays(double days) { stage::Clock::pinEpoch(kEpoch + days * 86400.0); }

    std::vector<bool> callbacks;
    std::vector<RefPtr<LoginRewardForm>> kept;
};

TEST_F(LoginPopupTest, AFreshGameClaimsDayOneOnce) {
    setCoins(10);
    LoginRewardForm* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getClaimDay(), 1);
    EXPECT_TRUE(glows(form, 1));
    EXPECT_FALSE(glows(form, 2));
    for (int d = 1; d <= 7; ++d) EXPECT_FALSE(ticked(form, d)) << d;
    EXPECT_TRUE(widget(form->getRoot(), "Btn_Get")->isEnabled());
    // Day 1 is 50 coins: its amount shows; day 2 (one hat) shows none.
    EXPECT_TRUE(widget(day(form, 1), "Txt_Bonus_Num")->isVisible());
    EXPECT_FALSE(widget(day(form, 2), "Txt_Bonus_Num")->isVisible());

    claim(form);
    EXPECT_EQ(coins(), 60);
    EXPECT_EQ(ItemList::getInstance()->getLoginDay(), 1);
    EXPECT_NEAR(ItemList::getInstance()->getLastLoginTime(), kEpoch, 3);  // the clock runs on with the frames
    EXPECT_EQ(callbacks, std::vector<bool>{true});
    // The coin board hears of it only when the obtained popup closes.
    EXPECT_EQ(posted["ENotify_RefreshCoin"], 0);
    advance(0.5);
    EXPECT_EQ(form->getParent(), nullptr);
    closeObtained();
    EXPECT_EQ(posted["ENotify_RefreshCoin"], 1);
    EXPECT_EQ(posted["ENotify_UnlockItem"], 1);

    // The same day: it opens again, day 1 ticked, nothing glows, Get disabled.
    LoginRewardForm* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getClaimDay(), 0);
    EXPECT_TRUE(ticked(again, 1));
    EXPECT_FALSE(glows(again, 2));
    EXPECT_FALSE(widget(again->getRoot(), "Btn_Get")->isEnabled());
    claim(again);
    EXPECT_EQ(coins(), 60);
    EXPECT_EQ(ItemList::getInstance()->getLoginDay(), 1);
}

TEST_F(LoginPopupTest, EachBonusTypeGrantsItsThing) {
    // Day 2 is the party hat (avatar item 33), day 4 the dotted wallpaper (102).
    ItemList::getInstance()->saveLastLoginTime(1, static_cast<int>(kEpoch));
    passDays(1);
    LoginRewardForm* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getClaimDay(), 2);
    EXPECT_TRUE(glows(form, 2));
    EXPECT_EQ(dynamic_cast<ui::ImageView*>(widget(day(form, 2), "Img_Icon"))->getRenderFile(),
              ItemList::getInstance()->getAvatarByID(33)->UIIcon);
    claim(form);
    EXPECT_TRUE(owned("Avatar_hat_3"));
    auto* got = live<BuySuccessForm>(WINDOW_ID_BUY_SUCCESS);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->getPicture()->getRenderFile(), ItemList::getInstance()->getAvatarByID(33)->UIIcon);
    closeObtained();

    ItemList::getInstance()->saveLastLoginTime(3, static_cast<int>(kEpoch));
    passDays(2);
    form = open();
    ASSERT_NE(form, nullptr);
    claim(form);
    EXPECT_TRUE(owned("Deco_wall_dots"));
    closeObtained();
}

TEST_F(LoginPopupTest, TheWaitIsADayAndTheClockGoingBackWaitsLonger) {
    ItemList* items = ItemList::getInstance();
    items->saveLastLoginTime(2, static_cast<int>(kEpoch));
    struct Case {
        double days;
        bool due;
    } cases[] = {{0.5, false}, {86399.0 / 86400, false}, {1.0, true}, {9.0, true}, {-3.0, false}};
    for (const Case& c : cases) {
        passDays(c.days);
        EXPECT_EQ(items->isLoginRewardAvailable(), c.due) << c.days;
    }
    // Many days later the next day is due, never a skipped one.
    passDays(9);
    LoginRewardForm* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getClaimDay(), 3);
}

TEST_F(LoginPopupTest, AfterSevenDaysNothingIsEverDue) {
    ItemList::getInstance()->saveLastLoginTime(7, static_cast<int>(kEpoch));
    passDays(30);
    LoginRewardForm* form = open();
    ASSERT_NE(form, nullptr);
    for (int d = 1; d <= 7; ++d) {
        EXPECT_TRUE(ticked(form, d)) << d;
        EXPECT_FALSE(glows(form, d)) << d;
    }
    EXPECT_FALSE(widget(form->getRoot(), "Btn_Get")->isEnabled());
}

TEST_F(LoginPopupTest, TwoPopupsAndTwoTapsGrantTheDayOnce) {
    setCoins(0);
    LoginRewardForm* first = open();
    LoginRewardForm* second = open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both were built while day 1 was due.
    EXPECT_EQ(first->getClaimDay(), 1);
    EXPECT_EQ(second->getClaimDay(), 1);
    ui::Widget* get1 = widget(first->getRoot(), "Btn_Get");
    ui::Widget* get2 = widget(second->getRoot(), "Btn_Get");
    // Release both buttons in the same breath.
    get2->setTouchEnabled(false);
    tap(get1);
    get2->setTouchEnabled(true);
    get1->setTouchEnabled(false);
    tap(get2);
    advance(0.3);
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(ItemList::getInstance()->getLoginDay(), 1);
    EXPECT_EQ(callbacks, std::vector<bool>{true});
}

TEST_F(LoginPopupTest, CloseClaimsNothingAndTheBackKeyDoesNothing) {
    LoginRewardForm* form = open();
    ASSERT_NE(form, nullptr);
    back();
    EXPECT_EQ(form->getParent(), scene);
    tap(widget(form->getRoot(), "Btn_Close"));
    advance(0.6);
    EXPECT_EQ(form->getParent(), nullptr);
    EXPECT_TRUE(callbacks.empty());
    EXPECT_EQ(ItemList::getInstance()->getLoginDay(), 0);
    EXPECT_TRUE(ItemList::getInstance()->isLoginRewardAvailable());
}

TEST_F(LoginPopupTest, BadRowsGrantNothingAndNeverCrash) {
    writeConfig("LoginReward", R"([
      {"LoginRewardID": 1, "BonusType": 9, "BonusID": 0, "Number": 5},
      {"LoginRewardID": 2, "BonusType": 1, "BonusID": 999, "Number": 1},
      {"LoginRewardID": 3, "BonusType": 2, "BonusID": 998, "Number": 1}])");
    setCoins(7);
    LogCapture log;
    LoginRewardForm* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_GE(log.count(LogLevel::Warning, "unknown bonus type"), 1u);
    EXPECT_GE(log.count(LogLevel::Warning, "no login reward for day 4"), 1u);
    claim(form);
    EXPECT_EQ(coins(), 7);
    EXPECT_EQ(ItemList::getInstance()->getLoginDay(), 1);
    closeObtained();
    for (int d = 2; d <= 3; ++d) {
        ItemList::getInstance()->saveLastLoginTime(d - 1, static_cast<int>(kEpoch));
        passDays(d);
        form = open();
        ASSERT_NE(form, nullptr);
        claim(form);
        EXPECT_EQ(ItemList::getInstance()->getLoginDay(), d);
        closeObtained();
    }
    EXPECT_GE(log.count(LogLevel::Error, "has no record"), 2u);
    EXPECT_EQ(coins(), 7);
    // Day 4 has no row: the claim does nothing and the popup stays.
    ItemList::getInstance()->saveLastLoginTime(3, static_cast<int>(kEpoch));
    passDays(4);
    form = open();
    ASSERT_NE(form, nullptr);
    claim(form);
    EXPECT_EQ(ItemList::getInstance()->getLoginDay(), 3);
    EXPECT_EQ(form->getParent(), scene);
}

}  // namespace
