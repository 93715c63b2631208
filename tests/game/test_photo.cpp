// The photo: the picture of the current main form saved as a JPEG of the
// window's size under the host's name in the writable folder and handed to
// the host; share and mail; "already saved"; one save at a time; names from
// the host that would leave the folder; a failed write that is never
// reported as saved; and the share gift paid once, whatever is tapped twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Progress/PhotoForm.h"
#include "stage/anim/SkeletonAnimation.h"
#include "stage/render/Image.h"
#include "stage/scene/RenderTexture.h"
#include "stage/storage/KeyValueStore.h"
#include "test_progress_support.h"

using namespace stage;
namespace fs = std::filesystem;

namespace {

class PhotoTest : public progress_test::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        day = runDayScene();
        advance(0.2);
    }
    PhotoForm* open() {
        PhotoForm* form = PhotoForm::create();
        EXPECT_NE(form, nullptr);
        if (!form) return nullptr;
        form->setCaptureFormId(day->getCurrentForm());
        form->show();
        kept.emplace_back(form);
        frames(1);
        advance(0.3);
        return form;
    }
    void TearDown() override {
        kept.clear();
        ProgressTest::TearDown();
    }
    void press(PhotoForm* form, const char* button) { tap(widget(form, button)); }
    std::string folder() const { return FileUtils::getInstance()->getWritablePath(); }
    static bool giftPaid() { return KeyValueStore::getInstance()->getBoolForKey(SAVE_KEY_CAPTURE_REWARD, false); }
    // Opens the gift box and lets its clip reach the moment it pays.
    void openGift(PhotoForm* form) {
        advance(0.15);
        ASSERT_NE(form->getGift(), nullptr);
        tap(widget(form, "Panel_Spine"));
        advance(0.6);
    }
    std::vector<std::string> flushed() const {
        std::vector<std::string> out;
        for (const std::string& line : host.calls)
            if (line.rfind("flushCameraEnviroment ", 0) == 0) out.push_back(line.substr(22));
        return out;
    }

    GameScene* day = nullptr;
    std::vector<RefPtr<PhotoForm>> kept;
};

TEST_F(PhotoTest, SavesTheScreenAsAJpegOfTheWindowsSize) {
    host.captureImgPath = "photo_1.jpg";
    PhotoForm* form = open();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->getPicture(), nullptr);
    press(form, "Btn_Photos");
    frames(1);
    const std::string full = folder() + "photo_1.jpg";
    ASSERT_TRUE(fs::exists(full));
    Image back;
    ASSERT_TRUE(back.initWithImageFile(full));
    EXPECT_EQ(back.getWidth(), 960);
    EXPECT_EQ(back.getHeight(), 640);
    EXPECT_EQ(flushed(), std::vector<std::string>{full});
    EXPECT_TRUE(form->isSaved());
    EXPECT_EQ(host.count("share"), 0);
    // A second save of the same picture only says so.
    press(form, "Btn_Photos");
    ASSERT_NE(messageBox(), nullptr);
    EXPECT_EQ(messageBox()->getMsgID(), 22);
    EXPECT_EQ(flushed().size(), 1u);
}

TEST_F(PhotoTest, ShareAndMailSaveAndGoToTheHost) {
    KeyValueStore::getInstance()->setBoolForKey(SAVE_KEY_CAPTURE_REWARD, true);
    PhotoForm* form = open();
    ASSERT_NE(form, nullptr);
    press(form, "Btn_Share");
    frames(1);
    EXPECT_EQ(host.count("share"), 1);
    EXPECT_EQ(form->getGift(), nullptr);
    press(form, "Btn_Email");
    frames(1);
    EXPECT_EQ(host.count("sendEmail"), 1);
    // Neither counts as saved: the photos button still saves.
    EXPECT_FALSE(form->isSaved());
    press(form, "Btn_Photos");
    frames(1);
    EXPECT_TRUE(form->isSaved());
    EXPECT_EQ(flushed().size(), 3u);
}

TEST_F(PhotoTest, OneSaveAtATimeAndAPendingShareStaysAShare) {
    KeyValueStore::getInstance()->setBoolForKey(SAVE_KEY_CAPTURE_REWARD, true);
    PhotoForm* form = open();
    ASSERT_NE(form, nullptr);
    const Vec2 photos = centreOf(widget(form, "Btn_Photos"));
    const Vec2 share = centreOf(widget(form, "Btn_Share"));
    auto both = [&](Vec2 first, Vec2 second) {
        dispatcher()->queueTouch(TouchPhase::Began, 1, first);
        dispatcher()->queueTouch(TouchPhase::Ended, 1, first);
        dispatcher()->queueTouch(TouchPhase::Began, 2, second);
        dispatcher()->queueTouch(TouchPhase::Ended, 2, second);
        frames(1);
    };
    both(photos, share);  // the photos save is pending when share comes
    frames(1);
    EXPECT_EQ(flushed().size(), 1u);
    EXPECT_EQ(host.count("share"), 1);
    EXPECT_FALSE(form->isSaved());
    both(share, photos);  // a pending share is not turned into a plain save
    frames(1);
    EXPECT_EQ(flushed().size(), 2u);
    EXPECT_EQ(host.count("share"), 2);
    EXPECT_TRUE(form->getPendingPath().empty());
}

TEST_F(PhotoTest, AHostNameNeverLeavesTheWritableFolder) {
    const fs::path outside = fs::path(folder()).parent_path().parent_path();
    struct Case {
        std::string name;
        fs::path escape;  // where the picture must not be
    } cases[] = {{"../x.jpg", outside / "x.jpg"},
                 {"sub/../../y.jpg", outside / "y.jpg"},
                 {(outside / "z.jpg").string(), outside / "z.jpg"},
                 {"", {}},
                 {"..", {}},
                 {"/", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("host name \"" + c.name + "\"");
        host.clear();
        host.captureImgPath = c.name;
        PhotoForm* form = open();
        ASSERT_NE(form, nullptr);
        press(form, "Btn_Photos");
        frames(1);
        if (!c.escape.empty()) {
            EXPECT_FALSE(fs::exists(c.escape));
        }
        for (const std::string& path : flushed()) {
            EXPECT_EQ(path.rfind(folder(), 0), 0u) << path;
        }
        EXPECT_TRUE(form->getPendingPath().empty());
        form->closeForm(nullptr);
        advance(0.4);
    }
}

TEST_F(PhotoTest, AFailedWriteIsNeitherHandedOverNorCountedAsSaved) {
    std::ofstream(folder() + "blocker") << "a file, not a folder";
    host.captureImgPath = "blocker/pic.jpg";
    LogCapture log;
    PhotoForm* form = open();
    ASSERT_NE(form, nullptr);
    press(form, "Btn_Photos");
    frames(1);
    EXPECT_TRUE(flushed().empty());
    EXPECT_FALSE(form->isSaved());
    EXPECT_GE(log.count(LogLevel::Error, "could not be written"), 1u);
    press(form, "Btn_Photos");  // tried again, not "already saved"
    EXPECT_EQ(messageBox(), nullptr);
}

TEST_F(PhotoTest, TheFirstShareGiftIsPaidOnceWhateverIsTappedTwice) {
    setCoins(100);
    PhotoForm* form = open();
    ASSERT_NE(form, nullptr);
    press(form, "Btn_Share");
    press(form, "Btn_Share");  // a second share before the gift is opened
    advance(0.15);
    ASSERT_NE(form->getGift(), nullptr);
    int gifts = 0;
    for (Node* child : widget(form, "Panel_Spine")->getChildren())
        gifts += dynamic_cast<SkeletonAnimation*>(child) != nullptr;
    EXPECT_EQ(gifts, 1);
    tap(widget(form, "Panel_Spine"));
    tap(widget(form, "Panel_Spine"));
    advance(0.6);
    const int gained = coins() - 100;
    EXPECT_GE(gained, 10);
    EXPECT_LE(gained, 39);
    EXPECT_TRUE(giftPaid());
    EXPECT_EQ(posted["ENotify_RefreshCoin"], 1);
    advance(2.5);
    EXPECT_EQ(form->getParent(), nullptr);
    EXPECT_EQ(coins() - 100, gained);

    // A later opening: the share gives no gift.
    PhotoForm* later = open();
    ASSERT_NE(later, nullptr);
    press(later, "Btn_Share");
    advance(0.2);
    EXPECT_EQ(later->getGift(), nullptr);
    EXPECT_EQ(coins() - 100, gained);
}

TEST_F(PhotoTest, ARefusingHostMakesTheButtonsDoNothingAndTheBackKeyCloses) {
    host.canSaveImg = false;
    PhotoForm* form = open();
    ASSERT_NE(form, nullptr);
    for (const char* b : {"Btn_Photos", "Btn_Share", "Btn_Email"}) press(form, b);
    frames(1);
    EXPECT_TRUE(flushed().empty());
    EXPECT_EQ(form->getGift(), nullptr);
    back();
    advance(0.4);
    EXPECT_EQ(form->getParent(), nullptr);
}

}  // namespace
