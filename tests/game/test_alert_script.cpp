// The message box driven the way a tester plays it: through the script
// driver's commands (taps by widget name, the back key, the dump), in
// process on the virtual clock. Writes screenshots of the boxes when a
// renderer is at hand, for a look at the layout.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <sstream>

#include "GUI/AlertDialog.h"
#include "hosts/desktop/Screenshot.h"
#include "hosts/desktop/ScriptDriver.h"
#include "test_form_support.h"

using namespace stage;
using forms_test::FormTest;
using forms_test::ProbeForm;

namespace {

class AlertScriptTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        desktop::ScriptDriver::setFormsProvider([] { return UIManager::getInstance()->liveWindowIds(); });
        hall = ProbeForm::create(WINDOW_ID_HALL);
        scene->addChild(hall, 1);
    }
    void TearDown() override {
        desktop::ScriptDriver::setFormsProvider(nullptr);
        FormTest::TearDown();
    }
    // Runs the lines; returns the number that failed.
    int run(const std::string& text) {
        out.str("");
        err.str("");
        desktop::ScriptDriver driver(out, err);
        return driver.runText(text);
    }
    // The "forms" list of a dump printed to the output.
    std::vector<int> dumpedForms() {
        EXPECT_EQ(run("dump -\n"), 0) << err.str();
        rapidjson::Document doc;
        doc.Parse(out.str().c_str());
        std::vector<int> ids;
        if (doc.IsObject() && doc.HasMember("forms") && doc["forms"].IsArray())
            for (const auto& v : doc["forms"].GetArray()) ids.push_back(v.GetInt());
        return ids;
    }
    void showBox(int msg, bool confirm) {
        AlertDialog* box =
            AlertDialog::createDialog(msg, confirm, [this](AlertDialogButtonEnum v) { values.push_back(v); });
        ASSERT_TRUE(box);
        box->show();
    }

    ProbeForm* hall = nullptr;
    std::vector<int> values;
    std::ostringstream out, err;
};

TEST_F(AlertScriptTest, AConfirmBoxOpensAnswersNoAndCloses) {
    host.nativeAdReady = false;
    showBox(13, true);
    EXPECT_EQ(run("wait 0.3\n"), 0);
    EXPECT_EQ(dumpedForms(), (std::vector<int>{2, 5}));
    // Btn_OK is hidden in a confirm box: the driver cannot find it.
    EXPECT_EQ(run("tap Btn_OK\n"), 1);
    EXPECT_EQ(run("back\nwait 0.5\n"), 0);
    EXPECT_EQ(dumpedForms(), (std::vector<int>{2, 5}));
    EXPECT_EQ(goBackNotices, 0);
    // Yes pressed during the closing animation is locked out; afterwards it is gone.
    EXPECT_EQ(run("tap Btn_No\ntap Btn_Yes\nwait 0.5\n"), 0) << err.str();
    EXPECT_EQ(run("tap Btn_Yes\n"), 1);
    EXPECT_EQ(values, std::vector<int>{3});
    EXPECT_EQ(dumpedForms(), std::vector<int>{5});
}

TEST_F(AlertScriptTest, AnOKBoxOpensAnswersOKAndCloses) {
    showBox(3, false);
    EXPECT_EQ(run("wait 0.3\ntap Btn_OK\nwait 0.5\n"), 0) << err.str();
    EXPECT_EQ(values, std::vector<int>{2});
    EXPECT_EQ(dumpedForms(), std::vector<int>{5});
    // Back on the hall: the back key reaches it again.
    EXPECT_EQ(run("back\n"), 0);
    EXPECT_EQ(goBackNotices, 1);
}

TEST_F(AlertScriptTest, ScreenshotsOfTheBoxes) {
    const char* dir = std::getenv("PIZZERIA_SHOTS");
    if (!dir) GTEST_SKIP() << "set PIZZERIA_SHOTS to a folder to write the pictures";
    host.nativeAdReady = true;
    showBox(1, true);
    advance(0.5);
    EXPECT_TRUE(desktop::writeScreenshot(std::string(dir) + "/alert_confirm_ad.png", 960, 640));
    run("tap Btn_Yes\nwait 0.5\n");
    showBox(3, false);
    advance(0.5);
    EXPECT_TRUE(desktop::writeScreenshot(std::string(dir) + "/alert_ok.png", 960, 640));
    run("tap Btn_OK\nwait 0.5\n");
    AlertDialog::createWatchVideoDialog(nullptr)->show();
    advance(0.5);
    EXPECT_TRUE(desktop::writeScreenshot(std::string(dir) + "/alert_video.png", 960, 640));
}

}  // namespace
