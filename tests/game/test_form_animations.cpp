// The shared animations and widget operations of the form base: end states
// and timings on the virtual clock, the button debounce, home points, and
// the popup opening and closing with and without removing the form.
#include <gtest/gtest.h>

#include "Utils/MavUtils.h"
#include "stage/actions/Actions.h"
#include "stage/ui/Button.h"
#include "stage/ui/Layout.h"
#include "test_form_support.h"

using namespace stage;
using namespace stage::ui;
using forms_test::FormTest;
using forms_test::ProbeForm;

namespace {

// Scales come out of float interpolation over many small frames, so they are compared within this
// margin and not for equality.
constexpr float kTol = 1e-4f;

// Checks both axes, since a squash has different x and y at the same moment. The do/while wrapper
// makes it one statement, usable in an unbraced if. The node expression is evaluated twice, so it
// must have no side effects.
#define EXPECT_SCALE(node, sx, sy)                    \
    do {                                              \
        EXPECT_NEAR((node)->getScaleX(), (sx), kTol); \
        EXPECT_NEAR((node)->getScaleY(), (sy), kTol); \
    } while (0)

// The pointers are plain: the scene owns the form and the form owns the node, so removing the form
// from the scene can end both. The node is a bare Node, which keeps these tests free of touch
// state.
class FormAnimationTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        form = ProbeForm::create(WINDOW_ID_HALL);
        scene->addChild(form, 1);
        node = Node::create();
        form->addChild(node);
    }
    ProbeForm* form = nullptr;
    Node* node = nullptr;
};

// The squash takes three steps of 0.1 s, and the callback waits for the last of them. The longer
// scaling started first would fight over the same scale, so the final count of zero running
// actions also proves it was stopped and not just overtaken.
TEST_F(FormAnimationTest, ButtonSquashEndsAtOneThenRunsTheCallbackOnce) {
    int calls = 0;
    node->runAction(ScaleTo::create(5, 3));  // stopped by the squash
    form->ButtonAction(node, [&] { ++calls; });
    advance(0.1);
    EXPECT_SCALE(node, 1.3f, 0.7f);
    advance(0.1);
    EXPECT_SCALE(node, 0.7f, 1.3f);
    EXPECT_EQ(calls, 0);
    advance(0.1);
    EXPECT_SCALE(node, 1, 1);
    EXPECT_EQ(calls, 1);
    advance(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    form->ButtonAction(nullptr, [&] { ++calls; });  // nothing, no crash
    advance(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(FormAnimationTest, RepeatedSquashWaitsASecondBetweenRounds) {
    form->RepeatButtonAction(node);
    advance(0.1);
    EXPECT_SCALE(node, 1.3f, 0.7f);
    advance(1.2);  // squash done at 0.3, paused until 1.3
    EXPECT_SCALE(node, 1, 1);
    advance(0.1);  // 1.4: the next round's first step
    EXPECT_SCALE(node, 1.3f, 0.7f);
}

// A third second is checked because one full cycle alone would not show that the breath repeats.
TEST_F(FormAnimationTest, BreathGrowsForASecondAndShrinksForASecond) {
    form->ButtonBreathAction(node);
    advance(1);
    EXPECT_SCALE(node, 1.1f, 1.1f);
    advance(1);
    EXPECT_SCALE(node, 1, 1);
    advance(1);
    EXPECT_SCALE(node, 1.1f, 1.1f);
}

TEST_F(FormAnimationTest, DelayedPopInUsesTheStepTimeOfItsSpeed) {
    struct Case {
        int speed;
        double step;
    };
    for (const Case& c : {Case{0, 0.05}, Case{1, 0.1}, Case{2, 0.15}, Case{7, 0.1}, Case{-1, 0.1}}) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        // A scale left over from earlier use must not show during the delay: the call itself sets
        // it to zero.
        node->setScale(0.4f);
        form->delayShowNode(node, 0.5f, c.speed, false);
        EXPECT_SCALE(node, 0, 0);
        advance(0.5);
        EXPECT_SCALE(node, 0, 0);
        advance(c.step);
        EXPECT_SCALE(node, 1.3f, 1.3f);
        advance(c.step);
        EXPECT_SCALE(node, 0.9f, 0.9f);
        advance(c.step);
        EXPECT_SCALE(node, 1, 1);
        // The same node serves the next case, so nothing from this one may still be running.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(FormAnimationTest, PopInWithoutDelayStartsAtOnceAndMayBreatheAfter) {
    form->delayShowNode(node, 0, FORM_SHOW_SPEED_NORMAL, true);
    advance(0.1);
    EXPECT_SCALE(node, 1.3f, 1.3f);
    // The pop-in ends at 3 * 0.1 = 0.3 s and the breath starts from there, reaching its 1.1 peak
    // one second later.
    advance(0.2);
    EXPECT_SCALE(node, 1, 1);
    advance(1);
    EXPECT_SCALE(node, 1.1f, 1.1f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);  // the breath, for ever
}

// The panel starts with x at zero and y untouched at 0.5. The first step brings y to 1, and from
// then on only x swings: 1.1, 0.9, 1.
TEST_F(FormAnimationTest, ElasticPanelStretchesInXOnly) {
    int calls = 0;
    node->setScale(2.0f, 0.5f);
    form->elasticPanelAction(node, [&] { ++calls; });
    EXPECT_SCALE(node, 0, 0.5f);
    advance(0.1);
    EXPECT_SCALE(node, 1.1f, 1);
    advance(0.1);
    EXPECT_SCALE(node, 0.9f, 1);
    advance(0.1);
    EXPECT_SCALE(node, 1, 1);
    EXPECT_EQ(calls, 1);
    // A null panel drops the callback too, so a caller can't count on it being run.
    form->elasticPanelAction(nullptr, [&] { ++calls; });
    advance(0.5);
    EXPECT_EQ(calls, 1);
}

// Appearing makes a hidden node visible at once, even with a delay, but at scale zero, so nothing
// is seen until the 0.5 s have passed. Each callback is counted to show that it runs once by the
// end of its animation.
TEST_F(FormAnimationTest, ElasticAppearAndDisappearEndAtOneAndZero) {
    int shown = 0, gone = 0;
    node->setVisible(false);
    form->NodeElasticAppear(
        node, [&] { ++shown; }, 0.5f);
    EXPECT_TRUE(node->isVisible());
    EXPECT_SCALE(node, 0, 0);
    advance(0.5 + 0.7);
    EXPECT_SCALE(node, 1, 1);
    EXPECT_EQ(shown, 1);
    form->NodeElasticDisAppear(node, [&] { ++gone; });
    advance(0.38);
    EXPECT_SCALE(node, 0, 0);
    EXPECT_EQ(gone, 1);
}

// ---------------------------------------------------------------- debounce

class FormButtonTest : public FormAnimationTest {
protected:
    void SetUp() override {
        FormAnimationTest::SetUp();
        button = Button::create();
        button->setContentSize(Size(100, 100));
        button->setPosition(Vec2(200, 200));
        button->setTouchEnabled(true);
        // Counts completed taps that reach the button, which shows from outside whether touch is
        // really locked. The listener captures the fixture, which must outlive the button's use.
        button->addTouchEventListener([this](Ref*, Widget::TouchEventType t) {
            if (t == Widget::TouchEventType::ENDED) ++releases;
        });
        form->addChild(button);
        frames(1);
    }
    Button* button = nullptr;
    int releases = 0;
};

// The touch state is recorded inside the callback, so the one-element list proves two things: the
// action ran exactly once, and the button was already unlocked by then. An action that wants the
// button to stay locked must therefore lock it again itself.
TEST_F(FormButtonTest, DelayedActionLocksTheButtonUntilJustBeforeItRuns) {
    std::vector<bool> touchAtCall;
    form->delayExecute(button, 0.5f, [&] { touchAtCall.push_back(button->isTouchEnabled()); });
    EXPECT_FALSE(button->isTouchEnabled());
    tap(button);  // ignored while locked
    EXPECT_EQ(releases, 0);
    advance(0.45);
    EXPECT_TRUE(touchAtCall.empty());
    advance(0.05);
    EXPECT_EQ(touchAtCall, std::vector<bool>{true});
    tap(button);
    EXPECT_EQ(releases, 1);
}

TEST_F(FormButtonTest, AFormDestroyedDuringTheDelayNeverRunsItNorUnlocksTheButton) {
    // The button is a child of the form and would go with it; this reference keeps it readable
    // after the removal. The form pointer itself is not used again.
    RefPtr<Button> keep(button);
    int calls = 0;
    form->delayExecute(button, 0.5f, [&] { ++calls; });
    form->removeFromParent();
    advance(1);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_HALL), nullptr);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(keep->isTouchEnabled());
}

// Works like the delayed action, but with no callback: the touch state is all that changes.
TEST_F(FormButtonTest, DelayedEnableSwitchesTouchBackOnAfterTheDelay) {
    form->delayEnableWidget(button, 0.5f);
    EXPECT_FALSE(button->isTouchEnabled());
    advance(0.45);
    EXPECT_FALSE(button->isTouchEnabled());
    advance(0.05);
    EXPECT_TRUE(button->isTouchEnabled());
}

// A node without touch has nothing to lock. The callback receives the very node the delay was run
// on.
TEST_F(FormButtonTest, DelayOnAPlainNodeJustWaits) {
    Ref* seen = nullptr;
    form->delayExecuteWithNode(node, 0.2f, [&](Ref* r) { seen = r; });
    advance(0.15);
    EXPECT_EQ(seen, nullptr);
    advance(0.05);
    EXPECT_EQ(seen, node);
}

// ---------------------------------------------------------------- home points

TEST_F(FormAnimationTest, HomePointJumpsAtZeroTimeAndGlidesOtherwise) {
    node->setUserString(mav::MavUtils::pointToString(Vec2(100, 50)));
    node->setPosition(Vec2(300, 250));
    form->restoreWidgetPosition(node, 0);
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));

    node->setPosition(Vec2(300, 250));
    form->restoreWidgetPosition(node, 0.3f);
    EXPECT_EQ(node->getPosition(), Vec2(300, 250));
    advance(0.15);
    EXPECT_NEAR(node->getPositionX(), 200, 0.01);
    EXPECT_NEAR(node->getPositionY(), 150, 0.01);
    advance(0.15);
    EXPECT_NEAR(node->getPositionX(), 100, 0.01);
    EXPECT_NEAR(node->getPositionY(), 50, 0.01);
}

// Without a stored point both the jump and the glide must leave the node alone, rather than send
// it to the origin, and a warning is logged.
TEST_F(FormAnimationTest, ANodeWithoutAHomePointStaysWhereItIs) {
    services_test::LogCapture log;
    node->setPosition(Vec2(300, 250));
    form->restoreWidgetPosition(node, 0);
    form->restoreWidgetPosition(node, 0.2f);
    advance(0.3);
    EXPECT_EQ(node->getPosition(), Vec2(300, 250));
    EXPECT_GE(log.count(LogLevel::Warning, "home point"), 1u);
}

// Everything a drag may have changed is spoiled first: place, visibility, opacity and an attached
// child. At 0.1 of 0.2 s the button is still hidden and untouchable, so it can't be grabbed on its
// way home.
TEST_F(FormButtonTest, RestoreAndDisableBringsTheWidgetHomeAndReady) {
    button->setUserString(mav::MavUtils::pointToString(Vec2(50, 60)));
    button->setPosition(Vec2(400, 400));
    button->setVisible(false);
    button->setOpacity(80);
    button->addChild(Node::create(), 0, Form::kAttachedChildTag);
    form->restoreAndDisableWidget(button, 0.2f);
    EXPECT_FALSE(button->isTouchEnabled());
    advance(0.1);
    EXPECT_FALSE(button->isVisible());
    advance(0.1);
    EXPECT_EQ(button->getPosition(), Vec2(50, 60));
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_EQ(button->getChildByTag(Form::kAttachedChildTag), nullptr);

    button->setPosition(Vec2(400, 400));
    form->restoreAndDisableWidget(button, 0);
    // Even with zero time the result is checked a frame later, not straight after the call.
    frames(1);
    EXPECT_EQ(button->getPosition(), Vec2(50, 60));
    EXPECT_TRUE(button->isTouchEnabled());
}

// ---------------------------------------------------------------- popups

// A popup layout as the popups have it: a root panel and a box inside a holder.
class FormPopupTest : public FormAnimationTest {
protected:
    // The popup lies above the hall form of the base fixture, so the tests can tell whether
    // closing one disturbs the other. Sound calls are cleared last, so that effect counts start
    // from zero whatever the set-up played.
    void SetUp() override {
        FormAnimationTest::SetUp();
        popup = ProbeForm::create(WINDOW_ID_BUY_SUCCESS);
        root = Layout::create();
        root->setName("Panel_Game");
        holder = Layout::create();
        holder->setName("Panel_Holder");
        box = Layout::create();
        box->setName("Img_Center");
        holder->addChild(box);
        root->addChild(holder);
        popup->addChild(root);
        scene->addChild(popup, 10);
        audio()->clearCalls();
    }
    ProbeForm* popup = nullptr;
    Layout* root = nullptr;
    Layout* holder = nullptr;
    Layout* box = nullptr;
};

// The overshoot is a fixed 1.05 and not a share of the final scale: with 0.69 the box still passes
// through 1.05 before it settles.
TEST_F(FormPopupTest, OpeningPopsTheBoxToItsFinalScaleWithSound51) {
    popup->showFormAction(root, "Panel_Game", "Img_Center", 0.69f);
    EXPECT_SCALE(box, 0, 0);
    EXPECT_EQ(effectCount(51), 1);
    advance(0.1);
    EXPECT_SCALE(box, 1.05f, 1.05f);
    advance(0.1);
    EXPECT_SCALE(box, 0.69f, 0.69f);
    // A box that is not there: only the sound.
    popup->showFormAction(root, "Panel_Game", "Img_Missing", 1);
    EXPECT_EQ(effectCount(51), 2);
}

// The box drops to 0.8 at once, swells to 1.05 by 0.1 s and is finished at 0.3 s. Then the
// callback gets the box, while the popup is still in the scene, and the removal follows. Code in
// the callback may use the form, but must not keep its pointer for later.
TEST_F(FormPopupTest, ClosingRemovesTheWholeFormAfterTheAnimationAndCallback) {
    std::vector<Ref*> seen;
    popup->closeFormAction(root, true, "Panel_Game", "Img_Center", [&](Ref* r) {
        seen.push_back(r);
        EXPECT_NE(popup->getParent(), nullptr);  // the callback comes first
    });
    EXPECT_EQ(effectCount(52), 1);
    EXPECT_SCALE(box, 0.8f, 0.8f);
    advance(0.1);
    EXPECT_SCALE(box, 1.05f, 1.05f);
    advance(0.15);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_BUY_SUCCESS), popup);
    advance(0.05);
    EXPECT_EQ(seen, std::vector<Ref*>{box});
    frames(1);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_BUY_SUCCESS), nullptr);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_HALL), form);  // the form below stays
}

// What goes is the parent of the named box, with the box inside it; the root panel and the form
// stay registered and on the stage.
TEST_F(FormPopupTest, ClosingWithoutRemovingTheFormTakesAwayTheBoxHolderOnly) {
    int calls = 0;
    // Holds the panel past its removal, so that its parent can still be asked for.
    RefPtr<Layout> keep(holder);
    popup->closeFormAction(root, false, "Panel_Game", "Img_Center", [&](Ref*) { ++calls; });
    advance(0.3);
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(holder->getParent(), nullptr);
    EXPECT_EQ(root->getParent(), popup);
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_BUY_SUCCESS), popup);
}

// The closing hangs on the box's animation. With no box neither the callback nor the removal
// happens, even though removal was asked for, so a wrong name leaves the popup open.
TEST_F(FormPopupTest, ClosingWithoutABoxPlaysTheSoundAndStays) {
    int calls = 0;
    popup->closeFormAction(root, true, "Panel_Game", "Img_Missing", [&](Ref*) { ++calls; });
    EXPECT_EQ(effectCount(52), 1);
    advance(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(popup->getParent(), scene);
}

// Visibility here is a node's own flag, so the box can report visible inside a hidden holder.
// Unknown names are ignored when hiding and give null when looked up.
TEST_F(FormPopupTest, HidingAndShowingByName) {
    popup->hideSubWidgetByName(root, "Img_Center");
    EXPECT_FALSE(box->isVisible());
    popup->showSubWidgetByName(root, "Img_Center");
    EXPECT_TRUE(box->isVisible());
    popup->hideSubWidgetByName(root, "Img_Nowhere");  // nothing
    EXPECT_EQ(popup->getChildWidgetByName(root, "Img_Center"), box);
    EXPECT_EQ(popup->getChildWidgetByName(root, "Img_Nowhere"), nullptr);
    popup->hideWidgetItem(root);
    EXPECT_FALSE(holder->isVisible());
    EXPECT_TRUE(box->isVisible());  // direct children only
    popup->showWidgetItem(root);
    EXPECT_TRUE(holder->isVisible());
}

// The expected place (200, 100) is half the box's scaled size of 400 x 200, not its local centre
// (100, 50).
TEST_F(FormPopupTest, ParticlesRemoveThemselvesWhenTheyAreDone) {
    box->setContentSize(Size(200, 100));
    box->setScale(2);
    popup->addParticleOnWidget("particle/none.plist", box);
    ASSERT_EQ(box->getChildrenCount(), 1u);
    // Valid only until the frames below run, as the particle removes itself there.
    Node* particle = box->getChildren().front();
    EXPECT_EQ(particle->getLocalZOrder(), 10);
    EXPECT_EQ(particle->getPosition(), Vec2(200, 100));
    popup->addParticleOnNode("particle/none.plist", holder, Vec2(5, 6), 100);
    frames(3);
    EXPECT_EQ(box->getChildrenCount(), 0u);  // a file that cannot be read is finished at once
    // The remaining child is the box put there by the set-up, so the particle on the holder is
    // gone as well.
    EXPECT_EQ(holder->getChildrenCount(), 1u);
}

}  // namespace
