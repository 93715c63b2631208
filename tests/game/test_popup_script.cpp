// Every generic popup driven the way a tester plays it: through the script
// driver's commands (taps and drags by widget name, the dump), in process on
// the virtual clock. It opens, its buttons act, it closes. Also: popups whose
// layout is missing, and screenshots of each popup when PIZZERIA_SHOTS names
// a folder.
#include <rapidjson/document.h>

#include <cstdlib>

#include "GUI/BuySuccessForm.h"
#include "GUI/PayCheckForm.h"
#include "GUI/SellTipForm.h"
#include "GUI/UnlockItemForm.h"
#include "GUI/UnlockSuccessForm.h"
#include "GUI/UnlockTipForm.h"
#include "hosts/desktop/Screenshot.h"
#include "stage/app/GLView.h"
#include "test_popup_support.h"

using namespace stage;
using popup_test::PopupTest;
using stage::ui::Widget;

namespace {

// Plays the popups through script text: a test opens a form in code, sends taps, drags and waits
// by widget name, and reads the result back from callbacks, saved coins and the ids in a dump.
// script() returns the number of failed lines, so 0 means that each step was carried out. A probe
// form with the hall's id stays on the scene throughout and shows up as 5 in the dumps, so a list
// of just 5 means that the popups have gone. The callbacks count into answers, which is not
// cleared within a test.
class PopupScriptTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // The provider belongs to the driver class, not to one driver, and script() makes a new
        // driver for each call. It therefore stays in force for the whole test, and TearDown has
        // to clear it or it would outlast the fixture.
        desktop::ScriptDriver::setFormsProvider([] { return UIManager::getInstance()->liveWindowIds(); });
        hall = forms_test::ProbeForm::create(WINDOW_ID_HALL);
        scene->addChild(hall, 1);
    }
    void TearDown() override {
        desktop::ScriptDriver::setFormsProvider(nullptr);
        PopupTest::TearDown();
    }
    // The window ids of the live forms, from a dump.
    std::vector<int> dumpedForms() {
        // script() empties the output stream before it runs, so the stream then holds this one
        // dump and can be parsed as a whole.
        EXPECT_EQ(script("dump -\n"), 0) << scriptErr.str();
        rapidjson::Document doc;
        doc.Parse(scriptOut.str().c_str());
        std::vector<int> ids;
        // Unreadable output or a missing list gives an empty result, so the caller's comparison
        // fails instead of the test crashing.
        if (doc.IsObject() && doc.HasMember("forms") && doc["forms"].IsArray())
            for (const auto& v : doc["forms"].GetArray()) ids.push_back(v.GetInt());
        return ids;
    }
    using Ids = std::vector<int>;
    forms_test::ProbeForm* hall = nullptr;
    int answers = 0;
};

TEST_F(PopupScriptTest, ItemObtainedClosesOnATap) {
    BuySuccessForm::create(
        popup_test::kTestPicture, ui::TextureResType::LOCAL, 1.5f, [this](Ref*) { ++answers; }, 20)
        ->show();
    EXPECT_EQ(script("wait 0.5\n"), 0);
    EXPECT_EQ(dumpedForms(), (Ids{5, 36}));
    // The wait gives the popup frames to leave before the next dump.
    EXPECT_EQ(script("tap Img_Icon\nwait 0.1\n"), 0) << scriptErr.str();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(dumpedForms(), Ids{5});
}

// One popup is answered with No and one with Yes, and both rounds count into the same total, which
// must end at 1.
TEST_F(PopupScriptTest, SellTipBuysOnYesAndNotOnNo) {
    for (const char* button : {"Btn_No", "Btn_Yes"}) {
        SCOPED_TRACE(button);
        SellTipForm* tip = SellTipForm::create();
        tip->setPictureName("imgs/material/tomato_icon.png");
        tip->setPrice(12);
        tip->setCallback([this] { ++answers; });
        tip->show();
        EXPECT_EQ(script("wait 0.3\n"), 0);
        EXPECT_EQ(dumpedForms(), (Ids{5, 62}));
        // Btn_Yes is tapped again straight after the first answer, while the popup is closing.
        // After No it must not buy, and after Yes it must not buy a second time.
        EXPECT_EQ(script(std::string("tap ") + button + "\ntap Btn_Yes\nwait 0.5\n"), 0) << scriptErr.str();
        EXPECT_EQ(dumpedForms(), Ids{5});
    }
    EXPECT_EQ(answers, 1);
}

// Starts with 100 coins and ends with 50. The paid popup (34) and the one announcing the unlock
// (72) are both live after the first confirm, and confirming the second one clears both.
TEST_F(PopupScriptTest, UnlockForCoinsPaysAndBothPopupsClose) {
    setCoins(100);
    UnlockItemForm* unlock = UnlockItemForm::create();
    unlock->setKind(UNLOCK_KIND_AVATAR);
    unlock->setItemId(2);
    unlock->show();
    EXPECT_EQ(script("wait 1\ntap Btn_Confirm\nwait 0.5\n"), 0) << scriptErr.str();
    EXPECT_EQ(dumpedForms(), (Ids{5, 34, 72}));
    EXPECT_EQ(coins(), 50);
    // The topmost confirm is the unlocked popup's.
    EXPECT_EQ(script("tap Btn_Confirm\nwait 0.8\n"), 0) << scriptErr.str();
    EXPECT_EQ(dumpedForms(), Ids{5});
    // Still 50: confirming the announcement must not charge again.
    EXPECT_EQ(coins(), 50);
    EXPECT_TRUE(unlocked("Avatar_suit_2"));
    // Exact contents, so a notice sent twice or in the other order fails too. The fixture's
    // observers fill the list.
    EXPECT_EQ(posted, (std::vector<std::string>{"ENotify_RefreshCoin", "ENotify_UnlockItem"}));
}

TEST_F(PopupScriptTest, UnlockForCoinsClosesOnItsCloseButtonAndOnOkOfMessageThree) {
    setCoins(10);
    // Two ways out with too few coins: the close button directly, or a confirm that brings up a
    // message whose OK is then tapped. Each must leave the hall alone on the scene, and the 10
    // coins stay untouched over both rounds.
    for (const char* how : {"tap Btn_Close\n", "tap Btn_Confirm\nwait 0.4\ntap Btn_OK\n"}) {
        SCOPED_TRACE(how);
        UnlockItemForm* unlock = UnlockItemForm::create();
        unlock->setKind(UNLOCK_KIND_BOUNDING);
        unlock->setItemId(3);
        unlock->show();
        EXPECT_EQ(script(std::string("wait 1\n") + how + "wait 1\n"), 0) << scriptErr.str();
        EXPECT_EQ(dumpedForms(), Ids{5});
    }
    EXPECT_EQ(coins(), 10);
}

// The first popup reports its confirm through a callback, the second has none set and is checked
// by its disappearance alone.
TEST_F(PopupScriptTest, UnlockedAndTipCloseOnConfirm) {
    UnlockSuccessForm* medal = UnlockSuccessForm::create();
    medal->setKind(UNLOCK_KIND_MEDAL_CARD);
    medal->setPictureName("imgs/medal/card_1.png");
    medal->setCallback([this](Ref*) { ++answers; });
    medal->show();
    EXPECT_EQ(script("wait 0.3\n"), 0);
    EXPECT_EQ(dumpedForms(), (Ids{5, 72}));
    EXPECT_EQ(script("tap Btn_Confirm\nwait 0.4\n"), 0) << scriptErr.str();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(dumpedForms(), Ids{5});

    UnlockTipForm* tip = UnlockTipForm::create();
    tip->setKind(UNLOCK_KIND_MATERIAL);
    tip->setItemId(16);
    tip->show();
    EXPECT_EQ(script("wait 0.3\n"), 0);
    EXPECT_EQ(dumpedForms(), (Ids{5, 37}));
    EXPECT_EQ(script("tap Btn_Confirm\nwait 0.4\n"), 0) << scriptErr.str();
    EXPECT_EQ(dumpedForms(), Ids{5});
}

TEST_F(PopupScriptTest, ParentsGateOpensOnTheRightTile) {
    PayCheckForm* gate = PayCheckForm::create([this](Ref*) { ++answers; });
    gate->show();
    EXPECT_EQ(script("wait 0.3\n"), 0);
    EXPECT_EQ(dumpedForms(), (Ids{5, 7}));
    Widget* wrong = nullptr;
    // Keeps the last tile whose tag differs from the answer; which one it is does not matter.
    for (Widget* tile : gate->getTiles())
        if (tile->getTag() != gate->getAnswer()) wrong = tile;
    ASSERT_TRUE(wrong);
    // Copied as text before the drags, because the script finds widgets by name and the tile may
    // be gone once the gate has closed.
    const std::string right = gate->tileWithDigit(gate->getAnswer())->getName();
    // A wrong tile must neither answer nor close the gate: the drag of the right tile that follows
    // needs it still open. That second drag gets a longer wait so that the gate can finish
    // closing.
    EXPECT_EQ(script("drag-to " + wrong->getName() + " Panel_Num 0.3\nwait 0.6\n"), 0) << scriptErr.str();
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(script("drag-to " + right + " Panel_Num 0.3\nwait 1.5\n"), 0) << scriptErr.str();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(dumpedForms(), Ids{5});
}

TEST_F(PopupScriptTest, ParentsGateClosesOnItsCloseButton) {
    PayCheckForm::create([this](Ref*) { ++answers; })->show();
    // The back line comes first, so Btn_Close is pressed on a gate that has already been sent a
    // back.
    EXPECT_EQ(script("wait 0.3\nback\ntap Btn_Close\nwait 0.5\n"), 0) << scriptErr.str();
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(dumpedForms(), Ids{5});
}

// A popup whose layout cannot be read leaves again instead of covering the
// screen unanswerable; nothing is bought, and a paid unlock still finishes.
TEST_F(PopupScriptTest, PopupsWithoutTheirLayoutLeave) {
    services_test::TempDir empty;
    // An empty folder as the sole search path makes the layout files impossible to find. SetUp
    // sets the paths afresh for the next test.
    FileUtils::getInstance()->setSearchPaths({empty.str()});
    // The callbacks hold references to these locals, so the popups must be finished with them
    // before the test ends.
    int sold = 0, unlockedDone = 0, gateOpened = 0;
    SellTipForm* tip = SellTipForm::create();
    tip->setCallback([&] { ++sold; });
    tip->show();
    UnlockItemForm::create()->show();
    UnlockTipForm::create()->show();
    UnlockSuccessForm* success = UnlockSuccessForm::create();
    success->setCallback([&](Ref*) { ++unlockedDone; });
    success->show();
    PayCheckForm::create([&](Ref*) { ++gateOpened; })->show();
    EXPECT_EQ(script("wait 0.1\n"), 0);
    EXPECT_EQ(dumpedForms(), Ids{5});
    EXPECT_EQ(sold, 0);
    EXPECT_EQ(gateOpened, 0);
    // Unlike the sale and the gate, this callback does run without its popup, because the step it
    // reports has already been paid for.
    EXPECT_EQ(unlockedDone, 1);
}

// Writes one picture after another from the same scene. Each popup is closed by script before the
// next opens, or it would show up in the following pictures.
TEST_F(PopupScriptTest, Screenshots) {
    const char* dir = std::getenv("PIZZERIA_SHOTS");
    // Skips, which also ends the test here, so ordinary runs write no files.
    if (!dir) GTEST_SKIP() << "set PIZZERIA_SHOTS to a folder to write the pictures";
    const std::string d = std::string(dir) + "/";
    BuySuccessForm::create("imgs/common/ui_reward_0.png", ui::TextureResType::LOCAL, 1.5f, nullptr, 20)->show();
    // The amount text rises 200 in 1.5 s, so at 0.4 s it is caught about 53 above its start.
    advance(0.4);
    EXPECT_TRUE(desktop::writeScreenshot(d + "popup_buy_success.png", 960, 640));
    script("tap Panel_Game\n");

    SellTipForm* tip = SellTipForm::create();
    tip->setPictureName("imgs/material/tomato_icon.png");
    tip->setPrice(12);
    tip->show();
    advance(0.5);
    EXPECT_TRUE(desktop::writeScreenshot(d + "popup_sell_tip.png", 960, 640));
    script("tap Btn_No\nwait 0.5\n");

    // Too few coins on purpose: the confirm further down then leads to the message that the second
    // unlock picture shows.
    setCoins(10);
    UnlockItemForm* unlock = UnlockItemForm::create();
    unlock->setKind(UNLOCK_KIND_STIR_TOOL);
    unlock->setItemId(151);
    unlock->show();
    advance(1.0);
    EXPECT_TRUE(desktop::writeScreenshot(d + "popup_unlock_item.png", 960, 640));
    script("tap Btn_Confirm\nwait 0.5\n");
    EXPECT_TRUE(desktop::writeScreenshot(d + "popup_unlock_no_coins.png", 960, 640));
    script("tap Btn_OK\nwait 1\n");

    UnlockSuccessForm* success = UnlockSuccessForm::create();
    success->setPictureName("imgs/avatar/ui_suit_2.png");
    success->show();
    advance(0.5);
    EXPECT_TRUE(desktop::writeScreenshot(d + "popup_unlock_success.png", 960, 640));
    script("tap Btn_Confirm\nwait 0.5\n");

    UnlockTipForm* tipForm = UnlockTipForm::create();
    tipForm->setKind(UNLOCK_KIND_MATERIAL);
    tipForm->setItemId(16);
    tipForm->show();
    advance(0.5);
    EXPECT_TRUE(desktop::writeScreenshot(d + "popup_unlock_tip.png", 960, 640));
    script("tap Btn_Confirm\nwait 0.5\n");

    PayCheckForm* gate = PayCheckForm::create(nullptr);
    gate->show();
    advance(0.5);
    Widget* wrong = nullptr;
    for (Widget* t : gate->getTiles())
        if (t->getTag() != gate->getAnswer()) wrong = t;
    // A wrong tile is dragged first, so the picture shows the gate after a failed try, and the
    // gate is still there for Btn_Close.
    script("drag-to " + wrong->getName() + " Panel_Num 0.3\nwait 0.5\n");
    EXPECT_TRUE(desktop::writeScreenshot(d + "popup_pay_check.png", 960, 640));
    script("tap Btn_Close\nwait 0.5\n");
}

// A wider window: the popups still cover it and sit in its middle.
TEST_F(PopupScriptTest, ScreenshotsWide) {
    const char* dir = std::getenv("PIZZERIA_SHOTS");
    if (!dir) GTEST_SKIP() << "set PIZZERIA_SHOTS to a folder to write the pictures";
    const std::string d = std::string(dir) + "/wide_";
    GLView* view = GLView::create("shots", Size(1136, 640));
    // Design size equals window size, so one design unit is one pixel and layout positions can be
    // read directly in the picture.
    view->setDesignResolutionSize(1136, 640, ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    // About 1.183. The base TearDown puts back the scale it saved, so the wide layout does not
    // leak into other tests.
    GAME_SCALE_X = 1136.0f / 960;

    SellTipForm* tip = SellTipForm::create();
    tip->setPictureName("imgs/material/tomato_icon.png");
    tip->setPrice(12);
    tip->show();
    advance(0.5);
    // Half of 1136 is 568; a box still placed for the 960 window would sit at 480.
    EXPECT_EQ(widget(tip->getRoot(), "Img_Center")->getPosition(), Vec2(568, 320));
    EXPECT_TRUE(desktop::writeScreenshot(d + "popup_sell_tip.png", 1136, 640));
    script("tap Btn_No\nwait 0.5\n");

    PayCheckForm* gate = PayCheckForm::create(nullptr);
    gate->show();
    advance(0.5);
    EXPECT_TRUE(desktop::writeScreenshot(d + "popup_pay_check.png", 1136, 640));
    script("tap Btn_Close\nwait 0.5\n");
}

}  // namespace
