// The message box: its buttons per mode, each button's value reaching the
// callback once after the closing animation, the native ad of the leave
// dialogs, the video and rating panels, and its layout in the window.
#include <gtest/gtest.h>

#include <algorithm>

#include "GUI/AlertDialog.h"
#include "stage/ui/Layout.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Text.h"
#include "test_form_support.h"

using namespace stage;
using namespace stage::ui;
using forms_test::FormTest;
using forms_test::ProbeForm;

namespace {

// Drives real message boxes through simulated taps and time, and reads the outcome from two
// places: the values passed to the callback and the calls noted by the fixture's host. open puts a
// main form into the scene the first time, then shows a box and waits until its opening animation
// is over, so tests can tap at once. A test that looks at the animation itself, or needs one of
// the other dialog kinds, creates its box directly and advances the time on its own.
class AlertTest : public FormTest {
protected:
    // A box shown over a main form, opened (0.2 s), with a recording callback.
    AlertDialog* open(int msgId, bool confirm, bool withCallback = true) {
        // Tests that open several boxes keep the same main form, and a test may put its own in
        // place first.
        if (!mainForm) {
            mainForm = ProbeForm::create(WINDOW_ID_HALL);
            scene->addChild(mainForm, 1);
        }
        AlertDialog::Callback cb;
        if (withCallback) cb = [this](AlertDialogButtonEnum v) { values.push_back(v); };
        AlertDialog* box = AlertDialog::createDialog(msgId, confirm, cb);
        EXPECT_TRUE(box);
        box->show();
        advance(0.2);
        return box;
    }
    Widget* part(AlertDialog* box, const std::string& name) { return widget(box->getRoot(), name); }
    // A missing widget counts as not shown, so an EXPECT_FALSE on this also passes for a wrong
    // name; the tests that check the missed lookups cover that.
    static bool shownOnScreen(Widget* w) { return w && w->isAncestorsVisible(); }
    std::string text(AlertDialog* box, const std::string& panel) {
        auto* label = dynamic_cast<Text*>(widget(part(box, panel), "Label_Content"));
        return label ? label->getString() : "<none>";
    }
    bool registered() { return UIManager::getInstance()->findForm(WINDOW_ID_ALERT_DIALOG) != nullptr; }

    ProbeForm* mainForm = nullptr;
    std::vector<int> values;
};

TEST_F(AlertTest, EachButtonsValueReachesTheCallbackOnceAfterTheCloseAnimation) {
    struct Case {
        int msg;
        bool confirm;
        const char* button;
        int value;
    };
    const Case cases[] = {
        {1, true, "Btn_Yes", 0}, {13, true, "Btn_No", 3}, {3, false, "Btn_OK", 2}, {22, false, "Btn_OK", 2}};
    // Messages 1 and 13 with confirm would otherwise show a native ad, which changes the box's
    // scale and place.
    host.nativeAdReady = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        values.clear();
        AlertDialog* box = open(c.msg, c.confirm);
        Widget* button = part(box, c.button);
        ASSERT_TRUE(shownOnScreen(button));
        tap(button);  // released on the second frame
        // The callback waits for the closing animation: nothing after 0.25 s, the value after 0.3
        // s. The form itself is looked for two frames later, once its removal has gone through.
        advance(0.25);
        EXPECT_TRUE(values.empty());
        EXPECT_TRUE(registered());
        advance(0.05);
        EXPECT_EQ(values, std::vector<int>{c.value});
        frames(2);
        EXPECT_FALSE(registered());
        // A further second would bring to light a second call of the callback.
        advance(1);
        EXPECT_EQ(values.size(), 1u);
    }
}

TEST_F(AlertTest, ConfirmShowsYesAndNoOtherwiseOnlyOK) {
    host.nativeAdReady = false;
    // The count is shared by all users of the reader, so it starts at zero here to make the final
    // check speak for these two boxes only.
    LayoutReader::resetMissedLookups();
    AlertDialog* confirm = open(13, true);
    EXPECT_TRUE(shownOnScreen(part(confirm, "Btn_Yes")));
    EXPECT_TRUE(shownOnScreen(part(confirm, "Btn_No")));
    EXPECT_FALSE(shownOnScreen(part(confirm, "Btn_OK")));
    EXPECT_FALSE(shownOnScreen(part(confirm, "Btn_Video")));
    EXPECT_EQ(text(confirm, "Panel_Dialog"), "Go back to the step before?");
    confirm->removeFromParent();
    AlertDialog* ok = open(3, false);
    EXPECT_FALSE(shownOnScreen(part(ok, "Btn_Yes")));
    EXPECT_FALSE(shownOnScreen(part(ok, "Btn_No")));
    EXPECT_TRUE(shownOnScreen(part(ok, "Btn_OK")));
    EXPECT_EQ(text(ok, "Panel_Dialog"), "Oops! You need more coins. Serve more customers to earn coins.");
    // Every widget the box looks up is in the layout.
    EXPECT_EQ(LayoutReader::missedLookups(AlertDialog::kLayoutFile), 0);
}

// An unknown message id must still give a box that can be closed: the label is there but empty,
// and OK is shown.
TEST_F(AlertTest, AMessageWithoutTextShowsAnEmptyBox) {
    AlertDialog* box = open(999, false);
    EXPECT_EQ(text(box, "Panel_Dialog"), "");
    EXPECT_TRUE(shownOnScreen(part(box, "Btn_OK")));
}

TEST_F(AlertTest, TheFirstPressLocksEveryButton) {
    host.nativeAdReady = false;
    AlertDialog* box = open(1, true);
    Widget* yes = part(box, "Btn_Yes");
    Widget* no = part(box, "Btn_No");
    tap(yes);
    tap(no);  // within the close animation
    tap(yes);
    advance(1);
    EXPECT_EQ(values, std::vector<int>{0});
    // The two ignored taps must not play the effect again either.
    EXPECT_EQ(effectCount(52), 1);
}

TEST_F(AlertTest, TheBoxOpensCentredAt065OfTheWindowAndSwallowsEveryTouch) {
    host.nativeAdReady = false;
    int below = 0;
    ProbeForm* form = ProbeForm::create(WINDOW_ID_HALL);
    scene->addChild(form, 1);
    mainForm = form;
    auto* button = Layout::create();
    // Fills the whole 960 x 640 window under the box, so a touch that slipped through anywhere
    // would raise the counter.
    button->setContentSize(Size(960, 640));
    button->setTouchEnabled(true);
    button->addClickEventListener([&](Ref*) { ++below; });
    form->addChild(button);

    AlertDialog* box = AlertDialog::createDialog(3, false, nullptr);
    box->show();
    EXPECT_EQ(box->getLocalZOrder(), 10);
    Widget* dialog = part(box, "Img_Dialog");
    // The box grows from 0 past its full size to 1.05 at 0.1 s and settles at 1 by 0.2 s; the
    // steps below check each of these points.
    EXPECT_EQ(dialog->getScaleX(), 0);
    EXPECT_EQ(effectCount(51), 1);
    advance(0.1);
    EXPECT_NEAR(dialog->getScaleX(), 1.05f, 1e-4);
    advance(0.1);
    EXPECT_NEAR(dialog->getScaleX(), 1.0f, 1e-4);
    const Vec2 centre = centreOf(dialog);
    EXPECT_NEAR(centre.x, 480, 0.01);
    // 0.65 of the height of 640 is 416.
    EXPECT_NEAR(centre.y, 0.65 * 640, 0.01);
    EXPECT_EQ(host.count("showNativeAd"), 0);

    tapAt(Vec2(20, 20));  // outside the box, on the dimmed panel
    tapAt(Vec2(940, 620));
    back();  // the back key does nothing, and nothing below hears it
    EXPECT_EQ(below, 0);
    EXPECT_EQ(goBackNotices, 0);
    EXPECT_TRUE(registered());
}

TEST_F(AlertTest, ALeaveDialogMakesRoomForANativeAdWhenTheHostHasOne) {
    host.nativeAdReady = true;
    AlertDialog* box = open(1, true);
    EXPECT_TRUE(box->isShowingNativeAd());
    Widget* dialog = part(box, "Img_Dialog");
    EXPECT_NEAR(dialog->getScaleX(), 0.69f, 1e-4);
    EXPECT_NEAR(centreOf(dialog).y, 0.75 * 640, 0.01);
    // Below the box: x = cx - w/2, y = cy - h/2 - a, a = H - h - 50, with the box's
    // unscaled size.
    const Size size = dialog->getContentSize();
    // The height left for the ad: with a box 400 high it would be 640 - 400 - 50 = 190.
    const int a = static_cast<int>(640 - size.height - 50);
    // The two 480s differ in origin: the first is half the width of 960, the second is the box's
    // centre height, 0.75 * 640. For a box 400 high the ad's y would be 480 - 200 - 190 = 90.
    const std::string rect = "showNativeAd " + std::to_string(static_cast<int>(480 - size.width / 2)) + " " +
                             std::to_string(static_cast<int>(480 - size.height / 2 - a)) + " " +
                             std::to_string(static_cast<int>(size.width)) + " " + std::to_string(a);
    EXPECT_EQ(host.count("showNativeAd"), 1);
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), rect), host.calls.end()) << rect;
    EXPECT_GE(a, 1);

    // The ad goes at the press already, before the closing animation has run and the callback is
    // called.
    tap(part(box, "Btn_Yes"));
    EXPECT_EQ(host.count("hideNativeAd"), 1);
    advance(0.3);
    EXPECT_EQ(values, std::vector<int>{0});
}

TEST_F(AlertTest, OnlyTheConfirmedLeaveDialogsAskForAnAd) {
    host.nativeAdReady = true;
    struct Case {
        int msg;
        bool confirm;
        bool ad;
    };
    // Message 10 appears with and without confirm, and message 3 with it, to show that neither the
    // message nor the flag is enough alone.
    for (const Case& c : {Case{1, true, true}, Case{10, true, true}, Case{13, true, true}, Case{10, false, false},
                          Case{3, true, false}, Case{22, false, false}}) {
        SCOPED_TRACE(c.msg);
        // Drops the calls of the case before, so the count below belongs to this box.
        host.clear();
        AlertDialog* box = open(c.msg, c.confirm);
        EXPECT_EQ(box->isShowingNativeAd(), c.ad);
        EXPECT_EQ(host.count("showNativeAd"), c.ad ? 1 : 0);
        EXPECT_NEAR(part(box, "Img_Dialog")->getScaleX(), c.ad ? 0.69f : 1.0f, 1e-4);
        // This box leaves without a button press, the step that hides the ad in the test above, so
        // the ad is hidden by hand before the next case.
        box->removeFromParent();
        MavSDK::HideNativeAd();
    }
    // No ad ready: full size at 0.65.
    host.nativeAdReady = false;
    AlertDialog* box = open(1, true);
    EXPECT_FALSE(box->isShowingNativeAd());
    EXPECT_NEAR(centreOf(part(box, "Img_Dialog")).y, 0.65 * 640, 0.01);
}

// By the sum used for the leave dialog, the room would be 380 - h - 50 = 330 - h, so a box at
// least 330 high leaves none even though the host has an ad ready.
TEST_F(AlertTest, NoRoomBelowTheBoxMeansNoAd) {
    // A window so low that the box leaves no room: 960 x 380.
    GLView* view = GLView::create("low", Size(960, 380));
    view->setDesignResolutionSize(960, 380, ResolutionPolicy::SHOW_ALL);
    // The view is swapped before the box is created, so that the layout is worked out for the low
    // window.
    director->setOpenGLView(view);
    host.nativeAdReady = true;
    AlertDialog* box = open(1, true);
    EXPECT_FALSE(box->isShowingNativeAd());
    EXPECT_EQ(host.count("showNativeAd"), 0);
    EXPECT_NEAR(part(box, "Img_Dialog")->getScaleX(), 1.0f, 1e-4);
}

TEST_F(AlertTest, InAWiderWindowThePanelStillCoversEverythingAndTheBoxIsCentred) {
    GLView* view = GLView::create("wide", Size(1136, 640));
    view->setDesignResolutionSize(1136, 640, ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    host.nativeAdReady = false;
    AlertDialog* box = open(3, false);
    const Rect panel = part(box, "Panel_Game")->getWorldBoundingBox();
    EXPECT_EQ(panel.size, Size(1136, 640));
    // Half of 1136 is 568; a box still placed for the 960 window would stand at 480.
    EXPECT_NEAR(centreOf(part(box, "Img_Dialog")).x, 568, 0.01);
}

// This dialog uses the same layout file as the plain box but shows another panel, so its text is
// read from Panel_Video and the plain OK button must stay hidden.
TEST_F(AlertTest, TheVideoPanelReportsTen) {
    LayoutReader::resetMissedLookups();
    AlertDialog* box = AlertDialog::createWatchVideoDialog([this](AlertDialogButtonEnum v) { values.push_back(v); });
    box->show();
    advance(0.2);
    EXPECT_EQ(box->getMsgID(), 8);
    EXPECT_FALSE(shownOnScreen(part(box, "Btn_OK")));
    EXPECT_TRUE(shownOnScreen(part(box, "Btn_Video")));
    EXPECT_FALSE(shownOnScreen(part(box, "Btn_RATE")));
    EXPECT_FALSE(shownOnScreen(part(box, "Img_Star")));
    EXPECT_EQ(text(box, "Panel_Video"), "Watch a short video to get a free gift?");
    EXPECT_EQ(LayoutReader::missedLookups(AlertDialog::kLayoutFile), 0);
    tap(part(box, "Btn_Video"));
    advance(0.3);
    EXPECT_EQ(values, std::vector<int>{10});
}

TEST_F(AlertTest, TheRatingPanelReportsElevenThenOpensTheRatingPage) {
    AlertDialog* box = AlertDialog::createRateDialog([this](AlertDialogButtonEnum v) {
        values.push_back(v);
        EXPECT_EQ(host.count("comment"), 0);  // the page opens after the callback
    });
    box->show();
    advance(0.2);
    EXPECT_TRUE(shownOnScreen(part(box, "Btn_RATE")));
    EXPECT_TRUE(shownOnScreen(part(box, "Img_Star")));
    EXPECT_FALSE(shownOnScreen(part(box, "Btn_Video")));
    tap(part(box, "Btn_RATE"));
    advance(0.3);
    EXPECT_EQ(values, std::vector<int>{11});
    // Together with the zero checked inside the callback, this fixes the order: first the value,
    // then one request for the page.
    EXPECT_EQ(host.count("comment"), 1);
}

// The close button reports nothing at all, unlike closeForm called directly, which passes 1.
TEST_F(AlertTest, ThePanelsCloseButtonClosesWithoutACallback) {
    AlertDialog* box = AlertDialog::createRateDialog([this](AlertDialogButtonEnum v) { values.push_back(v); });
    box->show();
    advance(0.2);
    tap(part(box, "Btn_Close"));
    advance(0.4);
    EXPECT_TRUE(values.empty());
    EXPECT_FALSE(registered());
    EXPECT_EQ(host.count("comment"), 0);
}

TEST_F(AlertTest, ClosingByTheHookReportsThatNoButtonWasPressed) {
    AlertDialog* box = open(3, false);
    box->closeForm(nullptr);
    // The second call comes while the box is already closing and must not add another value.
    box->closeForm(nullptr);
    advance(0.3);
    EXPECT_EQ(values, std::vector<int>{1});
}

// OK must close the box even though there is no callback to call.
TEST_F(AlertTest, AnEmptyCallbackIsSkipped) {
    AlertDialog* box = open(3, false, false);
    tap(part(box, "Btn_OK"));
    advance(0.4);
    EXPECT_FALSE(registered());
}

TEST_F(AlertTest, EnteringAgainAfterAPushedSceneKeepsTheBoxAsItIs) {
    AlertDialog* box = open(3, false);
    Node* root = box->getRoot();
    // Pushing a scene makes the box leave the stage and popping it makes the box enter again,
    // without being created anew.
    director->pushScene(Scene::create());
    frames(2);
    director->popScene();
    frames(2);
    EXPECT_EQ(box->getRoot(), root);
    // The same root and a single child show that entering again did not build the layout a second
    // time; the tap then shows that the button still reports just once.
    EXPECT_EQ(box->getChildrenCount(), 1u);
    tap(part(box, "Btn_OK"));
    advance(0.3);
    EXPECT_EQ(values, std::vector<int>{2});
}

}  // namespace
