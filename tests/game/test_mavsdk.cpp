// The host bridge: host calls and their fallbacks, the picture name check,
// the native ad's backing layer and the rewarded-video results.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "GameLayout.h"
#include "Platform/Host.h"
#include "Platform/MavSDK.h"
#include "TestHost.h"
#include "stage/base/String.h"
#include "stage/input/NotificationCenter.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"
#include "stage/storage/FileUtils.h"

using namespace stage;

namespace {

// Drives the MavSDK calls against a recording TestHost and checks what reaches the host, what
// comes back and what changes in the running scene. Ad and video effects are delayed, so tests
// step the director by frames or seconds before looking. Video results may arrive on another
// thread; they are delivered at a later frame, either as an ENotify_Finish_WatchVideo notice
// collected in notices or as a call of the failure presenter counted in failedMessages. MavSDK,
// Director and NotificationCenter are singletons, so SetUp and TearDown both clear the ad state
// and TearDown unhooks the fixture.
class MavSDKTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = Director::getInstance();
        director->reset();
        // Fixes the frame at 1/60 s, which lets the tests below count a tenth of a second as six
        // frames.
        director->setAnimationInterval(1.0f / 60.0f);
        scene = Scene::create();
        director->runWithScene(scene);
        // Forget any ad state a previous test left.
        MavSDK::HideNativeAd();
        // Has to follow HideNativeAd, which reaches the host itself and would otherwise leave a
        // hideNativeAd entry in the record.
        host.clear();
        NotificationCenter::getInstance()->addObserver(
            this,
            [this](Ref* object) {
                // A notice with any other object is recorded under a marker text, so it fails the
                // comparison of keys instead of dereferencing null.
                auto* key = dynamic_cast<stage::String*>(object);
                notices.push_back(key ? key->value : "<not a String>");
            },
            "ENotify_Finish_WatchVideo");
        MavSDK::setVideoFailedPresenter([this] { ++failedMessages; });
    }
    void TearDown() override {
        // The presenter and the observer both capture this, so they have to go before the fixture
        // is destroyed.
        MavSDK::setVideoFailedPresenter(nullptr);
        NotificationCenter::getInstance()->removeAllObservers(this);
        MavSDK::HideNativeAd();
        director->reset();
    }

    // The backing layers in the running scene (z 9999).
    std::vector<LayerColor*> backingLayers() const {
        std::vector<LayerColor*> found;
        // No scene runs after a director reset, and the list is then empty.
        if (Scene* running = director->getRunningScene())
            for (Node* child : running->getChildren())
                if (auto* layer = dynamic_cast<LayerColor*>(child); layer && child->getLocalZOrder() == 9999)
                    found.push_back(layer);
        return found;
    }

    Director* director = nullptr;
    Scene* scene = nullptr;
    TestHost host;
    std::vector<std::string> notices;
    int failedMessages = 0;
};

// ---------------------------------------------------------------- host calls

TEST_F(MavSDKTest, FallbackHostAnswersTheFixedValues) {
    // With no host set, the queries answer fixed values and the actions do nothing. The recording
    // host has to stay untouched, which the check of host.calls proves.
    Host::set(nullptr);
    EXPECT_TRUE(MavSDK::checkCanSaveImg());
    EXPECT_FALSE(MavSDK::HaveNativeAd());  // a host without the method has no ad
    EXPECT_FALSE(MavSDK::canPlayVideo());
    // No name from the host: empty, so no picture is written.
    EXPECT_EQ(MavSDK::getCaptureImgPath(), "");
    MavSDK::share("text");
    MavSDK::comment();
    MavSDK::showParentsMail();
    MavSDK::flushCapturePicture("/tmp/p.jpg");
    MavSDK::shareToEmail("/tmp/p.jpg");
    MavSDK::ExitGame();
    MavSDK::hideBannerAD();
    MavSDK::showBannerAD();
    MavSDK::showPopAD();
    MavSDK::playVideo("Video_Reward");
    EXPECT_FALSE(MavSDK::isIOS());
    EXPECT_FALSE(MavSDK::isPhoneX());
    EXPECT_TRUE(host.calls.empty());
    // Puts the recording host back, so that the HideNativeAd in TearDown goes to it again.
    Host::set(&host);
}

TEST_F(MavSDKTest, CallsReachTheHostWithTheirArguments) {
    struct Case {
        std::function<void()> call;
        std::string expected;  // empty: no host call
    };
    // The expected text is the host method's name followed by its arguments. The text given to
    // share is dropped, and showBannerAD makes no host call at all. A null video key is passed on
    // as an empty string, hence the space at the end of that entry.
    const std::vector<Case> cases = {
        {[] { MavSDK::share("dropped text"); }, "share"},
        {[] { MavSDK::comment(); }, "comment"},
        {[] { MavSDK::showParentsMail(); }, "showParentsMail"},
        {[] { MavSDK::flushCapturePicture("/data/p\xC3\xA9.jpg"); }, "flushCameraEnviroment /data/p\xC3\xA9.jpg"},
        {[] { MavSDK::flushCapturePicture(std::string("/data/q.jpg")); }, "flushCameraEnviroment /data/q.jpg"},
        {[] { MavSDK::shareToEmail("/data/p.jpg"); }, "sendEmail /data/p.jpg"},
        {[] { MavSDK::ExitGame(); }, "ExitGame"},
        {[] { MavSDK::hideBannerAD(); }, "hideBannerAD"},
        {[] { MavSDK::getInstance()->hideBannerAD(); }, "hideBannerAD"},
        {[] { MavSDK::showBannerAD(); }, ""},
        {[] { MavSDK::showPopAD(); }, "showInterstitialAd"},
        {[] { MavSDK::ShowNativeAdWithRect(100, 50, 400, 200); }, "showNativeAd 100 50 400 200"},
        {[] { MavSDK::ShowNativeAdWithRect(-5, 0, 1, 2); }, "showNativeAd -5 0 1 2"},
        {[] { MavSDK::HideNativeAd(); }, "hideNativeAd"},
        {[] { MavSDK::playVideo("Video_Reward"); }, "playVideo Video_Reward"},
        {[] { MavSDK::playVideo(static_cast<const char*>(nullptr)); }, "playVideo "},
        // Nothing to publish or mail without a path.
        {[] { MavSDK::flushCapturePicture(static_cast<const char*>(nullptr)); }, ""},
        {[] { MavSDK::shareToEmail(""); }, ""},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the comparison also catches a second, unwanted host call.
        host.clear();
        c.call();
        // front() on an empty list would be undefined, but gtest evaluates the streamed message
        // only when the check fails, and then the list has an entry.
        if (c.expected.empty())
            EXPECT_TRUE(host.calls.empty()) << host.calls.front();
        else
            EXPECT_EQ(host.calls, std::vector<std::string>{c.expected});
    }
}

TEST_F(MavSDKTest, QueriesAnswerWhatTheHostSays) {
    for (bool answer : {false, true}) {
        host.canSaveImg = host.nativeAdReady = host.videoReady = answer;
        EXPECT_EQ(MavSDK::checkCanSaveImg(), answer);
        EXPECT_EQ(MavSDK::HaveNativeAd(), answer);
        EXPECT_EQ(MavSDK::canPlayVideo(), answer);
    }
    // One call for each of the two answers: the queries ask the host every time here and do not
    // cache the first reply.
    EXPECT_EQ(host.count("checkCanSaveImg"), 2);
    EXPECT_EQ(host.count("hasNaiveAd"), 2);
    EXPECT_EQ(host.count("hasVideoAd"), 2);
}

// ---------------------------------------------------------------- picture name

TEST(MavSDKCapturePath, AcceptsOnlyNamesInsideTheWritableFolder) {
    const std::string folder = "/data/app/files/";
    struct Case {
        std::string given, expected;
    };
    // The name is resolved before it is judged. In ./shots/../photo.jpg the .. removes shots and
    // leaves photo.jpg, while shots/../../photo.jpg climbs one step above the folder and is
    // refused. Absolute names lose the folder prefix. A name that ends in a folder is refused
    // because no file is left to write. The last entry passes its length, 7, since a plain literal
    // would stop at the zero byte.
    const std::vector<Case> cases = {
        {"photo.jpg", "photo.jpg"},
        {"shots/photo.jpg", "shots/photo.jpg"},
        {"./shots/../photo.jpg", "photo.jpg"},
        {"/data/app/files/photo.jpg", "photo.jpg"},
        {"/data/app/files/shots/p.jpg", "shots/p.jpg"},
        {"", ""},
        {"../photo.jpg", ""},
        {"shots/../../photo.jpg", ""},
        {"/data/app/photo.jpg", ""},
        {"/etc/passwd", ""},
        {"/data/app/files/", ""},
        {"/data/app/files", ""},
        {"shots/", ""},
        {".", ""},
        {std::string("a\0b.jpg", 7), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MavSDK::checkCapturePath(c.given, folder), c.expected) << c.given;
    // An absolute name without a known folder cannot be checked.
    EXPECT_EQ(MavSDK::checkCapturePath("/data/app/files/photo.jpg", ""), "");
}

TEST_F(MavSDKTest, CapturePathFromTheHostIsCheckedAgainstTheWritableFolder) {
    host.captureImgPath = "photo_1.jpg";
    EXPECT_EQ(MavSDK::getCaptureImgPath(), "photo_1.jpg");
    // An absolute path inside the writable folder comes back relative to it, so a caller has to
    // add the folder again to get the full path.
    host.captureImgPath = FileUtils::getInstance()->getWritablePath() + "photo_2.jpg";
    EXPECT_EQ(MavSDK::getCaptureImgPath(), "photo_2.jpg");
    // A failed call or an unsafe name answers empty.
    for (const char* bad : {"", "../../outside.jpg", "/tmp/outside.jpg", "shots/../../outside.jpg"}) {
        host.captureImgPath = bad;
        EXPECT_EQ(MavSDK::getCaptureImgPath(), "") << bad;
    }
}

// ---------------------------------------------------------------- native ad

TEST_F(MavSDKTest, BackingLayerComesUnderTheAdAfterATenthOfASecond) {
    MavSDK::ShowNativeAdWithRect(100, 50, 400, 200);
    // Five frames make 5/60 = 0.083 s, just short of the delay; the sixth reaches 0.1 s and adds
    // the layer.
    director->advanceFrames(5);
    EXPECT_TRUE(backingLayers().empty());
    director->advanceFrames(1);
    auto layers = backingLayers();
    ASSERT_EQ(layers.size(), 1u);
    LayerColor* layer = layers[0];
    EXPECT_EQ(layer->getContentSize(), Size(400, 200));
    EXPECT_EQ(layer->getColor4B(), Color4B(0, 0, 0, 255));
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->getWorldBoundingBox(), Rect(100, 50, 400, 200));

    // One layer at a time.
    MavSDK::ShowNativeAdWithRect(100, 50, 400, 200);
    // Half a second is well past the delay, so a second layer from the repeated show would be in
    // the scene by now. The host, in contrast, is told of both shows.
    director->advance(0.5);
    EXPECT_EQ(backingLayers().size(), 1u);
    EXPECT_EQ(host.count("showNativeAd"), 2);
}

TEST_F(MavSDKTest, BackingLayerFollowsALaterRectangle) {
    MavSDK::ShowNativeAdWithRect(100, 50, 400, 200);
    director->advance(0.2);
    MavSDK::ShowNativeAdWithRect(200, 300, 300, 100);
    // No frame runs between the second show and this look, so a layer already in the scene takes
    // the new rectangle at once, without another tenth of a second.
    auto layers = backingLayers();
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0]->getWorldBoundingBox(), Rect(200, 300, 300, 100));
    EXPECT_EQ(MavSDK::getInstance()->getNativeAdRect(), Rect(200, 300, 300, 100));
}

TEST_F(MavSDKTest, HideRemovesTheLayerAndAFreshShowAddsANewOne) {
    MavSDK::ShowNativeAdWithRect(100, 50, 400, 200);
    director->advance(0.2);
    ASSERT_EQ(backingLayers().size(), 1u);
    MavSDK::HideNativeAd();
    EXPECT_TRUE(backingLayers().empty());
    EXPECT_EQ(host.calls.back(), "hideNativeAd");

    // Cycles leave nothing behind in the scene.
    const size_t children = scene->getChildrenCount();
    for (int i = 0; i < 3; ++i) {
        MavSDK::ShowNativeAdWithRect(10, 20, 30, 40);
        director->advance(0.2);
        ASSERT_EQ(backingLayers().size(), 1u);
        EXPECT_EQ(backingLayers()[0]->getWorldBoundingBox(), Rect(10, 20, 30, 40));
        MavSDK::HideNativeAd();
    }
    EXPECT_EQ(scene->getChildrenCount(), children);
}

TEST_F(MavSDKTest, HideBeforeTheLayerArrivesCancelsIt) {
    MavSDK::ShowNativeAdWithRect(100, 50, 400, 200);
    // Three frames are 0.05 s, so the add is still pending when the hide comes.
    director->advanceFrames(3);
    MavSDK::HideNativeAd();
    director->advance(1.0);
    EXPECT_TRUE(backingLayers().empty());

    // The same when the scene changed in between and the pending add sits on the old one.
    MavSDK::ShowNativeAdWithRect(100, 50, 400, 200);
    Scene* other = Scene::create();
    director->pushScene(other);
    // Lets the pushed scene take over, so the hide has to cancel an add that belongs to a scene no
    // longer running. Once popScene brings the old scene back, a surviving add would fire within
    // the next second.
    director->advanceFrames(1);
    MavSDK::HideNativeAd();
    director->popScene();
    director->advance(1.0);
    EXPECT_TRUE(backingLayers().empty());
}

TEST_F(MavSDKTest, WithoutARunningSceneTheLayerIsRetriedThreeTimes) {
    director->reset();  // no scene runs
    MavSDK::ShowNativeAdWithRect(100, 50, 400, 200);
    director->advance(0.25);  // two retries gone
    Scene* late = Scene::create();
    director->runWithScene(late);
    // By now 0.45 s have passed since the show. The scene started while a retry was left, so the
    // layer arrives with the rectangle of the original call.
    director->advance(0.2);
    ASSERT_EQ(backingLayers().size(), 1u);
    EXPECT_EQ(backingLayers()[0]->getWorldBoundingBox(), Rect(100, 50, 400, 200));

    MavSDK::HideNativeAd();
    // Takes the late scene away again, so the second half also starts with nothing running.
    director->reset();
    MavSDK::ShowNativeAdWithRect(100, 50, 400, 200);
    director->advance(0.5);  // every retry gone
    // The retries are bounded: a scene that starts after the last one gets no layer, even a full
    // second later. Only a new show would ask for one.
    director->runWithScene(Scene::create());
    director->advance(1.0);
    EXPECT_TRUE(backingLayers().empty());
}

TEST_F(MavSDKTest, LayerGoesWithItsSceneAndTheNextShowAddsAnother) {
    MavSDK::ShowNativeAdWithRect(100, 50, 400, 200);
    director->advance(0.2);
    ASSERT_EQ(backingLayers().size(), 1u);
    director->replaceScene(Scene::create());
    director->advanceFrames(2);  // the old scene and its layer are gone
    EXPECT_TRUE(backingLayers().empty());
    // The old layer was destroyed with its scene and not by HideNativeAd. This show must notice
    // that and add a new layer instead of moving one that no longer exists.
    MavSDK::ShowNativeAdWithRect(1, 2, 3, 4);
    director->advance(0.2);
    ASSERT_EQ(backingLayers().size(), 1u);
    EXPECT_EQ(backingLayers()[0]->getWorldBoundingBox(), Rect(1, 2, 3, 4));
}

TEST_F(MavSDKTest, HostWithoutNativeAdMethodsStillGetsTheLayer) {
    // The layer is added by MavSDK in the scene and does not depend on the host answering
    // showNativeAd. Hiding works without the host in the same way.
    Host::set(nullptr);
    MavSDK::ShowNativeAdWithRect(100, 50, 400, 200);
    director->advance(0.2);
    EXPECT_EQ(backingLayers().size(), 1u);
    MavSDK::HideNativeAd();
    EXPECT_TRUE(backingLayers().empty());
    Host::set(&host);
}

// ---------------------------------------------------------------- videos

TEST_F(MavSDKTest, WatchedVideoFromTheHostThreadPostsItsKeyAtTheNextFrame) {
    // The thread is joined before notices is read, so the empty list shows that the result was
    // queued and not posted from the host's thread. Delivery waits for the director's next frame.
    std::thread hostThread([] { MavSDK::watchVideoComplete(0, "Video_Reward"); });
    hostThread.join();
    EXPECT_TRUE(notices.empty());
    director->advanceFrames(1);
    EXPECT_EQ(notices, std::vector<std::string>{"Video_Reward"});
    // A further second proves that the result was taken off the queue when it was posted and is
    // not delivered again.
    director->advance(1.0);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(failedMessages, 0);
}

TEST_F(MavSDKTest, EveryResultBeforeAFrameArrives) {
    // Two results land between frames. Both are kept, in the order they came, so a later one does
    // not overwrite an earlier one.
    std::thread hostThread([] {
        MavSDK::watchVideoComplete(0, "Video_Reward");
        MavSDK::watchVideoComplete(0, std::string("Video_Reward2"));
    });
    hostThread.join();
    director->advanceFrames(1);
    EXPECT_EQ(notices, (std::vector<std::string>{"Video_Reward", "Video_Reward2"}));
}

TEST_F(MavSDKTest, KeysArePostedUnchangedWhateverTheyHold) {
    // The key is handled as plain bytes: an empty one, one that is not valid text and one of 4096
    // characters arrive as given.
    const std::vector<std::string> keys = {"", "\xFF\xFE not utf-8", std::string(4096, 'k'),
                                           "Vid\xC3\xA9o \xF0\x9F\x8D\x95"};
    for (const std::string& key : keys) MavSDK::watchVideoComplete(0, key);
    MavSDK::watchVideoComplete(0, static_cast<const char*>(nullptr));
    director->advanceFrames(1);
    // The list holds two empty strings: the first is the key given as empty, the last stands for
    // the null pointer, which is delivered as an empty key.
    std::vector<std::string> expected = keys;
    expected.push_back("");
    EXPECT_EQ(notices, expected);
}

TEST_F(MavSDKTest, FailedVideoShowsTheMessageATenthOfASecondAfterTheFrame) {
    // Zero means watched; any other result, negative ones included, counts as failed and posts no
    // key.
    for (int result : {1, -1, 7}) {
        failedMessages = 0;
        MavSDK::watchVideoComplete(result, "Video_Reward");
        // 0.1 s from the frame that hands the result over: six frames, that one included.
        director->advanceFrames(5);
        EXPECT_EQ(failedMessages, 0) << result;
        director->advanceFrames(1);
        EXPECT_EQ(failedMessages, 1) << result;
        // The message is shown once for each failure and does not repeat.
        director->advance(1.0);
        EXPECT_EQ(failedMessages, 1) << result;
    }
    EXPECT_TRUE(notices.empty());
}

TEST_F(MavSDKTest, ScriptedHostReportsTheConfiguredVideoResult) {
    host.videoReady = true;
    // The result is set before playVideo because the scripted host reports it in answer to that
    // call. Zero leads to the key, 1 further down to the failure message.
    host.videoResult = 0;
    ASSERT_TRUE(MavSDK::canPlayVideo());
    MavSDK::playVideo("Video_Reward");
    EXPECT_TRUE(notices.empty());
    director->advanceFrames(1);
    EXPECT_EQ(notices, std::vector<std::string>{"Video_Reward"});

    host.videoResult = 1;
    MavSDK::playVideo("Video_Reward");
    director->advance(0.2);
    // Still the one notice from the watched video: the failed one adds to failedMessages only.
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(failedMessages, 1);
}

// ---------------------------------------------------------------- design size

TEST(MavSDKDesignSize, IsTheStoredLayoutSize) {
    // This test has no fixture, so it saves the two globals itself and restores them at the end.
    const float w = GAME_DEFAULT_W, h = GAME_DEFAULT_H;
    GAME_DEFAULT_W = 1136;
    GAME_DEFAULT_H = 640;
    EXPECT_EQ(MavSDK::getContentDesignSize(), Size(1136, 640));
    // Read from another thread, as the host does; no view is needed.
    Size seen;
    // seen is written on the other thread and read after the join, so the two accesses cannot
    // overlap.
    std::thread hostThread([&] { seen = MavSDK::getContentDesignSize(); });
    hostThread.join();
    EXPECT_EQ(seen, Size(1136, 640));
    GAME_DEFAULT_W = w;
    GAME_DEFAULT_H = h;
}

}  // namespace
