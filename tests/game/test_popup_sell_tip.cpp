// The buy-for-coins popup: built on entering, Yes buys once after the
// closing animation, No only closes.
#include "GUI/SellTipForm.h"
#include "test_popup_support.h"

using namespace stage;
using popup_test::PopupTest;

namespace {

using popup_test::kTestPicture;
using popup_test::kTestPictureSide;

// Opens the buy-for-coins popup with a picture, a price and a callback that counts purchases, then
// taps its buttons and moves the clock past the closing animation. open() sets the fields before
// show(), because the popup builds its content from them as it enters. The tests mostly wait 0.3 s
// for the opening animation before they touch a button. The returned reference keeps the form
// alive after closing, so its parent and root can still be checked.
class SellTipTest : public PopupTest {
protected:
    RefPtr<SellTipForm> open(int price = 35) {
        RefPtr<SellTipForm> tip(SellTipForm::create());
        EXPECT_TRUE(tip);
        tip->setPictureName(kTestPicture);
        tip->setPrice(price);
        tip->setCallback([this] { ++bought; });
        tip->show();
        frames(1);
        return tip;
    }
    // Adds up over all popups a test opens, so a test with several cases has to clear it itself.
    int bought = 0;
};

TEST_F(SellTipTest, ShowsTheFieldsSetBeforeEntering) {
    auto tip = open(35);
    ASSERT_TRUE(onScene(tip.get()));
    EXPECT_EQ(tip->getLocalZOrder(), 10);
    Node* root = tip->getRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(textOf(root, "Txt_Coin"), "35");

    ui::ImageView* icon = tip->getIcon();
    EXPECT_EQ(icon->getRenderFile(), kTestPicture);
    EXPECT_EQ(icon->getContentSize(), Size(kTestPictureSide, kTestPictureSide));  // its own size
    const float bgHeight = widget(root, "Img_IconBg")->getContentSize().height;
    // The 8 x 8 picture keeps its content size and is scaled until it is as high as its
    // background; a background 80 high would give a scale of 10. Both axes use the height, so the
    // picture is not distorted.
    EXPECT_FLOAT_EQ(icon->getScaleX() * kTestPictureSide, bgHeight);
    EXPECT_FLOAT_EQ(icon->getScaleY() * kTestPictureSide, bgHeight);

    ui::Widget* panel = widget(root, "Panel_Game");
    EXPECT_EQ(panel->getContentSize(), director->getWinSize());
    EXPECT_TRUE(panel->isTouchEnabled());

    ui::Widget* box = widget(root, "Img_Center");
    EXPECT_EQ(box->getPosition(), Vec2(480, 320));
    // The box grows while opening and must be at full size by now.
    advance(0.25);
    EXPECT_FLOAT_EQ(box->getScaleX(), 1.0f);
}

TEST_F(SellTipTest, YesBuysOnceAfterTheClosingAnimation) {
    auto tip = open();
    advance(0.3);
    ui::Widget* yes = widget(tip->getRoot(), "Btn_Yes");
    audio()->clearCalls();
    tap(yes);
    EXPECT_EQ(effectCount(50), 1);
    EXPECT_EQ(effectCount(52), 1);
    EXPECT_EQ(bought, 0);  // not before the box has shrunk
    // The two steps bracket the closing animation: no purchase at 0.2 s after the tap, exactly one
    // at 0.35 s. By then the popup has also let go of its root, so the button pointer must not be
    // used any more.
    advance(0.2);
    EXPECT_EQ(bought, 0);
    advance(0.15);
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(tip->getParent(), nullptr);
    EXPECT_EQ(tip->getRoot(), nullptr);
}

TEST_F(SellTipTest, NoClosesWithoutBuying) {
    auto tip = open();
    advance(0.3);
    tap(widget(tip->getRoot(), "Btn_No"));
    advance(0.5);
    EXPECT_EQ(bought, 0);
    EXPECT_EQ(tip->getParent(), nullptr);
}

// A second press while the popup closes must not start a second purchase.
TEST_F(SellTipTest, FirstAnswerLocksBothButtons) {
    // Covers the same button twice and both mixed orders. The first answer decides: one purchase
    // when it was Yes, none when it was No.
    struct Case {
        const char* first;
        const char* second;
        int bought;
    };
    for (const Case& c : {Case{"Btn_Yes", "Btn_Yes", 1}, Case{"Btn_Yes", "Btn_No", 1}, Case{"Btn_No", "Btn_Yes", 0}}) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        bought = 0;
        auto tip = open();
        advance(0.3);
        Node* root = tip->getRoot();
        // Both points are taken before the first tap, because the box shrinks while closing and
        // its buttons shift with it.
        const Vec2 first = centreOf(widget(root, c.first));
        const Vec2 second = centreOf(widget(root, c.second));
        audio()->clearCalls();
        tapAt(first);
        tapAt(second);
        EXPECT_TRUE(tip->isClosing());
        EXPECT_EQ(effectCount(52), 1);  // one closing, not two
        // Far longer than the closing takes, so a second purchase started by the late tap would
        // have been counted by now.
        advance(1.0);
        EXPECT_EQ(bought, c.bought);
        EXPECT_EQ(tip->getParent(), nullptr);
    }
}

TEST_F(SellTipTest, YesWithoutCallbackOnlyCloses) {
    // Built by hand because open() always sets a callback, and this test needs a popup without
    // one.
    RefPtr<SellTipForm> tip(SellTipForm::create());
    tip->setPictureName(kTestPicture);
    tip->show();
    frames(1);
    advance(0.3);
    tap(widget(tip->getRoot(), "Btn_Yes"));
    advance(0.5);
    EXPECT_EQ(tip->getParent(), nullptr);
}

TEST_F(SellTipTest, BackKeyDoesNothing) {
    auto tip = open();
    advance(0.3);
    back();
    advance(0.5);
    EXPECT_TRUE(onScene(tip.get()));
    // The key is not passed on either: no go-back notice reaches the fixture.
    EXPECT_EQ(goBackNotices, 0);
}

TEST_F(SellTipTest, TouchesBelowThePopupAreSwallowed) {
    auto* below = forms_test::ProbeForm::create(WINDOW_ID_HALL);
    scene->addChild(below, 1);
    auto* button = ui::Widget::create();
    button->setContentSize(Size(960, 640));
    // Anchored at its lower left corner, the button spans the whole 960 x 640 window from the
    // origin, so a tap anywhere that got through would be counted.
    button->setAnchorPoint(Vec2::ZERO);
    button->setTouchEnabled(true);
    int presses = 0;
    button->addClickEventListener([&](Ref*) { ++presses; });
    below->addChild(button);
    auto tip = open();
    advance(0.3);
    // Near two opposite corners, away from the box in the middle. Such taps must neither reach the
    // button below nor close the popup.
    tapAt(Vec2(30, 30));
    tapAt(Vec2(930, 610));
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(onScene(tip.get()));
}

}  // namespace
