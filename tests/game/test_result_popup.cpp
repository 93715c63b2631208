// The result popup that closes an order: the customer's stars, the level
// recomputed before the close, the close callback once, through the level-up
// popup when the level rose.
#include "Entity/Player.h"
#include "Entity/RoleList.h"
#include "GUI/UIManager.h"
#include "Kitchen/CongratulationStarForm.h"
#include "Progress/LevelUpForm.h"
#include "Role/RoleArmature.h"
#include "Utils/Notifications.h"
#include "stage/input/NotificationCenter.h"
#include "stage/ui/Text.h"
#include "test_serving_support.h"

using namespace stage;

namespace {

class ResultPopupTest : public serving_test::CustomerTest {
protected:
    // The observer plays the part of the level calculation: when the popup posts kRoleInfos it
    // copies levelRises into the Player. A test must therefore set levelRises before it taps the
    // confirm button.
    void SetUp() override {
        CustomerTest::SetUp();
        NotificationCenter::getInstance()->addObserver(
            this,
            [this](Ref*) {
                ++roleInfos;
                Player::getInstance()->setLevelUp(levelRises);
            },
            notify::kRoleInfos);
    }
    void TearDown() override {
        // The observer captures this fixture, so it has to be unregistered before the fixture is
        // destroyed.
        NotificationCenter::getInstance()->removeAllObservers(this);
        CustomerTest::TearDown();
    }
    // Stars are set before the popup is created, since it takes its number from the customer. The
    // frame and the 0.3 s let the opening finish before a test taps.
    CongratulationStarForm* open(int stars) {
        customer->stars = stars;
        CongratulationStarForm* popup = CongratulationStarForm::create();
        popup->setCloseCallback([this] { ++closed; });
        popup->show();
        frames(1);
        advance(0.3);
        return popup;
    }
    bool levelRises = false;
    int roleInfos = 0, closed = 0;
};

TEST_F(ResultPopupTest, ShowsTheStarsAndClosesTheOrderOnceWhateverIsTappedTwice) {
    CongratulationStarForm* popup = open(7);
    auto* num = dynamic_cast<ui::Text*>(ui::Helper::seekWidgetByName(popup, "Txt_Num"));
    ASSERT_NE(num, nullptr);
    EXPECT_EQ(num->getString(), "x 7");
    tap(widget(popup, "Btn_Confirm"));
    EXPECT_EQ(roleInfos, 1) << "the level is recomputed before the close";
    EXPECT_EQ(closed, 0);
    // The second tap lands while the popup is still closing, and must neither post kRoleInfos
    // again nor add a second close callback.
    tap(widget(popup, "Btn_Confirm"));
    advance(0.4);
    EXPECT_EQ(roleInfos, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_RESULT), nullptr);
}

TEST_F(ResultPopupTest, ALevelUpComesBetweenTheResultAndTheCloseCallback) {
    levelRises = true;
    CongratulationStarForm* popup = open(10);
    tap(widget(popup, "Btn_Confirm"));
    advance(0.4);
    auto* up = dynamic_cast<LevelUpForm*>(UIManager::getInstance()->findForm(WINDOW_ID_LEVEL_UP));
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(closed, 0) << "the hall waits for the level-up popup";
    // The level-up popup gets its own opening time before it is tapped; its close then releases
    // the callback the result popup held back.
    advance(0.3);
    tap(widget(up, "Btn_Confirm"));
    advance(0.4);
    EXPECT_EQ(closed, 1);
}

TEST_F(ResultPopupTest, TheBackKeyLeavesItOpen) {
    CongratulationStarForm* popup = open(3);
    back();
    advance(0.4);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_RESULT), popup);
    EXPECT_EQ(closed, 0);
}

}  // namespace
