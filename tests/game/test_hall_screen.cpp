// The hall's screen: the layout and its drawing order, the waiter, the cat
// and the television, the tiled wall and floor, the door bell, the tap hint
// over a waiting customer, and every waiting spot reachable by a finger
// under the navigation bar.
#include <gtest/gtest.h>

#include "Data/SaveManage.h"
#include "GUI/UIGuideForm.h"
#include "GUI/UIManager.h"
#include "Hall/AvatarRender.h"
#include "Hall/MetrialListForm.h"
#include "Hall/RepeatSprite.h"
#include "Utils/Notifications.h"
#include "stage/render/Texture2D.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/LayoutReader.h"
#include "test_hall_support.h"

using namespace stage;
using stage::ui::Widget;

namespace {

// Tests here call startDay() first whenever they need the scene, because the `hall` and `day`
// pointers used by the helpers are null until then. What a test saves or writes to disk beforehand
// is what that day starts with.
class HallScreenTest : public hall_test::HallTestBase {
protected:
    void SetUp() override {
        HallTestBase::SetUp();
        // The material list and the chat dialog are not in this list; the tapping test looks both
        // up by id and removes them itself.
        standInFor({WINDOW_ID_AVATAR, WINDOW_ID_WASH_WINDOW, WINDOW_ID_CLEAN_UP_DESK, WINDOW_ID_CLEAN_WASH,
                    WINDOW_ID_STEP_FIRST});
    }
    // Searches the whole tree under the layout root and gives null for an unknown name, so callers
    // assert the node before using it where a miss is possible.
    Node* named(const std::string& name) { return ui::Helper::seekNodeByName(hall->getLayoutRoot(), name); }
    UIGuideForm* guide() { return day->getGuideForm(); }
    // A missing sprite or texture gives an empty path, so a later find() of a file name reports
    // npos and the expectation fails instead of dereferencing null.
    static std::string tileOf(RepeatSprite* sprite) {
        return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
    }
};

TEST_F(HallScreenTest, TheLayoutHoldsEveryWidgetTheHallLooksUp) {
    // The reset comes before startDay() because the lookups to be counted happen while the scene
    // is built; misses from earlier work must not be added in.
    ui::LayoutReader::resetMissedLookups();
    startDay();
    EXPECT_EQ(ui::LayoutReader::missedLookups(HallForm::kLayoutFile), 0);
    for (const char* name :
         {"Panel_Bar", "Panel_Waiter", "Panel_Tv", "Panel_Show", "Panel_Window", "Panel_Desk1", "Panel_Desk2"})
        EXPECT_TRUE(hall->getStation(name)) << name;
    EXPECT_TRUE(hall->getSweeping()->isSetUp());
    EXPECT_EQ(hall->getTipsPanel()->getLocalZOrder(), 17);
}

TEST_F(HallScreenTest, TheGamePanelDrawsInItsOrder) {
    startDay();
    const struct {
        const char* name;
        int z;
    } orders[] = {{"Panel_Floor", 0},       {"Panel_Wall", 1},         {"Img_Carpet", 1},
                  {"Img_Line", 2},          {"Img_Wall_Part3", 3},     {"Img_Bell", 3},
                  {"Img_Floor1_Part4", 3},  {"Img_Floor1_Part3", 4},   {"Img_Cat", 5},
                  {"Img_Floor3_Part1", 15}, {"Img_Wall_Part1_Sd", -1}, {"Img_Floor3_Part4_Sd2", -1}};
    for (const auto& o : orders) {
        Node* node = named(o.name);
        ASSERT_TRUE(node) << o.name;
        EXPECT_EQ(node->getLocalZOrder(), o.z) << o.name;
    }
    // The cat stands in for its placeholder, at the same place and depth.
    ASSERT_TRUE(hall->getCat());
    EXPECT_EQ(hall->getCat()->getPosition(), named("Img_Cat")->getPosition());
    EXPECT_EQ(hall->getCat()->getLocalZOrder(), 5);
    EXPECT_EQ(animationOf(hall->getCat()), HallForm::kCatAnimation);
    // The waiter: its holder's own picture is invisible, the avatar at scale 0.4 is not.
    Node* holder = named("Img_Floor1_Part4");
    EXPECT_EQ(holder->getOpacity(), 0);
    ASSERT_TRUE(hall->getWaiter());
    EXPECT_EQ(hall->getWaiter()->getParent(), holder);
    EXPECT_FLOAT_EQ(hall->getWaiter()->getScale(), 0.4f);
    // The displayed opacity is checked, not the waiter's own value: it would drop to 0 if the
    // holder's opacity were passed down to its child.
    EXPECT_EQ(hall->getWaiter()->getDisplayedOpacity(), 255);
    // The television loops its clip.
    ASSERT_TRUE(hall->getTvTimeline());
    EXPECT_TRUE(hall->getTvTimeline()->isPlaying());
    EXPECT_TRUE(hall->getTvTimeline()->isLoop());
}

// Each case saves its ids and then starts a new day, since the saved decoration is taken up when
// the hall is built. 100 and 80 lie just below the first ids 101 and 81 and therefore show the
// same pictures as 0.
TEST_F(HallScreenTest, WallAndFloorTileTheWindowWidthWithTheSavedDecoration) {
    struct Case {
        int wall, floor;
        const char* wallTile;
        const char* floorTile;
    } cases[] = {
        {0, 0, "wall_stripes.png", "floor_wood.png"},
        {100, 80, "wall_stripes.png", "floor_wood.png"},
        {103, 84, "wall_bricks.png", "floor_tile.png"},
        // Ids without a record fall back to the defaults.
        {250, 99, "wall_stripes.png", "floor_wood.png"},
    };
    for (const Case& k : cases) {
        SaveManage::getInstance()->setIntSave(SAVE_ID_INT_DECORATE_WALL_ID, k.wall);
        SaveManage::getInstance()->setIntSave(SAVE_ID_INT_DECORATE_FLOOR_ID, k.floor);
        startDay();
        RepeatSprite* wall = hall->getWall();
        RepeatSprite* floor = hall->getFloor();
        // The skip leaves the whole test, so the remaining cases and the redraw check after the
        // loop do not run either.
        if (!wall || !floor) GTEST_SKIP() << "the tile pictures are not in res/ yet";
        EXPECT_NE(tileOf(wall).find(k.wallTile), std::string::npos) << tileOf(wall);
        EXPECT_NE(tileOf(floor).find(k.floorTile), std::string::npos) << tileOf(floor);
        EXPECT_EQ(wall->getContentSize().width, director->getWinSize().width);
        EXPECT_EQ(wall->getContentSize().height, named("Panel_Wall")->getContentSize().height);
        EXPECT_EQ(floor->getContentSize().height, named("Panel_Floor")->getContentSize().height);
    }
    // The shop's choice redraws at once.
    SaveManage::getInstance()->setIntSave(SAVE_ID_INT_DECORATE_WALL_ID, 105);
    // The new id is already saved but the running hall still shows the last case's wall; this
    // notice makes it read the id again. The wall is then fetched anew through the getter, not
    // through a pointer kept from before.
    stage::NotificationCenter::getInstance()->postNotification(notify::kRefreshDecoration);
    EXPECT_NE(tileOf(hall->getWall()).find("wall_stars.png"), std::string::npos);
}

// Works on the static functions alone, so no day is started. 100 becomes 101 and 80 becomes 81,
// while 102 and 83 pass through unchanged; an id without a picture gives an empty path.
TEST_F(HallScreenTest, TheDecorationIdsTakeTheDefaultsBelowTheirRanges) {
    EXPECT_EQ(HallForm::wallIdFor(0), 101);
    EXPECT_EQ(HallForm::wallIdFor(100), 101);
    EXPECT_EQ(HallForm::wallIdFor(102), 102);
    EXPECT_EQ(HallForm::floorIdFor(80), 81);
    EXPECT_EQ(HallForm::floorIdFor(83), 83);
    EXPECT_EQ(HallForm::decorationPicture(101), "imgs/decoration/wall_stripes.png");
    EXPECT_EQ(HallForm::decorationPicture(4242), "");
}

TEST_F(HallScreenTest, EveryDoorEventLoadsTheBellAnewAndOnlyOpeningRings) {
    startDay();
    stage::NotificationCenter::getInstance()->postNotification(notify::kOpenDoor);
    ui::ActionTimeline* first = hall->getBellTimeline();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(first->isLoop());
    EXPECT_EQ(effectCount(77), 1);
    stage::NotificationCenter::getInstance()->postNotification(notify::kCloseDoor);
    EXPECT_NE(hall->getBellTimeline(), first);
    // The effect count is a running total, so staying at 1 means that closing loaded a new
    // timeline without a second ring.
    EXPECT_EQ(effectCount(77), 1);
    advance(2.0);
    EXPECT_FALSE(hall->getBellTimeline()->isPlaying());
}

TEST_F(HallScreenTest, TheTapHintStandsOverAWaitingCustomerTwoSecondsLater) {
    startDay();
    RoleArmature* c = firstCustomerWaiting();
    ASSERT_TRUE(c);
    // Arrival posts the guide notice: the hint comes 2 s after it.
    EXPECT_TRUE(hall->isScheduled(HallForm::kHintKey));
    // 2.1 seconds allow 126 frames, a few more than the 120 that the two-second delay takes.
    ASSERT_TRUE(runUntil([this] { return hall->hintShown; }, 2.1));
    Node* mark = guide()->getTapMark();
    EXPECT_TRUE(mark->isVisible());
    // The customer and the mark hang under different parents, so both positions are converted to
    // world space before they are compared.
    const Vec2 expected = c->getParent()->convertToWorldSpace(c->getPosition()) + Vec2(0, HallForm::kHintRaise);
    EXPECT_EQ(mark->getParent()->convertToWorldSpace(mark->getPosition()), expected);
    // A second notice while the hint stands changes nothing.
    stage::NotificationCenter::getInstance()->postNotification(notify::kShowRoleGuid);
    EXPECT_TRUE(mark->isVisible());
    // A tap on the customer withdraws it.
    tap(c->body);
    EXPECT_FALSE(hall->hintShown);
    EXPECT_FALSE(mark->isVisible());
}

TEST_F(HallScreenTest, WhileNobodyWaitsTheHallLooksAgainEveryTwoSeconds) {
    startDay();
    openShop();
    // The shop has only just opened and no customer has reached a spot yet. The key still being
    // scheduled after each 2.05 seconds shows that the check, having found nobody, set itself up
    // again.
    hall->showGuide(nullptr);
    advance(2.05);
    EXPECT_FALSE(hall->hintShown);
    EXPECT_TRUE(hall->isScheduled(HallForm::kHintKey));
    advance(2.05);
    EXPECT_TRUE(hall->isScheduled(HallForm::kHintKey));
}

TEST_F(HallScreenTest, NoHintOnceTheDaysJobsAreDone) {
    startDay();
    RoleArmature* c = firstCustomerWaiting();
    ASSERT_TRUE(c);
    // Denied jobs count in any state, so two calls reach the day's total although the customer is
    // still standing there waiting.
    hall->day().countDenied();  // both of the day's jobs done
    hall->day().countDenied();
    // Cleared by hand so that a hint already shown cannot hide the result: if the flag is true at
    // the end, it was set after the jobs were done.
    hall->hintShown = false;
    hall->showGuide(nullptr);
    advance(2.1);
    EXPECT_FALSE(hall->hintShown);
    EXPECT_FALSE(guide()->getTapMark()->isVisible());
}

TEST_F(HallScreenTest, EveryWaitingSpotCanBeTappedUnderTheNavigationBar) {
    // Saved before startDay() because the day number and its plan are chosen at the start of the
    // day.
    SaveManage::getInstance()->setIntSave(SAVE_ID_INT_GAME_DAYS, 16);  // six customers
    startDay();
    openShop();
    ASSERT_TRUE(runUntil(
        [this] {
            // The size is tested first; with an empty or partly filled list the loop below could
            // find nobody unready and end the wait too early.
            if (hall->customers.size() < 6) return false;
            for (RoleArmature* c : hall->customers)
                if (!c->waiting) return false;
            return true;
        },
        40.0));
    advance(1.0);  // the bubbles have grown
    for (RoleArmature* c : hall->customers) {
        for (Widget* part : {c->body, c->dialog}) {
            // Role and touchable flag are reset before each of the twelve taps, so that every tap
            // has to select the customer itself and does not depend on what the previous one left
            // behind.
            Player::getInstance()->setCurrentRole(nullptr);
            c->touchable = true;
            tap(part);
            EXPECT_EQ(Player::getInstance()->currentRole(), c) << "role " << c->role->ID << " " << part->getName();
            // A window opened by this tap would lie over the next target, so it is removed and one
            // frame is run before going on.
            if (Form* card = UIManager::getInstance()->findForm(WINDOW_ID_METRIAL_LIST)) card->removeFromParent();
            if (Form* chat = UIManager::getInstance()->findForm(WINDOW_ID_CHAT_DIALOG)) chat->removeFromParent();
            frames(1);
        }
    }
}

TEST_F(HallScreenTest, AnUnreadableLayoutLeavesAnEmptyHallThatKeepsGoing) {
    data.write("ui/UI_Hall.layout.json", "{ not a layout");
    // The data folder comes first in the search order, so its broken layout is found before the
    // good one in res/, which still supplies everything else.
    stage::FileUtils::getInstance()->setSearchPaths({data.str(), resDir()});
    // Capturing starts before startDay(), since the layout is read and the error logged during
    // that call.
    LogCapture log;
    startDay();
    EXPECT_EQ(hall->getLayoutRoot(), nullptr);
    EXPECT_GE(log.count(LogLevel::Error, "UI_Hall"), 1u);
    // The sweeping cannot run, so the chore comes at once and the shop opens.
    advance(1.1);
    EXPECT_EQ(hall->day().state(), HallDay::CHORE);
    NotificationCenter::getInstance()->postNotification(notify::kFinishPrepareTask);
    advance(5.0);
    EXPECT_EQ(hall->day().state(), HallDay::OPEN);
    EXPECT_TRUE(hall->customers.empty());
    // The remaining calls have no expectations: with no layout root they must simply return. The
    // final three seconds also run past the two-second delay of the hint.
    NotificationCenter::getInstance()->postNotification(notify::kOpenDoor);
    hall->refreshDecoration(nullptr);
    hall->showGuide(nullptr);
    advance(3.0);
}

}  // namespace
