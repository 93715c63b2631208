// The video offer and its gift boxes, the free-coins popup and the well-done
// popup, which nothing in the game opens: the offer asks for the gift video
// through the bar and the gift boxes follow only a watched one; only the
// picked box pays; the older coin video is paid by the form that asked;
// the well-done button without a callback leaves. Each popup's screenshot is
// kept in <build>/scenario-shots/progress_popups/.
#include <gtest/gtest.h>

#include <filesystem>

#include "Hall/NavMenuForm.h"
#include "Progress/RewardForm.h"
#include "Progress/VideoGetGiftForm.h"
#include "Progress/VideoRewardForm.h"
#include "Progress/WelldoneForm.h"
#include "stage/anim/SkeletonAnimation.h"
#include "stage/scene/RenderTexture.h"
#include "stage/ui/Text.h"
#include "test_progress_support.h"

using namespace stage;
namespace fs = std::filesystem;

namespace {

class ProgressPopupTest : public progress_test::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        day = runDayScene();
        advance(0.5);
    }
    // A picture of the running scene, kept for people to look at.
    void shoot(const std::string& name) {
        const fs::path dir = fs::path(PIZZERIA_BINARY_DIR) / "scenario-shots" / "progress_popups";
        fs::create_directories(dir);
        RefPtr<RenderTexture> canvas(RenderTexture::create(960, 640));
        canvas->beginWithClear(0, 0, 0, 1);
        canvas->draw(director->getRunningScene());
        canvas->end();
        canvas->saveToFile((dir / (name + ".png")).string(), RenderTexture::Format::PNG, false);
    }
    // The box of a popup lies inside the window.
    static void laidOut(Node* root, const char* box) {
        ui::Widget* b = widget(root, box);
        ASSERT_NE(b, nullptr) << box;
        const Rect r = b->getWorldBoundingBox();
        EXPECT_GE(r.getMinX(), -1);
        EXPECT_GE(r.getMinY(), -1);
        EXPECT_LE(r.getMaxX(), 961);
        EXPECT_LE(r.getMaxY(), 641);
    }

    GameScene* day = nullptr;
};

TEST_F(ProgressPopupTest, WithoutAVideoTheOfferSaysSoAndCloses) {
    host.videoReady = false;
    VideoRewardForm* offer = VideoRewardForm::create();
    ASSERT_NE(offer, nullptr);
    RefPtr<VideoRewardForm> keep(offer);
    std::vector<bool> closed;
    offer->setSubWindowCallback([&](bool r) { closed.push_back(r); });
    offer->show();
    advance(1);
    laidOut(offer->getRoot(), "Img_Center");
    shoot("video_offer");
    tap(widget(offer->getRoot(), "Btn_Video"));
    advance(0.6);
    ASSERT_NE(messageBox(), nullptr);
    EXPECT_EQ(messageBox()->getMsgID(), 5);
    EXPECT_EQ(offer->getParent(), nullptr);
    EXPECT_EQ(closed, std::vector<bool>{false});
    EXPECT_EQ(host.count("playVideo"), 0);
    advance(1);
    EXPECT_EQ(live<VideoGetGiftForm>(WINDOW_ID_VIDEO_GIFT), nullptr);
}

TEST_F(ProgressPopupTest, AWatchedGiftVideoOpensTheBoxesAndOnlyThePickedOnePays) {
    host.videoReady = true;
    host.videoResult = 0;
    setCoins(0);
    VideoRewardForm* offer = VideoRewardForm::create();  // no callback: closing must not crash
    ASSERT_NE(offer, nullptr);
    offer->show();
    advance(1);
    tap(widget(offer->getRoot(), "Btn_Video"));
    advance(0.5);
    EXPECT_EQ(host.count("playVideo"), 1);
    auto* gifts = live<VideoGetGiftForm>(WINDOW_ID_VIDEO_GIFT);
    ASSERT_NE(gifts, nullptr);
    RefPtr<VideoGetGiftForm> keep(gifts);
    std::vector<bool> closed;
    gifts->setSubWindowCallback([&](bool r) { closed.push_back(r); });
    advance(1);
    shoot("video_gift");
    ASSERT_EQ(gifts->getGifts().size(), 4u);
    const char* skins[] = {"skins", "skins1", "skins2", "skins3"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(gifts->getGifts()[static_cast<size_t>(i)]->getSkinName(), skins[i]);
    tap(gifts->getBoxes()[2]);
    tap(gifts->getBoxes()[0]);  // too late: only the first pick counts
    EXPECT_EQ(gifts->getPicked(), 2);
    advance(1.1);
    const int paid = coins();
    EXPECT_GE(paid, 20);
    EXPECT_LE(paid, 70);
    EXPECT_EQ(gifts->getAmounts()[2], paid);
    advance(2.5);
    shoot("video_gift_open");
    for (int i : {0, 1, 3}) {
        EXPECT_GE(gifts->getAmounts()[static_cast<size_t>(i)], 20);
        EXPECT_LE(gifts->getAmounts()[static_cast<size_t>(i)], 70);
    }
    EXPECT_EQ(coins(), paid);
    advance(1.5);
    EXPECT_EQ(closed, std::vector<bool>{true});
    EXPECT_EQ(gifts->getParent(), nullptr);
}

TEST_F(ProgressPopupTest, TheCoinVideoIsPaidByTheFormThatAskedOnce) {
    host.videoReady = true;
    host.videoResult = 0;
    setCoins(5);
    VideoRewardForm* offer = VideoRewardForm::create();
    ASSERT_NE(offer, nullptr);
    offer->show();
    advance(1);
    ui::Widget* button = widget(offer->getRoot(), "Btn_Close");  // any widget stands in for its button
    offer->onTouchVideoReward1(button, ui::Widget::TouchEventType::ENDED);
    advance(0.5);
    EXPECT_EQ(coins(), 25);
    // The bar heard the same result and paid nothing for it.
    EXPECT_EQ(live<VideoGetGiftForm>(WINDOW_ID_VIDEO_GIFT), nullptr);
    advance(1);
    EXPECT_NE(live<Form>(WINDOW_ID_BUY_SUCCESS), nullptr);
    // A second result for the same key, nobody asking: nothing more.
    MavSDK::watchVideoComplete(0, "Video_Reward1");
    advance(0.5);
    EXPECT_EQ(coins(), 25);
}

TEST_F(ProgressPopupTest, TheFreeCoinsPopupOffersItsTwoWaysAndCloses) {
    RewardForm* reward = RewardForm::create();
    ASSERT_NE(reward, nullptr);
    RefPtr<RewardForm> keep(reward);
    reward->show();
    advance(1);
    laidOut(reward->getRoot(), "Img_Center");
    shoot("free_coins");
    EXPECT_EQ(dynamic_cast<ui::Text*>(widget(widget(reward->getRoot(), "Btn_Minigame"), "Txt_Gold"))->getString(),
              "50");
    EXPECT_EQ(dynamic_cast<ui::Text*>(widget(widget(reward->getRoot(), "Btn_Video"), "Txt_Gold"))->getString(), "20");
    host.videoReady = false;
    tap(widget(reward->getRoot(), "Btn_Video"));
    advance(0.3);
    ASSERT_NE(messageBox(), nullptr);
    messageBox()->removeFromParent();
    back();
    advance(0.4);
    EXPECT_EQ(reward->getParent(), nullptr);
}

TEST_F(ProgressPopupTest, TheWellDoneButtonRunsTheCallbackOrLeaves) {
    host.nativeAdReady = true;
    WelldoneForm* done = WelldoneForm::create();
    ASSERT_NE(done, nullptr);
    RefPtr<WelldoneForm> keep(done);
    int calls = 0;
    done->setCallback([&] { ++calls; });
    done->show();
    advance(1.5);
    EXPECT_TRUE(done->hasAd());
    EXPECT_EQ(host.count("showNativeAd"), 1);
    shoot("well_done");
    tap(widget(done->getRoot(), "Btn_Close"));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(done->isVisible());
    EXPECT_EQ(host.count("hideNativeAd"), 1);
    done->removeFromParent();

    host.nativeAdReady = false;
    WelldoneForm* alone = WelldoneForm::create();
    ASSERT_NE(alone, nullptr);
    RefPtr<WelldoneForm> keepAlone(alone);
    alone->show();
    advance(1.5);
    tap(widget(alone->getRoot(), "Btn_Close"));
    EXPECT_EQ(alone->getParent(), nullptr);
}

}  // namespace
