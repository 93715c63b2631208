// The home screen: what it builds, the start button's lock and the road
// into the day, the sound switch, the login reward's red dot and entry,
// the strolling customers and the door, the parents' button, the back key.
#include <gtest/gtest.h>

#include <cmath>

#include "Entity/ItemList.h"
#include "Hall/HomeForm.h"
#include "Role/RoleArmature.h"
#include "Utils/Notifications.h"
#include "stage/anim/SkeletonAnimation.h"
#include "stage/input/NotificationCenter.h"
#include "stage/scene/Scene.h"
#include "stage/ui/LayoutReader.h"
#include "test_gamescene_support.h"

using namespace stage;

namespace {

class HomeTest : public shell_test::ShellTest {
protected:
    // Opens the home scene and returns its form, looked up through UIManager after one frame has
    // run. A fatal assertion cannot be used in a function that returns a value, so a missing form
    // is recorded as a failure and null is returned; callers must check it before going on.
    HomeForm* openHome() {
        director->replaceScene(HomeForm::scene());
        frames(1);
        auto* home = dynamic_cast<HomeForm*>(UIManager::getInstance()->findForm(WINDOW_ID_HOME));
        EXPECT_NE(home, nullptr);
        return home;
    }
    // Reads the game panel's children afresh on each call, so a result is a snapshot: call it
    // again after advancing time.
    static std::vector<RoleArmature*> strollers(HomeForm* home) {
        std::vector<RoleArmature*> out;
        for (Node* child : home->getPanelGame()->getChildren())
            if (auto* role = dynamic_cast<RoleArmature*>(child)) out.push_back(role);
        return out;
    }
    // Gives the animation now playing on track 0. A null node or an idle track gives an empty
    // name, so a comparison fails with a message instead of crashing.
    static std::string animationOf(SkeletonAnimation* node) {
        SkeletonTrackEntry* entry = node ? node->getCurrent(0) : nullptr;
        return entry ? entry->getAnimationName() : "";
    }
    // Counts playMusic calls whose file name contains the text, over what has been recorded since
    // the last clearCalls.
    static int musicStarts(const std::string& file) {
        int n = 0;
        for (const AudioCall& call : audio()->callsOf("playMusic"))
            if (call.file.find(file) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(HomeTest, BuildsTheTitleScreen) {
    // Both records are emptied before the screen opens, so the music starts and missed lookups
    // counted below belong to this opening.
    audio()->clearCalls();
    ui::LayoutReader::resetMissedLookups();
    HomeForm* home = openHome();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(ui::LayoutReader::missedLookups(HomeForm::kLayoutFile), 0);
    ASSERT_NE(home->getRoot(), nullptr);
    EXPECT_EQ(home->getRoot()->getLocalZOrder(), 3);
    ASSERT_NE(home->getPanelGame(), nullptr);
    EXPECT_EQ(home->getPanelGame()->getName(), "Panel_Game");

    LayerColor* sky = nullptr;
    for (Node* child : home->getChildren())
        if (auto* layer = dynamic_cast<LayerColor*>(child)) sky = layer;
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->getLocalZOrder(), 0);
    EXPECT_EQ(sky->getColor4B().r, 89);
    EXPECT_EQ(sky->getColor4B().g, 212);
    EXPECT_EQ(sky->getColor4B().b, 255);

    // The skeletons in their drawing order, each playing its first animation.
    std::vector<std::pair<std::string, int>> seen;
    // Collects name and order in the order of the panel's children, so the comparison checks the
    // sequence as well as the values. A skeleton that plays nothing shows up with an empty name.
    for (Node* child : home->getPanelGame()->getChildren())
        if (auto* skeleton = dynamic_cast<SkeletonAnimation*>(child))
            seen.emplace_back(animationOf(skeleton), skeleton->getLocalZOrder());
    const std::vector<std::pair<std::string, int>> expected{
        {"fangzi", 1}, {"door_close", 2}, {"qianjing", 4}, {"chuxian", 5}, {"start_chuxian", 5}};
    EXPECT_EQ(seen, expected);

    ASSERT_NE(home->getStartPanel(), nullptr);
    ASSERT_NE(home->getStartSkeleton(), nullptr);
    // The skeleton is the picture and the panel takes the touch, so they have to share a position
    // or taps would miss what the player sees.
    EXPECT_EQ(home->getStartSkeleton()->getPosition(), home->getStartPanel()->getPosition());
    EXPECT_FLOAT_EQ(home->getStartPanel()->getPositionX(), 480);
    EXPECT_FALSE(widget(home->getRoot(), "Btn_MoreGame")->isVisible());
    EXPECT_EQ(musicStarts("bgm_home"), 1);

    // The welcome sound is delayed: silent after the first frame, played once by 1.05 seconds.
    EXPECT_EQ(played(HomeForm::kSoundWelcome), 0);
    advance(1.05);
    EXPECT_EQ(played(HomeForm::kSoundWelcome), 1);
    // The logo goes on to its loop.
    advance(1);
    // The logo is picked out by its exact position, so moving it on the screen means changing this
    // point too.
    SkeletonAnimation* logo = nullptr;
    for (Node* child : home->getPanelGame()->getChildren())
        if (auto* skeleton = dynamic_cast<SkeletonAnimation*>(child))
            if (skeleton->getPosition() == Vec2(480, 512)) logo = skeleton;
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(animationOf(logo), "xunhuan");
}

TEST_F(HomeTest, EveryPartOfTheSceneIsAPictureOfItsOwn) {
    // Each part names a region of its skeleton's page, drawn at the size it is
    // shown or larger: a missing region would stay blank, the old tinted square would
    // come back as a coloured box.
    HomeForm* home = openHome();
    ASSERT_NE(home, nullptr);
    std::vector<SkeletonAnimation*> skeletons;
    for (Node* child : home->getPanelGame()->getChildren())
        if (auto* skeleton = dynamic_cast<SkeletonAnimation*>(child)) skeletons.push_back(skeleton);
    // Without this count, an empty panel would pass the loop below with nothing checked.
    ASSERT_EQ(skeletons.size(), 5u);
    for (SkeletonAnimation* skeleton : skeletons) {
        const SkeletonData* data = skeleton->getSkeletonData();
        ASSERT_NE(data, nullptr);
        SCOPED_TRACE(data->getFile());
        const SkeletonSkinData* skin = data->defaultSkin();
        ASSERT_NE(skin, nullptr);
        size_t parts = 0;
        // Attachments are grouped by slot and then by name; the trace puts the part's name into
        // any failure message.
        for (const auto& [slot, byName] : skin->attachments)
            for (const auto& [name, att] : byName) {
                SCOPED_TRACE(name);
                ++parts;
                const SkeletonAtlasRegion* region = data->atlas().findRegion(att.path);
                ASSERT_NE(region, nullptr) << att.path;
                EXPECT_NE(data->atlas().page(region->page).getTexture(), nullptr);
                EXPECT_NE(att.path, "white");
                // Never blown up, never squashed (a shared picture may be shown smaller).
                const Size drawn = region->rect.size;
                // One unit of slack per side allows for rounding of the region's size.
                EXPECT_LE(att.width, drawn.width + 1);
                EXPECT_LE(att.height, drawn.height + 1);
                // The proportions may differ by 3 percent: a 200 x 100 region has a ratio of 2, so
                // 1.94 to 2.06 passes.
                EXPECT_NEAR(att.width / att.height, drawn.width / drawn.height, 0.03f * drawn.width / drawn.height);
            }
        // The total must match the number of slots, so a slot that lacks a picture is noticed,
        // unless another has two.
        EXPECT_EQ(parts, data->slots().size());
    }
}

TEST_F(HomeTest, StartWaitsThreeSecondsThenLeadsIntoTheDay) {
    // No login reward is due, so no popup covers the start button.
    ItemList::getInstance()->saveLastLoginTime(1, static_cast<int>(kEpoch));
    HomeForm* home = openHome();
    ASSERT_NE(home, nullptr);
    ui::Widget* start = home->getStartPanel();
    ASSERT_NE(start, nullptr);

    // Still locked after one second: the tap is ignored and no start sound plays. The next tap
    // comes 3.1 seconds in, just past the lock.
    advance(1);
    tap(start);
    EXPECT_EQ(played(HomeForm::kSoundStart), 0);
    advance(2.1);
    tap(start);
    EXPECT_EQ(played(HomeForm::kSoundStart), 1);
    // Touch goes off with the accepted tap, before the scene changes, so a second tap cannot start
    // the day again.
    EXPECT_FALSE(start->isTouchEnabled());
    SkeletonTrackEntry* current = home->getStartSkeleton()->getCurrent(0);
    ASSERT_NE(current, nullptr);
    // The tap's animation may be queued behind the one now playing, so the chain is followed to
    // its last entry.
    SkeletonTrackEntry* last = current;
    while (last->getNext()) last = last->getNext();
    EXPECT_EQ(last->getAnimationName(), "start_dianji");
    // The day does not open at once; it follows within the next 0.55 seconds, and by then the home
    // form has left UIManager.
    EXPECT_EQ(GameScene::running(), nullptr);

    advance(0.55);
    EXPECT_NE(GameScene::running(), nullptr);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_HOME), nullptr);
}

TEST_F(HomeTest, TheSoundSwitchShowsTheOtherButton) {
    HomeForm* home = openHome();
    ASSERT_NE(home, nullptr);
    ui::Widget* on = widget(home->getRoot(), "Btn_SoundOn");
    ui::Widget* off = widget(home->getRoot(), "Btn_SoundOff");
    ASSERT_TRUE(on && off);
    EXPECT_TRUE(on->isVisible());
    EXPECT_FALSE(off->isVisible());

    tap(on);
    EXPECT_FALSE(SoundManage::getInstance()->isSoundOn());
    EXPECT_FALSE(on->isVisible());
    EXPECT_TRUE(off->isVisible());
    // The button is hidden by its own tap, so its scale must be back at 1 for when it is shown
    // again.
    EXPECT_FLOAT_EQ(on->getScaleX(), 1.0f);

    // Drops the music start from opening the screen, so the 1 below is the restart caused by
    // switching the sound on.
    audio()->clearCalls();
    tap(off);
    EXPECT_TRUE(SoundManage::getInstance()->isSoundOn());
    EXPECT_TRUE(on->isVisible());
    EXPECT_FALSE(off->isVisible());
    EXPECT_EQ(musicStarts("bgm_home"), 1);
}

TEST_F(HomeTest, ADueLoginRewardShowsTheDotAndOpensAfterASecond) {
    // The rest of the test depends on this: a reward must be due before the screen is opened.
    ASSERT_TRUE(ItemList::getInstance()->isLoginRewardAvailable());
    HomeForm* home = openHome();
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->getRedDot(), nullptr);
    EXPECT_TRUE(home->getRedDot()->isVisible());
    // The two steps bracket the one-second delay: no request at 0.9, one at 1.1.
    advance(0.9);
    EXPECT_EQ(home->getLoginRewardRequests(), 0);
    advance(0.2);
    EXPECT_EQ(home->getLoginRewardRequests(), 1);

    // The argument decides: false leaves the dot showing, true hides it.
    home->onLoginRewardClosed(false);
    EXPECT_TRUE(home->getRedDot()->isVisible());
    home->onLoginRewardClosed(true);
    EXPECT_FALSE(home->getRedDot()->isVisible());
}

TEST_F(HomeTest, TheLoginRewardNeverOpensTwice) {
    HomeForm* home = openHome();
    ASSERT_NE(home, nullptr);
    // A tap in the first second has opened the popup already.
    RefPtr<shell_test::StandInForm> open(shell_test::StandInForm::create(WINDOW_ID_LOGIN_REWARD));
    LogCapture log;
    advance(1.1);
    EXPECT_EQ(home->getLoginRewardRequests(), 1);
    EXPECT_EQ(log.count(LogLevel::Info, "open already"), 1u);
}

TEST_F(HomeTest, WithoutADueRewardTheButtonStillAsks) {
    ItemList::getInstance()->saveLastLoginTime(1, static_cast<int>(kEpoch));
    ASSERT_FALSE(ItemList::getInstance()->isLoginRewardAvailable());
    HomeForm* home = openHome();
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(home->getRedDot()->isVisible());
    // Well past the one-second mark at which a due reward would have opened by itself.
    advance(2);
    EXPECT_EQ(home->getLoginRewardRequests(), 0);

    ui::Widget* button = widget(home->getRoot(), "Img_LoginReward");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isTouchEnabled());
    tap(button);
    EXPECT_EQ(home->getLoginRewardRequests(), 1);
    // Debounced: a second tap at once is not taken.
    tap(button);
    EXPECT_EQ(home->getLoginRewardRequests(), 1);
    // The popup it opened covers the screen until it is closed.
    Form* reward = UIManager::getInstance()->findForm(WINDOW_ID_LOGIN_REWARD);
    ASSERT_NE(reward, nullptr);
    reward->closeForm(nullptr);
    // Long enough for the button to take taps again, so this third tap brings the count to 2.
    advance(0.6);
    tap(button);
    EXPECT_EQ(home->getLoginRewardRequests(), 2);
}

TEST_F(HomeTest, CustomersStrollPastOneAfterAnother) {
    HomeForm* home = openHome();
    ASSERT_NE(home, nullptr);
    // The first customer appears between 0.9 and 1.1 seconds, the second by 16.1.
    advance(0.9);
    EXPECT_TRUE(strollers(home).empty());
    advance(0.2);
    ASSERT_EQ(strollers(home).size(), 1u);
    RoleArmature* first = strollers(home).front();
    EXPECT_EQ(first->getLocalZOrder(), 3);
    // The sign is dropped, so just the size of the scale is compared.
    EXPECT_FLOAT_EQ(std::fabs(first->getScaleY()), HomeForm::kRoleScale);
    ASSERT_NE(first->role, nullptr);
    EXPECT_EQ(first->role->ID, 1);

    advance(15);
    EXPECT_EQ(strollers(home).size(), 2u);
    advance(60);
    EXPECT_EQ(strollers(home).size(), 6u);
    // Another half minute must not add a seventh: six is where the number stops.
    advance(30);
    EXPECT_EQ(strollers(home).size(), 6u);
}

TEST_F(HomeTest, APasserByOpensTheDoorThatClosesAgain) {
    HomeForm* home = openHome();
    ASSERT_NE(home, nullptr);
    // The door is driven by a notification, and it must react within the post itself, since no
    // frame runs before the check.
    NotificationCenter::getInstance()->postNotification(notify::kOpenHomeDoor);
    EXPECT_EQ(animationOf(home->getDoor()), "door_open");
    // Open at 0.9 seconds and closed by 1.4, so the closing happens between the two.
    advance(0.9);
    EXPECT_EQ(animationOf(home->getDoor()), "door_open");
    advance(0.5);
    EXPECT_EQ(animationOf(home->getDoor()), "door_close");
}

TEST_F(HomeTest, ParentsButtonAndBackKeyGoToTheHost) {
    HomeForm* home = openHome();
    ASSERT_NE(home, nullptr);
    // Forgets the calls made while the screen was opening, so the counts below belong to the tap
    // and the back key.
    host.clear();
    tap(widget(home->getRoot(), "Btn_Parent"));
    EXPECT_EQ(host.count("showParentsMail"), 1);
    back();
    EXPECT_EQ(host.count("ExitGame"), 1);
}

}  // namespace
