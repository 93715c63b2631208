// The form base's hooks: rewarded videos granted only for the key the form
// asked for, the failed-video message, the video offer, the offer wall's
// coins, the tips switch and the mini-game door.
#include <gtest/gtest.h>

#include <climits>

#include "Data/SaveManage.h"
#include "GUI/AlertDialog.h"
#include "GUI/BuySuccessForm.h"
#include "MiniGame/MiniGTools.h"
#include "Utils/Notifications.h"
#include "stage/base/String.h"
#include "test_form_support.h"

using namespace stage;
using forms_test::FormTest;
using forms_test::ProbeForm;

namespace {

// One form listens for rewarded-video results while each test calls its hooks or posts
// notifications directly, then reads what ProbeForm recorded in granted and refreshes. The
// recording host plays the platform: videoResult decides how a video ends, videoReady whether
// there is one to play.
class FormHooksTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        nav = ProbeForm::create(WINDOW_ID_NAV_MENU, false);
        scene->addChild(nav, 3);
        nav->addVideoListener();
    }
    // Message boxes in the running scene.
    std::vector<AlertDialog*> dialogs() const {
        // Looks at direct children only, so a box attached inside a form would not be counted.
        std::vector<AlertDialog*> found;
        for (Node* child : scene->getChildren())
            if (auto* d = dynamic_cast<AlertDialog*>(child)) found.push_back(d);
        return found;
    }
    // Not owned: create() autoreleases the form, and being a child of the scene keeps it alive.
    ProbeForm* nav = nullptr;
};

TEST_F(FormHooksTest, AWatchedVideoIsGrantedOnceToTheFormThatAskedForIt) {
    // A second listener on the same notification. Both forms hear the result, so only the pending
    // key can decide which of them is granted.
    ProbeForm* other = ProbeForm::create(WINDOW_ID_LOGIN_REWARD);
    scene->addChild(other, 10);
    other->addVideoListener();
    // Result 0 leads to the grant; the failed-video test below uses 1.
    host.videoResult = 0;
    nav->showRewardVideo("Video_Reward2");
    EXPECT_EQ(host.count("playVideo"), 1);
    EXPECT_EQ(nav->getPendingVideoKey(), "Video_Reward2");
    frames(1);  // the host's result reaches the game thread
    EXPECT_EQ(nav->granted, std::vector<std::string>{"Video_Reward2"});
    EXPECT_TRUE(nav->getPendingVideoKey().empty());
    EXPECT_TRUE(other->granted.empty());  // it asked for nothing
    EXPECT_EQ(nav->refreshes, 1);
    // The refresh follows the notice, not the grant, so the form that asked for nothing refreshes
    // too.
    EXPECT_EQ(other->refreshes, 1);

    // The same result again (a host reporting twice) grants nothing more.
    NotificationCenter::getInstance()->postNotification(notify::kWatchVideo, String::create("Video_Reward2"));
    // The first grant emptied the pending key, so the repeated one no longer matches anything.
    EXPECT_EQ(nav->granted.size(), 1u);
}

TEST_F(FormHooksTest, AResultForAnotherKeyKeepsThePendingOne) {
    // With no result set, the notices here are the ones the test posts itself.
    host.videoResult.reset();
    nav->showRewardVideo("Video_Reward2");
    NotificationCenter::getInstance()->postNotification(notify::kWatchVideo, String::create("Video_Reward1"));
    NotificationCenter::getInstance()->postNotification(notify::kWatchVideo, nullptr);
    EXPECT_TRUE(nav->granted.empty());
    EXPECT_EQ(nav->getPendingVideoKey(), "Video_Reward2");
    // The wrong key and the null object each refresh the form, though neither grants.
    EXPECT_EQ(nav->refreshes, 2);
    nav->removeVideoListener();
    // This is the key still pending, so the empty grant list shows that the listener is gone, not
    // that the key failed to match.
    NotificationCenter::getInstance()->postNotification(notify::kWatchVideo, String::create("Video_Reward2"));
    EXPECT_TRUE(nav->granted.empty());
}

TEST_F(FormHooksTest, AFailedVideoShowsTheNoVideoMessageAboveEverything) {
    host.videoResult = 1;
    nav->showRewardVideo("Video_Reward2");
    frames(1);
    // The frame that delivers the failure does not show the box yet; it comes within the next 0.1
    // s.
    EXPECT_TRUE(dialogs().empty());
    advance(0.1);
    ASSERT_EQ(dialogs().size(), 1u);
    AlertDialog* box = dialogs().front();
    EXPECT_EQ(box->getMsgID(), 5);
    EXPECT_FALSE(box->getIsConfirmButton());
    EXPECT_EQ(box->getLocalZOrder(), 100);
    EXPECT_TRUE(nav->granted.empty());
}

TEST_F(FormHooksTest, TheVideoOfferAsksTheHostOnlyWhenAVideoIsReady) {
    // The same offer, message 8, opens in both rounds. Readiness matters only after the tap:
    // either the host is asked, or message 5 takes the offer's place.
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "ready" : "no video");
        host.clear();
        host.videoReady = ready;
        nav->playVideo("Video_Reward1", nullptr);
        frames(1);
        ASSERT_EQ(dialogs().size(), 1u);
        AlertDialog* offer = dialogs().front();
        EXPECT_EQ(offer->getMsgID(), 8);
        advance(0.2);
        tap(widget(offer->getRoot(), "Btn_Video"));
        advance(0.35);
        EXPECT_EQ(host.count("playVideo"), ready ? 1 : 0);
        if (ready) {
            EXPECT_EQ(nav->getPendingVideoKey(), "Video_Reward1");
            EXPECT_TRUE(dialogs().empty());
        } else {
            ASSERT_EQ(dialogs().size(), 1u);
            EXPECT_EQ(dialogs().front()->getMsgID(), 5);
            dialogs().front()->removeFromParent();
        }
        frames(1);
    }
    // Both rounds count as requests, although the host was asked to play only in the first.
    EXPECT_EQ(nav->getVideoRequestCount(), 2);
}

TEST_F(FormHooksTest, OfferWallCoinsMustBeAPositiveIntegerAndNeverOverflow) {
    SaveManage* save = SaveManage::getInstance();
    nav->addOfferWallListener();
    save->setIntSave(SAVE_ID_INT_COIN, 100);
    struct Case {
        Ref* object;
        int coinsAfter;
    };
    // The rows share one running balance, so their order matters: 100 + 30 gives 130, the next
    // four rows add nothing, and 130 + INT_MAX stops at INT_MAX instead of wrapping. The text "30"
    // is refused because it is not an Integer.
    const Case cases[] = {{Integer::create(30), 130},
                          {Integer::create(0), 130},
                          {Integer::create(-50), 130},
                          {String::create("30"), 130},
                          {nullptr, 130},
                          {Integer::create(INT_MAX), INT_MAX}};
    for (const Case& c : cases) {
        NotificationCenter::getInstance()->postNotification(notify::kOfferWall, c.object);
        EXPECT_EQ(save->getIntSave(SAVE_ID_INT_COIN, 0), c.coinsAfter);
    }
    nav->removeOfferWallListener();
    NotificationCenter::getInstance()->postNotification(notify::kOfferWall, Integer::create(5));
    EXPECT_EQ(save->getIntSave(SAVE_ID_INT_COIN, 0), INT_MAX);

    // Each paid reward shows the item-obtained popup on the form 0.5 s later.
    auto popups = [this] {
        std::vector<BuySuccessForm*> found;
        for (Node* child : nav->getChildren())
            if (auto* p = dynamic_cast<BuySuccessForm*>(child); p && child->getLocalZOrder() == 10) found.push_back(p);
        return found;
    };
    advance(0.45);
    EXPECT_TRUE(popups().empty());
    advance(0.05);
    // Two of the six posts paid, 30 and INT_MAX, so there are two popups; refused objects show
    // none.
    ASSERT_EQ(popups().size(), 2u);
    EXPECT_EQ(popups().front()->getNumber(), 30);
}

class TipsForm : public ProbeForm {
public:
    // The switch is set in the constructor so that it is already on when the form enters the
    // stage.
    TipsForm() : ProbeForm(WINDOW_ID_HOME) { _bTipsEnabled = true; }
    void refreshTips(Ref*) override { ++tips; }
    int tips = 0;
};

TEST_F(FormHooksTest, TheTipsSwitchObservesTipsOnlyWhileOnTheStage) {
    // The reference keeps the form alive after removeFromParent, so its counter can still be read
    // and its silence comes from leaving the stage, not from being destroyed.
    RefPtr<TipsForm> form = createAuto<TipsForm>();
    scene->addChild(form);
    EXPECT_EQ(form->tips, 1);  // once on entering
    NotificationCenter::getInstance()->postNotification(notify::kRefreshTips);
    EXPECT_EQ(form->tips, 2);
    form->removeFromParent();
    NotificationCenter::getInstance()->postNotification(notify::kRefreshTips);
    EXPECT_EQ(form->tips, 2);
}

TEST_F(FormHooksTest, TheMiniGameDoorPushesTheModuleAndTheContinuationWaitsForItsEnd) {
    int done = 0;
    nav->playMiniGame(false, [&] { ++done; });
    advance(1);
    EXPECT_EQ(done, 0);
    // The module's scene lies on top of the form's scene, which stays below it on the stack until
    // the module returns.
    ASSERT_EQ(director->getSceneStackSize(), 2u);
    EXPECT_TRUE(MiniGTools::getInstance()->hasResultCallback());
    MiniGTools::getInstance()->returnGameMainScene(MINI_GAME_RESULT_NONE);
    advance(0.2);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_EQ(done, 1);
}

TEST_F(FormHooksTest, ObserversDieWithTheForm) {
    RefPtr<ProbeForm> form = ProbeForm::create(WINDOW_ID_LEVEL_UP);
    form->addVideoListener();
    form->addOfferWallListener();
    form->addUnlockTipsListenter();
    form = nullptr;
    // create() also left the form to the autorelease pool, so dropping the reference is not
    // enough; the frame lets the pool let go of it.
    frames(1);
    // Posting after the form is gone must not reach it.
    NotificationCenter::getInstance()->postNotification(notify::kWatchVideo, String::create("x"));
    NotificationCenter::getInstance()->postNotification(notify::kOfferWall, Integer::create(1));
    NotificationCenter::getInstance()->postNotification(notify::kRefreshTips);
    // The form in the scene still listens for videos, so its single refresh proves the first
    // notice was really delivered.
    EXPECT_EQ(nav->refreshes, 1);
}

}  // namespace
