// The navigation bar on its own: the level rule, the coin count, the modes,
// the fold-out hall menu, the coin and star flights, the mini-game panel and
// the video hook. The step chain and the back rule, which need the day
// scene, are in test_navmenu_day.cpp.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>

#include "Data/SaveManage.h"
#include "Entity/Level.h"
#include "Entity/MedalCard.h"
#include "Hall/NavMenuForm.h"
#include "MiniGame/MiniGTools.h"
#include "Sound/SoundManage.h"
#include "Utils/MavUtils.h"
#include "Utils/Notifications.h"
#include "stage/anim/SkeletonAnimation.h"
#include "stage/scene/ProgressTimer.h"
#include "stage/scene/Sprite.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/Text.h"
#include "test_navmenu_support.h"
#include "test_shot_windows.h"

using namespace stage;
using navbar_test::NavbarTest;

namespace {

// Compares each axis on its own, so the tolerance is a square around the point and its edge still
// counts as near.
bool near(const Vec2& a, const Vec2& b, float tolerance) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

// Saves 120 coins, then creates the bar and puts it in the scene, so a test starts with a coin
// label of 120. The helpers look widgets up by name at the moment of the call.
class BarTest : public NavbarTest {
protected:
    void SetUp() override {
        NavbarTest::SetUp();
        // The coins are saved before the bar exists. The label does not follow later saves by
        // itself, only when something makes the bar refresh it.
        save()->setIntSave(SAVE_ID_INT_COIN, 120);
        bar = NavMenuForm::create();
        ASSERT_NE(bar, nullptr);
        scene->addChild(bar, 3);
        frames(1);
    }
    static SaveManage* save() { return SaveManage::getInstance(); }
    ui::Widget* w(const std::string& name) { return widget(bar, name); }
    // A missing widget, or one that is not a Text, gives a marker string with its name, so the
    // comparison fails readably instead of dereferencing null.
    std::string textOf(const std::string& name) {
        auto* t = dynamic_cast<ui::Text*>(w(name));
        return t ? t->getString() : "<no text " + name + ">";
    }
    // Stars needed to reach `level` from level 1 with the real table.
    static int starsToReach(int level) {
        int total = 0;
        // Sums the rows below the wanted level: level 1 needs 0, level 3 needs rows 1 and 2. Rows
        // stop at 22, so level 24 would add row 22 twice.
        for (int l = 1; l < level; ++l) total += ItemList::getInstance()->getLevelByID(std::min(l, 22))->LvUpExp;
        return total;
    }
    // Counts direct Sprite children of the bar, coins and stars alike. The flight tests rely on
    // the bar having no other direct Sprite children, so 0 means that nothing is in flight.
    int flyingSprites() const {
        int n = 0;
        for (Node* child : bar->getChildren())
            if (dynamic_cast<Sprite*>(child)) ++n;
        return n;
    }

    // Stays null in fixtures that skip BarTest::SetUp, such as BadLevelsTest, so tests there may
    // use only the static parts of NavMenuForm.
    NavMenuForm* bar = nullptr;
};

// ---------------------------------------------------------------- level rule

TEST_F(BarTest, LevelRuleFollowsTheLevelTable) {
    // The needs are read from the loaded table, so the expected values below move with it when the
    // level data changes.
    const int l1 = ItemList::getInstance()->getLevelByID(1)->LvUpExp;
    const int l2 = ItemList::getInstance()->getLevelByID(2)->LvUpExp;
    const int l22 = ItemList::getInstance()->getLevelByID(22)->LvUpExp;
    struct Case {
        int stars, level, left;
    };
    // Each row is total stars, expected level and stars left within that level. If rows 1 and 2
    // needed 10 and 20, the fifth case would be 20 stars: 10 pay for level 1, leaving level 2 with
    // 10. In the last case three more full rows of 22 give 22 + 3 = 25, with 1 star over.
    const Case cases[] = {
        {0, 1, 0},
        {-7, 1, 0},  // a negative total counts as none
        {l1 - 1, 1, l1 - 1},
        {l1, 2, 0},
        {l1 + l2 / 2, 2, l2 / 2},
        {starsToReach(22), 22, 0},                // exactly level 22: nothing left
        {starsToReach(22) + l22 * 3 + 1, 25, 1},  // row 22 repeats above it
    };
    for (const Case& c : cases) {
        const NavMenuForm::LevelProgress p = NavMenuForm::computeLevel(c.stars);
        EXPECT_EQ(p.level, c.level) << c.stars << " stars";
        EXPECT_EQ(p.starsLeft, c.left) << c.stars << " stars";
        // The percentage is measured against the need of the level reached, with levels above 22
        // using row 22. The cast below comes before the division, which would otherwise drop the
        // fraction.
        const int need = ItemList::getInstance()->getLevelByID(std::min(c.level, 22))->LvUpExp;
        EXPECT_FLOAT_EQ(p.percent, static_cast<float>(c.left) / need * 100.0f) << c.stars << " stars";
    }
}

TEST_F(BarTest, AHugeStarTotalEndsAtOnce) {
    const NavMenuForm::LevelProgress p = NavMenuForm::computeLevel(INT_MAX);
    const int l22 = ItemList::getInstance()->getLevelByID(22)->LvUpExp;
    // Past level 22 every level costs the same, so the expected level is a division and the stars
    // left its remainder. With 2500 stars beyond level 22 and a need of 1000, that would be level
    // 24 with 500 left. The sum up to level 22 must itself fit in an int.
    EXPECT_EQ(p.level, 22 + (INT_MAX - starsToReach(22)) / l22);
    EXPECT_EQ(p.starsLeft, (INT_MAX - starsToReach(22)) % l22);
}

TEST_F(BarTest, EnteringComputesTheLevelAndMarksTheFirstLevelUp) {
    // Entering with 0 stars: level 1, ring empty, and a level-up against the
    // saved level 0 of a fresh game.
    EXPECT_EQ(save()->getIntSave(SAVE_ID_INT_ROLE_LEVEL, 0), 1);
    // The flag describes the latest computation only. It is set when the computed level is above
    // the saved one, and the new level is then saved, so the next notice at the same total clears
    // it.
    EXPECT_TRUE(Player::getInstance()->isLevelUp());
    EXPECT_EQ(textOf("Txt_Level"), "1");
    ASSERT_NE(bar->getProgressRing(), nullptr);
    EXPECT_FLOAT_EQ(bar->getProgressRing()->getPercentage(), 0.0f);

    // Stars that stay within level 1: no level-up.
    const int l1 = ItemList::getInstance()->getLevelByID(1)->LvUpExp;
    // Integer division rounds down: a need of 15 gives 7 stars, and the expected percentage
    // repeats the same rounded half. The total is below the need, so the level stays 1.
    save()->setIntSave(SAVE_ID_INT_STAR_TOTAL, l1 / 2);
    NotificationCenter::getInstance()->postNotification("ENotify_RoleInfos");
    EXPECT_FALSE(Player::getInstance()->isLevelUp());
    EXPECT_FLOAT_EQ(Player::getInstance()->levelPercent(), static_cast<float>(l1 / 2) / l1 * 100.0f);
    EXPECT_FLOAT_EQ(bar->getProgressRing()->getPercentage(), Player::getInstance()->levelPercent());

    // Crossing into level 2.
    save()->setIntSave(SAVE_ID_INT_STAR_TOTAL, l1);
    NotificationCenter::getInstance()->postNotification("ENotify_RoleInfos");
    EXPECT_TRUE(Player::getInstance()->isLevelUp());
    EXPECT_EQ(save()->getIntSave(SAVE_ID_INT_ROLE_LEVEL, 0), 2);
    EXPECT_EQ(textOf("Txt_Level"), "2");

    // Again at the same total: written again, no level-up.
    NotificationCenter::getInstance()->postNotification("ENotify_RoleInfos");
    // The notice before this one saved level 2, so the same total no longer counts as a rise.
    EXPECT_FALSE(Player::getInstance()->isLevelUp());
}

TEST_F(BarTest, BadgeShowsTheSavedMedalCardOrCardOne) {
    auto* badge = dynamic_cast<ui::ImageView*>(w("Img_Info_Part3"));
    ASSERT_NE(badge, nullptr);
    const std::string card1 = ItemList::getInstance()->getMedalCardById(1)->Icon;
    const std::string card5 = ItemList::getInstance()->getMedalCardById(5)->Icon;
    struct Case {
        int saved;
        std::string icon;
    };
    // 0, a negative number and an ID beyond the table all fall back to card 1; only an ID with a
    // record selects its own icon.
    for (const Case& c : {Case{0, card1}, Case{5, card5}, Case{-3, card1}, Case{999, card1}}) {
        save()->setIntSave(SAVE_ID_INT_ROLE_ICON_ID, c.saved);
        bar->refreshRoleInfos(nullptr);
        EXPECT_EQ(badge->getRenderFile(), c.icon) << "saved badge " << c.saved;
    }
}

// A level table with a row that needs no stars and a missing row: the
// climb stops there instead of looping or reading a missing record.
class BadLevelsTest : public BarTest {
protected:
    // Calls NavbarTest::SetUp and leaves out BarTest's, so no bar is created on the broken table.
    void SetUp() override {
        config.write("config/Level.json", R"([
            {"ID": 1, "Note": "one", "LvUpExp": 10},
            {"ID": 2, "Note": "two", "LvUpExp": 0},
            {"ID": 4, "Note": "four", "LvUpExp": 10}
        ])");
        NavbarTest::SetUp();
        // The temporary folder comes first, so its Level.json is found before the real one, while
        // other files still come from the resource folder. The game state is renewed afterwards so
        // that the level table is read through these paths.
        FileUtils::getInstance()->setSearchPaths({config.str(), std::string(PIZZERIA_SOURCE_DIR) + "/res"});
        freshGameState();
    }
    // A member rather than a local of SetUp, because the test body rewrites the level file in the
    // same folder.
    services_test::TempDir config;
};

TEST_F(BadLevelsTest, ARowWithoutStarsOrAMissingRowStopsTheClimb) {
    // Level 1 takes 10 of the 500 stars, leaving 490 at level 2. That row needs 0 stars, so the
    // climb ends there, and the percentage is 0 instead of a division by zero.
    NavMenuForm::LevelProgress p = NavMenuForm::computeLevel(500);
    EXPECT_EQ(p.level, 2);
    EXPECT_EQ(p.starsLeft, 490);
    EXPECT_FLOAT_EQ(p.percent, 0.0f);

    config.write("config/Level.json", R"([{"ID": 1, "Note": "one", "LvUpExp": 10}, {"ID": 2, "LvUpExp": 10}])");
    // Rewriting the file is not enough: the state has to be renewed before the next computation
    // sees the new rows. Then 25 - 10 - 10 leaves 5 stars at level 3, which has no row and
    // therefore also shows 0 percent.
    freshGameState();
    p = NavMenuForm::computeLevel(25);  // row 3 is missing
    EXPECT_EQ(p.level, 3);
    EXPECT_EQ(p.starsLeft, 5);
    EXPECT_FLOAT_EQ(p.percent, 0.0f);
}

// ---------------------------------------------------------------- coins and modes

TEST_F(BarTest, CoinLabelFollowsTheSavedCoins) {
    EXPECT_EQ(textOf("Label_Coin"), "120");
    save()->setIntSave(SAVE_ID_INT_COIN, 345);
    // Saving alone leaves the label as it was; the refresh notice posted next makes the bar read
    // the saved count again.
    EXPECT_EQ(textOf("Label_Coin"), "120");
    NotificationCenter::getInstance()->postNotification("ENotify_RefreshCoin");
    EXPECT_EQ(textOf("Label_Coin"), "345");
}

TEST_F(BarTest, TheMiniGameButtonOpensTheModuleAndAWinPaysAndRestoresTheSteps) {
    // The tools object is shared by all tests in the process, so hooks set by an earlier one are
    // dropped before the button sets its own.
    MiniGTools::getInstance()->clearHooks();
    int restores = 0;
    // The lambda captures the local counter by reference, so this observer must not outlive the
    // test body.
    NotificationCenter::getInstance()->addObserver(
        this, [&](Ref*) { ++restores; }, notify::kRestoreAfterMiniGame);
    bar->showHallMenu();
    ui::Widget* button = w("Img_MiniGame");
    ASSERT_TRUE(button);
    tap(button);
    advance(0.3);
    // Two scenes on the stack mean that the module was pushed over the main scene, which waits
    // below it.
    ASSERT_EQ(director->getSceneStackSize(), 2u);
    MiniGTools::getInstance()->returnGameMainScene(MINI_GAME_RESULT_WIN);
    // 120 saved coins plus the reward of 50. This is read before another frame runs, so the
    // payment does not wait for the scene change.
    EXPECT_EQ(save()->getIntSave(SAVE_ID_INT_COIN, 0), 170);
    advance(0.2);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_EQ(restores, 1);
    NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(BarTest, ModesShowTheirMenus) {
    bar->showHallMenu();
    EXPECT_TRUE(w("Panel_HallMenu")->isVisible());
    EXPECT_FALSE(w("Panel_GameMenu")->isVisible());
    EXPECT_TRUE(w("Img_Coin_Bg")->isVisible());
    EXPECT_TRUE(w("Btn_Open")->isVisible());
    EXPECT_TRUE(w("Btn_Decorate")->isVisible());
    EXPECT_FALSE(w("Btn_Home")->isVisible());

    // Shows the panel first, so that the check for a hidden Panel_AdLayout proves that
    // showNoneMenu closes it.
    bar->showAdPanelWith(0);
    bar->showNoneMenu();
    EXPECT_FALSE(w("Panel_HallMenu")->isVisible());
    EXPECT_TRUE(w("Panel_GameMenu")->isVisible());
    EXPECT_FALSE(w("Btn_Back")->isVisible());
    EXPECT_FALSE(w("Btn_Hall")->isVisible());
    EXPECT_FALSE(w("Panel_AdLayout")->isVisible());
    EXPECT_FALSE(w("Img_Coin_Bg")->isVisible());

    // The empty mode has just hidden the coin board; this call brings it back without changing the
    // mode.
    bar->showCoinBoard();
    EXPECT_TRUE(w("Img_Coin_Bg")->isVisible());
    bar->hideInfos();
    EXPECT_FALSE(w("Img_Info")->isVisible());
    bar->showInfos();
    EXPECT_TRUE(w("Img_Info")->isVisible());
    EXPECT_FALSE(w("Img_VideoAd")->isVisible());
    EXPECT_FALSE(w("Img_VideoReward")->isVisible());
}

TEST_F(BarTest, ShowNextOffersTheButtonWithSound56) {
    EXPECT_FALSE(w("Btn_Next")->isVisible());
    // A null callback is allowed: the button is still shown and its sound still played.
    bar->showNext(nullptr);
    EXPECT_TRUE(w("Btn_Next")->isVisible());
    EXPECT_EQ(effectCount(56), 1);
    bar->hideNext();
    EXPECT_FALSE(w("Btn_Next")->isVisible());
}

// ---------------------------------------------------------------- hall menu

TEST_F(BarTest, TheHallMenuUnfoldsAndFoldsWithAOneSecondLock) {
    bar->showHallMenu();
    advance(0.3);
    ui::Widget* open = w("Btn_Open");
    ui::Widget* close = w("Btn_Close");
    // Taken before the tap, as the origin of the unfolded layout: Btn_Home lands 110 to the right,
    // the others 110, 220 and 330 below.
    const Vec2 o = open->getPosition();

    tap(open);
    // The open state and the swap of the two buttons take effect with the tap itself, while the
    // moving flag stays set for the one-second lock.
    EXPECT_TRUE(bar->isMenuOpen());
    EXPECT_TRUE(bar->isMenuMoving());
    EXPECT_FALSE(open->isVisible());
    EXPECT_TRUE(close->isVisible());
    // By 0.6 s the buttons have reached their places, but the lock still holds, which is what the
    // early tap on the close button needs.
    advance(0.6);
    EXPECT_TRUE(near(w("Btn_Home")->getPosition(), o + Vec2(110, 0), 0.5f));
    EXPECT_TRUE(w("Btn_SoundOn")->isVisible());  // sound is on
    EXPECT_EQ(w("Btn_SoundOn")->getOpacity(), 255);
    EXPECT_TRUE(near(w("Btn_SoundOn")->getPosition(), o + Vec2(0, -110), 0.5f));
    EXPECT_TRUE(near(w("Btn_Capture")->getPosition(), o + Vec2(0, -220), 0.5f));
    EXPECT_TRUE(near(w("Btn_Decorate")->getPosition(), o + Vec2(0, -330), 0.5f));

    // Still within the second after the unfold began: the close button does nothing.
    tap(close);
    EXPECT_TRUE(bar->isMenuOpen());

    // Brings the time since the unfold to about 1.1 s, just past the lock, so the same tap now
    // folds the menu.
    advance(0.5);
    EXPECT_FALSE(bar->isMenuMoving());
    tap(close);
    EXPECT_FALSE(bar->isMenuOpen());
    advance(0.6);
    EXPECT_FALSE(w("Btn_Home")->isVisible());
    EXPECT_FALSE(w("Btn_Capture")->isVisible());
    EXPECT_TRUE(w("Btn_Decorate")->isVisible());
    // Btn_Decorate stays visible when folded, and its resting place is the point written in its
    // user string.
    EXPECT_TRUE(
        near(w("Btn_Decorate")->getPosition(), mav::MavUtils::toPoint(w("Btn_Decorate")->getUserString()), 0.5f));
}

TEST_F(BarTest, ATouchElsewhereFoldsTheOpenMenu) {
    bar->showHallMenu();
    advance(0.3);
    tap(w("Btn_Open"));
    // Waits out the one-second lock, so the touch meets a menu that is open and at rest.
    advance(1.2);
    ASSERT_TRUE(bar->isMenuOpen());
    tapAt(Vec2(480, 300));  // nothing of the bar there
    EXPECT_FALSE(bar->isMenuOpen());
    EXPECT_TRUE(w("Btn_Open")->isVisible());
}

TEST_F(BarTest, SoundButtonsSwitchTheSoundHalfASecondLater) {
    bar->showHallMenu();
    advance(0.3);
    tap(w("Btn_Open"));
    advance(1.2);
    tap(w("Btn_SoundOn"));
    // The button shown names the current state, so tapping Btn_SoundOn turns the sound off. Right
    // after the tap nothing has changed yet; the setting and the two buttons switch within the
    // next 0.5 s.
    EXPECT_TRUE(SoundManage::getInstance()->isSoundOn());
    advance(0.5);
    EXPECT_FALSE(SoundManage::getInstance()->isSoundOn());
    EXPECT_FALSE(w("Btn_SoundOn")->isVisible());
    EXPECT_TRUE(w("Btn_SoundOff")->isVisible());
    EXPECT_EQ(w("Btn_SoundOff")->getOpacity(), 255);

    tap(w("Btn_SoundOff"));
    advance(0.5);
    EXPECT_TRUE(SoundManage::getInstance()->isSoundOn());
    EXPECT_TRUE(w("Btn_SoundOn")->isVisible());
    EXPECT_FALSE(w("Btn_SoundOff")->isVisible());
}

// ---------------------------------------------------------------- flights

TEST_F(BarTest, OneCoinJumpsStraightDownAndArrivesAtTheCoinLabel) {
    const Vec2 from(480, 320);
    std::srand(7);
    bar->playAddCoinAnimation(from, 1);
    ASSERT_EQ(flyingSprites(), 1);
    Sprite* coin = nullptr;
    // The loop keeps the last Sprite it finds, which is the coin, because the count above is
    // exactly one.
    for (Node* child : bar->getChildren())
        if (auto* s = dynamic_cast<Sprite*>(child)) coin = s;
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(coin->isVisible());
    // 0.9 s into a flight of 1.6 s: the coin has become visible and has dropped more than 70 below
    // its start, y growing upwards.
    advance(0.5 + 0.3 + 0.1);
    EXPECT_TRUE(coin->isVisible());
    EXPECT_FLOAT_EQ(coin->getPositionX(), from.x);  // dx is 0 for a single coin
    EXPECT_LT(coin->getPositionY(), from.y - 70);

    // Changed in mid-flight and without a refresh notice, so the label can show 121 only if the
    // coin's arrival refreshes it.
    save()->setIntSave(SAVE_ID_INT_COIN, 121);
    // Completes the 1.6 s. The sprite has then been removed, so the coin pointer must not be used
    // after this line.
    advance(0.2 + 0.5);
    EXPECT_EQ(flyingSprites(), 0);
    EXPECT_EQ(effectCount(503), 1);
    EXPECT_EQ(textOf("Label_Coin"), "121");
}

TEST_F(BarTest, EveryCoinArrivesOnItsOwnAndNoneForACountBelowOne) {
    // Zero and negative counts add no sprites at all, and so no arrival sounds later.
    bar->playAddCoinAnimation(Vec2(100, 100), 0);
    bar->playAddCoinAnimation(Vec2(100, 100), -2);
    EXPECT_EQ(flyingSprites(), 0);

    bar->playAddCoinAnimation(Vec2(100, 100), 3);
    bar->playAddStarAnimation(Vec2(100, 100), 2);
    EXPECT_EQ(flyingSprites(), 5);
    // Just over the 1.6 s of a single flight, so several sprites may start at most slightly apart.
    // Each one plays effect 503 on arrival, stars included: 3 + 2 = 5.
    advance(1.7);
    EXPECT_EQ(flyingSprites(), 0);
    EXPECT_EQ(effectCount(503), 5);
}

TEST_F(BarTest, StarsFlyToTheBadge) {
    const Vec2 badge = GTools::getInstance()->toWorldPoint(w("Img_Info_Part3"));
    bar->playAddStarAnimation(Vec2(480, 320), 1);
    Sprite* star = nullptr;
    for (Node* child : bar->getChildren())
        if (auto* s = dynamic_cast<Sprite*>(child)) star = s;
    ASSERT_NE(star, nullptr);
    // Stops one frame before the end at 1.6 s, because the star is removed on arrival and the
    // pointer would dangle. The tolerances on place and scale allow for that last frame.
    advance(0.5 + 0.3 + 0.3 + 0.5 - 1.0 / 60);
    EXPECT_TRUE(near(star->getPosition(), badge, 12.0f));
    EXPECT_NEAR(star->getScale(), 0.2f, 0.05f);
}

// ---------------------------------------------------------------- mini-game panel

class InviteTest : public BarTest {
protected:
    ui::Widget* invitation() { return w("Panel_AdBlock"); }
    // Looks the skeleton up by tag on each call and gives null when no invitation is up. Fetch it
    // again after time has passed rather than keeping the pointer.
    SkeletonAnimation* skeleton() {
        return dynamic_cast<SkeletonAnimation*>(invitation()->getChildByTag(NavMenuForm::kInviteSkeletonTag));
    }
};

TEST_F(InviteTest, TheFirstInvitationComesTwoSecondsAfterThePanelIsShown) {
    bar->showAdPanelWith(0);
    // 1.9 s and then 2.1 s in total bracket the two-second delay from both sides.
    advance(1.9);
    EXPECT_FALSE(invitation()->isVisible());
    advance(0.2);
    EXPECT_TRUE(invitation()->isVisible());
    ASSERT_NE(skeleton(), nullptr);
    EXPECT_TRUE(skeleton()->hasAnimation(NavMenuForm::kInviteAppear));
    EXPECT_TRUE(skeleton()->hasAnimation(NavMenuForm::kInviteStand));
    // Not touchable until the appearing animation fires its event.
    EXPECT_FALSE(invitation()->isTouchEnabled());
    // The length comes from the animation data, so the wait stays long enough if the animation is
    // changed. After its event the standing animation runs on track 0.
    advance(skeleton()->getAnimationDuration(NavMenuForm::kInviteAppear) + 0.1);
    EXPECT_TRUE(invitation()->isTouchEnabled());
    ASSERT_NE(skeleton()->getCurrent(0), nullptr);
    EXPECT_EQ(skeleton()->getCurrent(0)->getAnimationName(), NavMenuForm::kInviteStand);
}

TEST_F(InviteTest, InvitationsComeAtMostEveryFortySeconds) {
    bar->showAdPanelWith(0);
    advance(2.1);
    ASSERT_TRUE(invitation()->isVisible());
    const int64_t first = bar->getAdLastShown();

    advance(8);
    bar->showAdPanelWith(1);  // hides it and restarts the 2 s grid
    EXPECT_FALSE(invitation()->isVisible());
    EXPECT_TRUE(near(w("Panel_AdLayout")->getPosition(), w("Img_AdPos2")->getPosition(), 0.01f));
    // Measured from the start this reaches 2.1 + 8 + 28 = 38.1 s, and the next step 42.2 s. The
    // first invitation came at about 2 s and the checks restarted at 10.1 s, so they fall at 12.1,
    // 14.1 and so on. The one at 42.1 s is the first that lies 40 s after that invitation.
    advance(28);
    EXPECT_FALSE(invitation()->isVisible());  // 38 s after the first
    advance(4.1);
    EXPECT_TRUE(invitation()->isVisible());
    EXPECT_GE(bar->getAdLastShown() - first, NavMenuForm::kInviteInterval);

    bar->showAdPanelWith(0);
    // Mode 1 moved the panel to the Img_AdPos2 marker; mode 0 puts it back at the point in its own
    // user string.
    EXPECT_TRUE(
        near(w("Panel_AdLayout")->getPosition(), mav::MavUtils::toPoint(w("Panel_AdLayout")->getUserString()), 0.01f));
}

TEST_F(InviteTest, AnInvitationWhileThePanelIsHiddenCountsAsShown) {
    bar->showAdPanelWith(0);
    // Hiding the panel does not stop the check: it still fires at 2 s and records the time.
    // Showing the panel again therefore brings nothing for 10 s, as the 40 s interval is already
    // running.
    bar->hideAdPanel();
    advance(2.1);
    const int64_t shown = bar->getAdLastShown();
    EXPECT_EQ(shown, GTools::getInstance()->currentMachineTime());
    bar->showAdPanelWith(0);
    advance(10);
    EXPECT_FALSE(invitation()->isVisible());
    EXPECT_EQ(bar->getAdLastShown(), shown);
}

TEST_F(InviteTest, InvitationsKeepComingAfter2038) {
    // Pins the clock 100 s past the largest signed 32-bit value. A time cut to 32 bits would turn
    // negative and upset the interval, so it is kept and compared as 64 bits.
    Clock::pinEpoch(2147483647.0 + 100.0);
    bar->showAdPanelWith(0);
    advance(2.1);
    EXPECT_TRUE(invitation()->isVisible());
    EXPECT_GT(bar->getAdLastShown(), 2147483647LL);
}

TEST_F(InviteTest, ATapBeforeTheEventDoesNothing) {
    bar->showAdPanelWith(0);
    // Just past the 2 s mark: the invitation is up but still appearing, so its event has not yet
    // enabled touches.
    advance(2.05);
    ASSERT_TRUE(invitation()->isVisible());
    ASSERT_FALSE(invitation()->isTouchEnabled());
    tap(invitation());
    advance(0.3);
    EXPECT_TRUE(invitation()->isVisible());  // not taken: still up
    EXPECT_NE(skeleton(), nullptr);
}

TEST_F(InviteTest, ATapOnTheReadyInvitationStartsTheMiniGameAndRestartsTheCheck) {
    bar->showAdPanelWith(0);
    advance(3);
    ASSERT_TRUE(invitation()->isTouchEnabled());
    tap(invitation());
    // Touches are switched off by the tap itself, so a second tap cannot start the game again.
    EXPECT_FALSE(invitation()->isTouchEnabled());
    advance(0.25);
    // The module is not in the game yet: the invitation is withdrawn and the check runs again.
    EXPECT_FALSE(invitation()->isVisible());
    EXPECT_EQ(skeleton(), nullptr);
    // Exactly one action means that the repeating check was restarted in place of the old one, not
    // added to it.
    EXPECT_EQ(invitation()->getNumberOfRunningActions(), 1u);
}

// The music depends only on the form number passed in, so this test needs neither a bar nor a
// scene.
TEST(NavMenuMusic, AfterAMiniGameTheMusicSuitsTheMainForm) {
    struct Case {
        int form, music;
    };
    for (const Case& c :
         {Case{5, 2}, Case{40, 2}, Case{41, 2}, Case{43, 2}, Case{46, 3}, Case{47, 3}, Case{61, 3}, Case{63, 3}})
        EXPECT_EQ(NavMenuForm::musicAfterMiniGame(c.form), c.music) << "form " << c.form;
}

// ---------------------------------------------------------------- video hook and tips

TEST_F(BarTest, OnlyTheGiftVideoKeyOpensTheGift) {
    // Searches for the window anew on each call, since it opens some time after the hook is
    // called.
    auto gift = [] { return UIManager::getInstance()->findForm(WINDOW_ID_VIDEO_GIFT); };
    bar->finishVideoWatch("Video_Reward1");
    advance(0.2);
    EXPECT_EQ(gift(), nullptr);
    bar->finishVideoWatch("Video_Reward2");
    EXPECT_EQ(gift(), nullptr);  // 0.1 s later
    advance(0.2);
    ASSERT_NE(gift(), nullptr);
    EXPECT_NE(gift()->getSubWindowCallback(), nullptr);
}

TEST_F(BarTest, TipNoticeOpensAnOkBoxForItsMessage) {
    // A notice without an object carries no message ID and opens nothing; with an Integer, its
    // value becomes the ID of the message.
    NotificationCenter::getInstance()->postNotification("ENotify_Dialog_Tip");
    EXPECT_EQ(openDialog(), nullptr);
    NotificationCenter::getInstance()->postNotification("ENotify_Dialog_Tip", Integer::create(3));
    AlertDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getMsgID(), 3);
    EXPECT_FALSE(dialog->getIsConfirmButton());
    EXPECT_TRUE(dialog->getIsAutoHideBanner());
}

// ---------------------------------------------------------------- bad layout

TEST_F(NavbarTest, ABarWithoutItsLayoutStillTakesEveryCall) {
    services_test::TempDir empty;
    // An empty folder as the only search path guarantees that the layout cannot be found. The test
    // uses NavbarTest because the bar must be created after this change.
    FileUtils::getInstance()->setSearchPaths({empty.str()});
    // Starts before the bar is created, so that the one error naming the missing layout is caught.
    services_test::LogCapture log;
    NavMenuForm* bar = NavMenuForm::create();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(log.count(LogLevel::Error, "UI_NavMenu"), 1u);
    scene->addChild(bar, 3);
    bar->showHallMenu();
    bar->showGameMenu();
    bar->showNoneMenu();
    bar->showNext([] {});
    bar->onClickNext(nullptr);
    bar->showMenu();
    bar->hideMenu();
    bar->playAddCoinAnimation(Vec2(10, 10), 2);
    bar->playAddStarAnimation(Vec2(10, 10), 2);
    bar->showAdPanelWith(1);
    bar->refreshRoleInfos(nullptr);
    // Long enough for a 1.6 s flight to end and for the 2 s invitation check to run, so the
    // delayed steps also have to cope without widgets.
    advance(3);
    EXPECT_EQ(bar->getRoot(), nullptr);
}

}  // namespace

// The level panel and the coin board share the top row at every window
// shape: both keep their distance from the top and the right edges.
TEST_F(NavbarTest, TheLevelPanelStaysInTheTopRowBesideTheCoinBoard) {
    for (const shots_test::Window& shape : shots_test::kWindows) {
        SCOPED_TRACE(shape.name);
        // The window shape is set before the bar is created, so the bar is laid out for that
        // shape.
        shots_test::useWindow(stage::Director::getInstance(), shape);
        NavMenuForm* bar = NavMenuForm::create();
        ASSERT_NE(bar, nullptr);
        scene->addChild(bar, 3);
        frames(1);
        const Rect info = widget(bar, "Img_Info")->getWorldBoundingBox();
        const Rect coin = widget(bar, "Img_Coin_Bg")->getWorldBoundingBox();
        // Design distances from the top: 640 - 575 and 640 - 590, to the anchors.
        EXPECT_NEAR(shape.dh - widget(bar, "Img_Info")->getPosition().y, 65.0f, 0.5f);
        EXPECT_NEAR(shape.dh - widget(bar, "Img_Coin_Bg")->getPosition().y, 50.0f, 0.5f);
        // The panel must end where the coin board begins, with one unit allowed for rounding, and
        // the two centres may differ by less than 20 in height.
        EXPECT_LE(info.getMaxX(), coin.getMinX() + 1.0f);
        EXPECT_LT(std::abs(info.getMidY() - coin.getMidY()), 20.0f);
        // Removed before the next shape, so that only one bar is in the scene at a time.
        bar->removeFromParent();
    }
    // The director is shared between tests, so the first window shape is put back for those that
    // follow.
    shots_test::useWindow(stage::Director::getInstance(), shots_test::kWindows[0]);
}
