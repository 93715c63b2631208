// The day scene: its own forms, the main-form dispatch with its loading bar
// and per-id table, refused ids, and forms that cannot be built.
#include <gtest/gtest.h>

#include <algorithm>

#include "GUI/UIGuideForm.h"
#include "Hall/GameSceneLoadingForm.h"
#include "Hall/HallForm.h"
#include "Hall/NavMenuForm.h"
#include "stage/actions/Actions.h"
#include "stage/input/NotificationCenter.h"
#include "stage/scene/Scene.h"
#include "stage/ui/LoadingBar.h"
#include "test_gamescene_support.h"

using namespace stage;
using shell_test::StandInForm;

namespace {

class GameSceneTest : public shell_test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        day = runDayScene();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use day and
        // nav without checking them.
        ASSERT_NE(day, nullptr);
        nav = day->getNavForm();
        ASSERT_NE(nav, nullptr);
    }
    // A missing widget also returns false, but it fails the test by name, so a misspelt name
    // cannot satisfy an EXPECT_FALSE.
    bool navShows(const std::string& name) {
        ui::Widget* w = widget(nav->getRoot(), name);
        EXPECT_NE(w, nullptr) << name;
        return w && w->isVisible();
    }
    GameScene* day = nullptr;
    NavMenuForm* nav = nullptr;
};

TEST_F(GameSceneTest, StartsWithItsOwnFormsAndTheHall) {
    EXPECT_EQ(director->getRunningScene(), day);
    EXPECT_EQ(day->getCurrentForm(), WINDOW_ID_HALL);
    ASSERT_NE(day->getHallForm(), nullptr);
    EXPECT_EQ(day->getCurrentNode(), day->getHallForm());
    EXPECT_EQ(day->getHallForm()->getParent(), day);
    EXPECT_EQ(day->getHallForm()->getLocalZOrder(), GameScene::kMainFormZOrder);
    ASSERT_NE(day->getGuideForm(), nullptr);
    EXPECT_EQ(day->getGuideForm()->getLocalZOrder(), GameScene::kGuideZOrder);
    EXPECT_EQ(nav->getLocalZOrder(), GameScene::kNavZOrder);
    EXPECT_EQ(GameScene::running(), day);

    // Sky-coloured background below everything.
    LayerColor* sky = nullptr;
    for (Node* child : day->getChildren())
        if (auto* layer = dynamic_cast<LayerColor*>(child)) sky = layer;
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->getLocalZOrder(), GameScene::kBackgroundZOrder);
    const Color4B c = sky->getColor4B();
    EXPECT_EQ(c.r, 120);
    EXPECT_EQ(c.g, 230);
    EXPECT_EQ(c.b, 240);

    // The hall's mode: hall menu, info panel, no Next.
    EXPECT_TRUE(navShows("Panel_HallMenu"));
    EXPECT_FALSE(navShows("Panel_GameMenu"));
    EXPECT_TRUE(navShows("Img_Info"));
    EXPECT_FALSE(navShows("Btn_Next"));
}

TEST_F(GameSceneTest, RefusedIdsChangeNothing) {
    struct Case {
        int id;
        size_t logLines;
    };
    // The id -1 is refused silently; each of the others leaves one warning.
    for (const Case& c : {Case{-1, 0}, Case{-7, 1}, Case{77, 1}, Case{78, 1}, Case{30, 1}, Case{45, 1}, Case{62, 1}}) {
        SCOPED_TRACE(c.id);
        // A new capture for each id, so every count starts from zero.
        shell_test::ShellTest::LogCapture log;
        audio()->clearCalls();
        day->showWinForm(c.id);
        EXPECT_EQ(day->getCurrentForm(), WINDOW_ID_HALL);
        EXPECT_EQ(day->getCurrentNode(), day->getHallForm());
        EXPECT_FALSE(day->isLoading());
        // Effects are stopped when loading starts, so none stopped means the id was turned away
        // before that.
        EXPECT_TRUE(audio()->callsOf("stopAllEffects").empty());
        EXPECT_EQ(log.count(LogLevel::Warning, "showWinForm"), c.logLines);
    }
    // Longer than the loading second, so a form scheduled by a refused id would have appeared by
    // now.
    advance(2);
    EXPECT_EQ(day->getCurrentNode(), day->getHallForm());
}

TEST_F(GameSceneTest, OtherFormsComeAfterASecondOfLoadingBar) {
    // The builder has to be in place before the bar ends, because that is when the form is built.
    standInFor({46});
    audio()->clearCalls();
    host.clear();
    day->showWinForm(46);

    // Loading: effects stopped, the new id current, the bar attached, overlays hidden.
    EXPECT_FALSE(audio()->callsOf("stopAllEffects").empty());
    EXPECT_EQ(day->getCurrentForm(), 46);
    EXPECT_TRUE(day->isLoading());
    auto* bar = dynamic_cast<GameSceneLoadingForm*>(day->getCurrentNode());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getWindowID(), WINDOW_ID_GAME_SCENE_LOADING);
    EXPECT_EQ(bar->getLocalZOrder(), GameScene::kMainFormZOrder);
    // The hall is off the scene but not destroyed: getHallForm() still returns it for the way
    // back.
    EXPECT_EQ(day->getHallForm()->getParent(), nullptr);
    EXPECT_FALSE(nav->isVisible());
    EXPECT_FALSE(day->getGuideForm()->isVisible());

    // The bar fills with its marker.
    advance(0.5);
    ASSERT_NE(bar->getLoadingBar(), nullptr);
    // Half of the second gives about 50 percent; the tolerance of 3 allows for whole frames.
    EXPECT_NEAR(bar->getLoadingBar()->getPercent(), 50, 3);
    EXPECT_EQ(StandInForm::built(), 0);

    // 0.5 + 0.55 = 1.05 s, just past the end of the bar.
    advance(0.55);
    EXPECT_FALSE(day->isLoading());
    EXPECT_EQ(StandInForm::built(), 1);
    Form* form = day->getCurrentNode();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getWindowID(), 46);
    EXPECT_EQ(form->getParent(), day);
    EXPECT_EQ(form->getLocalZOrder(), GameScene::kMainFormZOrder);
    EXPECT_TRUE(nav->isVisible());
    EXPECT_TRUE(day->getGuideForm()->isVisible());
    EXPECT_EQ(host.count("showInterstitialAd"), 1);
    EXPECT_TRUE(day->getInterstitialFlag());
    // The bar is gone for good.
    frames(1);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_GAME_SCENE_LOADING), nullptr);
}

TEST_F(GameSceneTest, EachIdGetsItsBarModeAndAds) {
    struct Case {
        int id;
        bool info, gameMenu, back, hallButton, coins;
        int interstitials;
    };
    // In the row for 47, for example, info, game menu, back, hall button and coins are all shown
    // and no interstitial is asked for, while 66 shows only info and the game menu.
    const Case cases[] = {
        {46, false, true, false, true, true, 1},  {47, true, true, true, true, true, 0},
        {48, true, true, true, true, true, 1},    {40, true, true, false, true, true, 0},
        {61, true, true, true, true, true, 1},    {63, true, true, false, false, true, 0},
        {33, false, true, false, false, true, 0}, {66, true, true, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        standInFor({c.id});
        // Going through the hall gives every row the same start, with the hall menu showing. The
        // host is cleared afterwards so that only this id's ads are counted.
        day->showWinForm(WINDOW_ID_HALL);
        host.clear();
        day->showWinForm(c.id);
        advance(1.1);
        ASSERT_NE(day->getCurrentNode(), nullptr);
        EXPECT_EQ(day->getCurrentNode()->getWindowID(), c.id);
        EXPECT_EQ(navShows("Img_Info"), c.info);
        EXPECT_FALSE(navShows("Panel_HallMenu"));
        EXPECT_EQ(navShows("Panel_GameMenu"), c.gameMenu);
        EXPECT_EQ(navShows("Btn_Back"), c.back);
        EXPECT_EQ(navShows("Btn_Hall"), c.hallButton);
        EXPECT_EQ(navShows("Img_Coin_Bg"), c.coins);
        EXPECT_FALSE(navShows("Btn_Next"));
        EXPECT_EQ(host.count("showInterstitialAd"), c.interstitials);
    }
}

TEST_F(GameSceneTest, TheHallComesBackAtOnceAndRestarts) {
    HallForm* hall = day->getHallForm();
    constexpr int kProbeTag = 4242;
    // A ten-second action cannot run out during the test, so if it is missing later, cleanup
    // removed it.
    hall->runAction(DelayTime::create(10))->setTag(kProbeTag);
    ASSERT_NE(hall->getActionByTag(kProbeTag), nullptr);

    // Asking for the hall while it is already current is not ignored: it is taken off and put
    // back, which restarts it.
    day->showWinForm(WINDOW_ID_HALL);
    EXPECT_FALSE(day->isLoading());
    EXPECT_EQ(day->getCurrentNode(), hall);
    EXPECT_EQ(hall->getParent(), day);
    EXPECT_TRUE(hall->isRunning());
    // Taken away with cleanup on the way.
    EXPECT_EQ(hall->getActionByTag(kProbeTag), nullptr);

    // And from another main form: the same hall, kept by the scene.
    standInFor({47});
    day->showWinForm(47);
    advance(1.1);
    day->showWinForm(WINDOW_ID_HALL);
    EXPECT_EQ(day->getHallForm(), hall);
    EXPECT_EQ(day->getCurrentNode(), hall);
    EXPECT_TRUE(navShows("Panel_HallMenu"));
    // The replaced form is released by the next frame, not inside showWinForm. The hall is the
    // same object throughout.
    frames(1);
    EXPECT_EQ(StandInForm::destroyed(), 1);
}

TEST_F(GameSceneTest, ASecondRequestDuringTheBarBuildsOnlyTheSecondForm) {
    standInFor({47, 48});
    day->showWinForm(47);
    advance(0.5);
    // The second request starts the second anew. At 0.9 s after it, 1.4 s after the first, nothing
    // is built yet; at 1.1 s only 48 is.
    day->showWinForm(48);
    EXPECT_EQ(day->getCurrentForm(), 48);
    advance(0.9);
    EXPECT_EQ(StandInForm::built(), 0);
    advance(0.2);
    EXPECT_EQ(StandInForm::built(), 1);
    ASSERT_NE(day->getCurrentNode(), nullptr);
    EXPECT_EQ(day->getCurrentNode()->getWindowID(), 48);
    // Two more seconds would bring out a build left over from the first request.
    advance(2);
    EXPECT_EQ(StandInForm::built(), 1);
}

TEST_F(GameSceneTest, AFormNotInTheGameShowsNothingAndLeavesTheWayBack) {
    shell_test::ShellTest::LogCapture log;
    GameScene::setMainFormBuilder(33, nullptr);  // as if the avatar screen were not in the game
    day->showWinForm(33);
    advance(1.1);
    EXPECT_EQ(day->getCurrentNode(), nullptr);
    // The id stays current although no form came, so the bar takes on that id's mode and offers
    // the way out.
    EXPECT_EQ(day->getCurrentForm(), 33);
    EXPECT_EQ(log.count(LogLevel::Info, "window 33"), 1u);
    // The game menu's hall button is there to go back.
    EXPECT_TRUE(navShows("Panel_GameMenu"));
    EXPECT_TRUE(navShows("Btn_Hall"));

    // A builder that returns null differs from having no builder: this one is logged as an error,
    // the missing one as information.
    GameScene::setMainFormBuilder(47, [] { return static_cast<Form*>(nullptr); });
    day->showWinForm(47);
    advance(1.1);
    EXPECT_EQ(day->getCurrentNode(), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error, "window 47"), 1u);

    day->showWinForm(WINDOW_ID_HALL);
    EXPECT_EQ(day->getCurrentNode(), day->getHallForm());
}

// A main form that asks for the next one from inside its own action and
// touches itself afterwards.
class SelfReplacingForm : public StandInForm {
public:
    SelfReplacingForm() : StandInForm(47) {}
    bool init() override {
        // The base form has to be built before an action can be run on it.
        if (!StandInForm::init()) return false;
        runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([this] {
                                       GameScene::running()->showWinForm(WINDOW_ID_HALL);
                                       // Runs after showWinForm has already taken this form off
                                       // the scene, so the scene must keep the form alive until
                                       // the callback returns.
                                       touchedAfter = getWindowID();
                                   })));
        return true;
    }
    int touchedAfter = 0;
};

TEST_F(GameSceneTest, AFormMayReplaceItselfFromItsOwnCallback) {
    GameScene::setMainFormBuilder(47, [] { return static_cast<Form*>(createAuto<SelfReplacingForm>()); });
    day->showWinForm(47);
    // The form arrives at about 1.0 s and its action fires 0.2 s later, so at 1.1 s it is still
    // the current one; the next 0.3 s take it past the switch.
    advance(1.1);
    ASSERT_NE(dynamic_cast<SelfReplacingForm*>(day->getCurrentNode()), nullptr);
    advance(0.3);
    EXPECT_EQ(day->getCurrentNode(), day->getHallForm());
    frames(1);
    EXPECT_EQ(StandInForm::destroyed(), 1);
}

TEST_F(GameSceneTest, TheBarShrinksForANativeAdAndHidesItAgain) {
    standInFor({47, 48});
    // Set before the request, because the bar asks for its ad as soon as it is shown.
    host.nativeAdReady = true;
    host.clear();
    day->showWinForm(47);
    auto* bar = dynamic_cast<GameSceneLoadingForm*>(day->getCurrentNode());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(host.count("showNativeAd"), 1);
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "showNativeAd 240 340 480 290"), host.calls.end());
    ui::Widget* panel = widget(bar->getRoot(), "Img_Bg_Loading");
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->getScaleX(), 0.7f);
    // 640 * 0.35 = 224, where the panel sits while an ad is showing.
    EXPECT_FLOAT_EQ(panel->getPositionY(), 640 * 0.35f);
    EXPECT_EQ(host.count("hideNativeAd"), 0);
    advance(1.1);
    EXPECT_EQ(host.count("hideNativeAd"), 1);

    // A bar taken away early hides its ad too.
    day->showWinForm(48);
    // Only 0.3 s into the bar, so the hide counted below comes from taking it away, not from its
    // running out.
    advance(0.3);
    host.clear();
    day->showWinForm(WINDOW_ID_HALL);
    EXPECT_EQ(host.count("hideNativeAd"), 1);
}

TEST_F(GameSceneTest, PopupsAndDelayedNotices) {
    Node* popup = Node::create();
    day->addPopLayer(popup, GameScene::kPopupZOrder);
    EXPECT_EQ(popup->getParent(), day);
    EXPECT_EQ(popup->getLocalZOrder(), GameScene::kPopupZOrder);

    int posts = 0;
    NotificationCenter::getInstance()->addObserver(
        this, [&posts](Ref*) { ++posts; }, "ENotify_Test_Later");
    day->delaySendNotification("ENotify_Test_Later");
    // Silent after 0.05 s and posted by 0.15 s, so the notice really is delayed, and it comes
    // once.
    advance(0.05);
    EXPECT_EQ(posts, 0);
    advance(0.1);
    EXPECT_EQ(posts, 1);
    // The observer holds a reference to the local counter. TearDown also removes this fixture's
    // observers, but only after that local is gone.
    NotificationCenter::getInstance()->removeObserver(this, "ENotify_Test_Later");
}

}  // namespace
