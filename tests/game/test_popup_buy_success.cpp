// The item-obtained popup: what it shows, the rising amount, and the tap
// that closes it.
#include <cmath>

#include "GUI/BuySuccessForm.h"
#include "stage/anim/ParticleSystem.h"
#include "stage/ui/Button.h"
#include "stage/ui/Layout.h"
#include "test_popup_support.h"

using namespace stage;
using popup_test::PopupTest;

namespace {

using popup_test::kTestPicture;
using popup_test::kTestPictureSide;

// Opens the item-obtained popup in a running scene, moves the clock or taps, and checks what is on
// screen, what the callback received and whether the popup is still attached. Most tests go
// through open(), which creates and shows the form and runs one frame, so its animations have
// already started when a test looks. The returned reference keeps the form alive after a tap has
// taken it off the scene, which is why its parent can still be asked for then.
class BuySuccessTest : public PopupTest {
protected:
    RefPtr<BuySuccessForm> open(int amount, BuySuccessForm::CloseCallback cb = nullptr, float scale = 1.5f) {
        RefPtr<BuySuccessForm> form(
            BuySuccessForm::create(kTestPicture, ui::TextureResType::LOCAL, scale, std::move(cb), amount));
        // An EXPECT, because the ASSERT macros return without a value and so cannot be used in a
        // function that returns one. The null check below keeps a failed create from crashing on
        // show().
        EXPECT_TRUE(form);
        if (form) form->show();
        frames(1);
        return form;
    }
};

TEST_F(BuySuccessTest, CoversTheWindowWithTheLightParticlesAndPicture) {
    auto form = open(0);
    ASSERT_TRUE(onScene(form.get()));
    EXPECT_EQ(form->getLocalZOrder(), 10);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_BUY_SUCCESS), form.get());

    ui::Layout* panel = form->getPanel();
    EXPECT_EQ(panel->getContentSize(), director->getWinSize());
    EXPECT_TRUE(panel->isTouchEnabled());
    EXPECT_TRUE(panel->isSwallowTouches());
    EXPECT_EQ(panel->getBackGroundColor(), Color3B::BLACK);
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 150);

    // Half of the 960 x 640 window.
    const Vec2 centre(480, 320);
    EXPECT_EQ(form->getLight()->getPosition(), centre);
    EXPECT_EQ(form->getLight()->getRenderFile(), BuySuccessForm::kLightPicture);
    EXPECT_EQ(form->getPicture()->getPosition(), centre);
    EXPECT_FLOAT_EQ(form->getPicture()->getScaleX(), 1.5f);
    EXPECT_EQ(form->getPicture()->getRenderFile(), kTestPicture);
    EXPECT_GT(form->getPicture()->getLocalZOrder(), form->getLight()->getLocalZOrder());

    // The panel holds the light and the picture as well, so the particle systems are picked out by
    // type instead of counting all children.
    int particles = 0;
    for (Node* child : panel->getChildren())
        if (dynamic_cast<ParticleSystem*>(child)) ++particles;
    EXPECT_EQ(particles, 2);
}

TEST_F(BuySuccessTest, LightTurnsOnceEveryTwoSeconds) {
    auto form = open(0);
    const float start = form->getLight()->getRotation();
    advance(1.0);
    // A full turn in two seconds is 180 degrees a second, so one second gives half a turn. The
    // tolerance of 7 degrees is worth about 0.04 s of turning. fmod keeps the sign, so a turn the
    // other way would give -180 and fail.
    EXPECT_NEAR(std::fmod(form->getLight()->getRotation() - start, 360.0f), 180.0f, 7.0f);
    advance(10.0);
    EXPECT_TRUE(onScene(form.get()));  // only a tap closes it
}

TEST_F(BuySuccessTest, AmountTextOnlyFromOne) {
    struct Case {
        int amount;
        const char* text;  // null: no text
    };
    // Zero and a negative amount lie on the silent side of the limit, and 1 is the first amount
    // that gets a text. The number itself is stored unchanged in each case, even -3.
    for (const Case& c : {Case{0, nullptr}, Case{-3, nullptr}, Case{1, "+1"}, Case{25, "+25"}}) {
        SCOPED_TRACE(c.amount);
        auto form = open(c.amount);
        ui::Text* amount = form->getAmountText();
        if (!c.text) {
            EXPECT_EQ(amount, nullptr);
        } else {
            ASSERT_NE(amount, nullptr);
            EXPECT_EQ(amount->getString(), c.text);
            EXPECT_EQ(amount->getLocalZOrder(), 99);
            EXPECT_EQ(amount->getFontName(), BuySuccessForm::kAmountFont);
            EXPECT_EQ(amount->getParent(), form.get());
        }
        EXPECT_EQ(form->getNumber(), c.amount);
        // Takes the popup away so that the next case opens on a scene without it.
        form->removeFromParent();
    }
}

TEST_F(BuySuccessTest, AmountRisesTwoHundredThenGoes) {
    auto form = open(5);
    ui::Text* amount = form->getAmountText();
    ASSERT_NE(amount, nullptr);
    // It starts at the picture's lower edge, measured without the 1.5 scale.
    const Vec2 start(480, 320 - kTestPictureSide / 2);
    EXPECT_NEAR(amount->getPositionX(), start.x, 0.01);
    EXPECT_NEAR(amount->getPositionY(), start.y, 3.0);  // at most a frame of the rise
    // Half of the 200 is covered after 0.75 s, which puts the whole rise at 1.5 s. The next step
    // ends at 1.55 s, just past the end, when the text must be gone while popup, picture and light
    // stay.
    advance(0.75);
    EXPECT_NEAR(amount->getPositionY(), start.y + 100, 3.0);
    advance(0.8);
    EXPECT_EQ(form->getAmountText(), nullptr);
    EXPECT_TRUE(onScene(form.get()));
    EXPECT_EQ(form->getPicture()->getParent(), form->getPanel());
    EXPECT_EQ(form->getLight()->getParent(), form->getPanel());
}

TEST_F(BuySuccessTest, TapAnywhereCallsBackOnceAndRemovesAtOnce) {
    // A button below the popup must not see the tap.
    auto* below = ui::Button::create();
    below->setContentSize(Size(960, 640));
    below->ignoreContentAdaptWithSize(false);
    below->setPosition(Vec2(480, 320));
    below->setTouchEnabled(true);
    int belowClicks = 0;
    below->addClickEventListener([&](Ref*) { ++belowClicks; });
    scene->addChild(below, 1);

    // Keeps each argument, so one comparison shows both how often the callback ran and that it was
    // given the popup itself.
    std::vector<Ref*> calls;
    auto form = open(3, [&](Ref* popup) { calls.push_back(popup); });
    audio()->clearCalls();
    // Close to a corner, far from the picture in the middle, to show that the whole window
    // answers. No time is advanced before the parent is checked, so the removal cannot wait for an
    // animation.
    tapAt(Vec2(20, 20));
    EXPECT_EQ(calls, std::vector<Ref*>{form.get()});
    EXPECT_EQ(form->getParent(), nullptr);
    EXPECT_EQ(effectCount(50), 1);
    EXPECT_EQ(belowClicks, 0);
    tapAt(Vec2(20, 20));  // the popup is gone: the button answers now
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(BuySuccessTest, TapWithoutCallbackOnlyCloses) {
    auto form = open(0);
    tapAt(Vec2(480, 320));
    EXPECT_EQ(form->getParent(), nullptr);
}

// The text is not made afresh from a later number: after setNumber(40) the popup opened with 0
// still has none.
TEST_F(BuySuccessTest, SettingTheNumberLaterChangesNothingOnScreen) {
    auto form = open(0);
    form->setNumber(40);
    EXPECT_EQ(form->getNumber(), 40);
    frames(2);
    EXPECT_EQ(form->getAmountText(), nullptr);
}

TEST_F(BuySuccessTest, OpenerMayHostItOnItsOwnForm) {
    auto* owner = forms_test::ProbeForm::create(WINDOW_ID_HALL);
    scene->addChild(owner, 1);
    BuySuccessForm* form = BuySuccessForm::create(kTestPicture, ui::TextureResType::LOCAL, 1, nullptr, 0);
    ASSERT_TRUE(form);
    // Added by hand in place of show(), so closing has to detach the popup from whatever parent it
    // has, not from the scene. The test keeps no reference to the form, so after the tap it looks
    // at the owner alone.
    owner->addChild(form, 10);
    frames(1);
    tap(form->getPicture());
    EXPECT_TRUE(owner->getChildren().empty());
}

}  // namespace
