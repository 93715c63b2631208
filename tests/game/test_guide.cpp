// The tutorial overlay: its three hints, the finger's track and roll on the
// virtual clock, the idle-timer convention of the forms, and that it never
// takes a touch.
#include <gtest/gtest.h>

#include "GUI/UIGuideForm.h"
#include "stage/actions/Actions.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/Button.h"
#include "test_form_support.h"

using namespace stage;
using namespace stage::ui;
using forms_test::FormTest;
using forms_test::ProbeForm;

namespace {

// Steps the tutorial overlay through its hints on a simulated clock and compares where the finger
// stands, which hints are visible and how many actions run. The fixture puts one UIGuideForm into
// the scene and keeps pointers to its three hint nodes; a test calls a show or track method, lets
// time pass with advance or frames, then looks at those nodes. Hint timelines run as actions on
// the nodes, so an action count of zero shows that a hint is really stopped.
constexpr float kTol = 0.01f;

// Both checks sit in one do/while(0), so the macro acts as a single statement after an if without
// braces; node is evaluated twice and must have no side effects.
#define EXPECT_AT(node, x, y)                           \
    do {                                                \
        EXPECT_NEAR((node)->getPositionX(), (x), kTol); \
        EXPECT_NEAR((node)->getPositionY(), (y), kTol); \
    } while (0)

class GuideTest : public FormTest {
protected:
    // The overlay goes in at z-order 2, above the forms that later tests add at 1. A failed ASSERT
    // here makes gtest skip the test body, so the bodies use guide without a null check.
    void SetUp() override {
        FormTest::SetUp();
        guide = UIGuideForm::create();
        ASSERT_TRUE(guide);
        scene->addChild(guide, 2);
        finger = guide->getFinger();
        tapMark = guide->getTapMark();
        indicator = guide->getIndicator();
    }
    static ActionTimeline* timelineOf(Node* node) {
        return dynamic_cast<ActionTimeline*>(node->getActionByTag(UIGuideForm::kHintTimelineTag));
    }
    std::vector<bool> shown() const { return {tapMark->isVisible(), indicator->isVisible(), finger->isVisible()}; }

    UIGuideForm* guide = nullptr;
    Node* finger = nullptr;
    Node* tapMark = nullptr;
    Node* indicator = nullptr;
};

TEST_F(GuideTest, TheOverlayIsWindowFourWithThreeHiddenLoopingHints) {
    EXPECT_EQ(UIManager::getInstance()->findForm(4), guide);
    EXPECT_FALSE(guide->isBackKeyEnabled());
    ASSERT_TRUE(guide->getRoot());
    for (Node* hint : {finger, tapMark, indicator}) {
        ASSERT_TRUE(hint);
        EXPECT_EQ(hint->getParent(), guide);
        EXPECT_FALSE(hint->isVisible());
        ActionTimeline* timeline = timelineOf(hint);
        ASSERT_TRUE(timeline) << hint->getName();
        EXPECT_TRUE(timeline->isPlaying());
        EXPECT_TRUE(timeline->isLoop());
        EXPECT_EQ(timeline->getAnimationInfo("animation0").name, "animation0");
        EXPECT_GT(timeline->getClipSeconds("animation0"), 0);
    }
    // Looping: still playing well past a pass.
    advance(5);
    EXPECT_TRUE(timelineOf(tapMark)->isPlaying());
}

TEST_F(GuideTest, EveryShowButTheRollLeavesOneHintVisible) {
    guide->showClick(Vec2(10, 20));
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(tapMark->getPosition(), Vec2(10, 20));
    guide->showIndicator(Vec2(30, 40));
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(indicator->getPosition(), Vec2(30, 40));
    guide->showSlideGuide(Vec2(100, 100), Vec2(200, 100));
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    guide->showClick(Vec2(10, 20));
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    // Zero actions means the click hint ended the slide and the finger's looping timeline too,
    // rather than just hiding the finger.
    EXPECT_EQ(finger->getNumberOfRunningActions(), 0u);

    // The roll leaves the tap mark showing beside the hand.
    guide->showRoll(Vec2(300, 300), Vec2(500, 300));
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, true}));

    guide->autoHideGuide();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(finger->getNumberOfRunningActions(), 0u);
    // The marks keep their own timelines; the finger's is stopped for good.
    EXPECT_TRUE(timelineOf(tapMark));
    EXPECT_TRUE(timelineOf(indicator));
}

TEST_F(GuideTest, ASlideMovesAtFourHundredUnitsASecondRestsThenStartsAgain) {
    guide->showSlideGuide(Vec2(100, 100), Vec2(500, 400));  // 500 units: 1.25 s
    EXPECT_AT(finger, 100, 100);
    advance(0.5);
    // After 0.5 s the finger has covered 200 of the 500 units, 0.4 of the way: 100 + 0.4 * 400 =
    // 260 and 100 + 0.4 * 300 = 220.
    EXPECT_AT(finger, 260, 220);
    advance(0.75);
    EXPECT_AT(finger, 500, 400);
    advance(0.5);
    EXPECT_AT(finger, 500, 400);  // resting
    advance(0.5);                 // 2.25 s: back to the start
    EXPECT_AT(finger, 100, 100);
    advance(0.5);
    EXPECT_AT(finger, 260, 220);
}

TEST_F(GuideTest, TracksOfSeveralOneOrNoPoints) {
    guide->startTrack({Vec2(0, 0), Vec2(400, 0), Vec2(400, 200)});  // 1 s, then 0.5 s
    advance(1);
    EXPECT_AT(finger, 400, 0);
    advance(0.25);
    // The speed holds on each leg, so 0.25 s into the second one is 100 of its 200 units.
    EXPECT_AT(finger, 400, 100);

    // Moving the finger away first proves that a track of one point places it, since it would
    // otherwise still be at (7, 7).
    finger->setPosition(Vec2(7, 7));
    guide->startTrack({Vec2(50, 60)});
    frames(1);
    EXPECT_AT(finger, 50, 60);
    advance(3);
    EXPECT_AT(finger, 50, 60);

    finger->setPosition(Vec2(7, 7));
    guide->startTrack({});
    advance(3);
    EXPECT_AT(finger, 7, 7);
    EXPECT_EQ(finger->getNumberOfRunningActions(), 1u);
}

TEST_F(GuideTest, TheRollSwingsFiveTimesAroundTheCentreAndJumpsHome) {
    guide->showRoll(Vec2(100, 100), Vec2(500, 300));
    EXPECT_AT(finger, 100, 100);
    // The approach to the centre takes 0.5 s here, though its 447 units at the slide's speed would
    // need about 1.12 s.
    advance(0.5);
    EXPECT_AT(finger, 500, 300);
    // One swing is four moves of 0.3 s, 100 units left, back, 100 units right and back, so it
    // lasts 1.2 s.
    for (float x : {400.0f, 500.0f, 600.0f, 500.0f}) {
        advance(0.3);
        EXPECT_AT(finger, x, 300);
    }
    // One of the five swings was stepped through above, so four remain: 0.5 + 5 * 1.2 = 6.5 s.
    advance(4 * 1.2);  // 6.5 s: the cycle ends with a jump home
    EXPECT_AT(finger, 100, 100);
    advance(0.25);  // and starts again
    EXPECT_AT(finger, 300, 200);
    guide->hideTrack();
    EXPECT_FALSE(finger->isVisible());
    EXPECT_EQ(finger->getNumberOfRunningActions(), 0u);
}

TEST_F(GuideTest, SmallHideOperations) {
    guide->showClick(Vec2(1, 1));
    guide->hideClick();
    EXPECT_FALSE(tapMark->isVisible());
    guide->showIndicator(Vec2(1, 1));
    guide->hideIndicator();
    EXPECT_FALSE(indicator->isVisible());
    guide->showSlideGuide(Vec2(0, 0), Vec2(400, 0));
    guide->hideGuide();  // hidden, still moving
    EXPECT_FALSE(finger->isVisible());
    advance(0.5);
    // hideGuide changes the visibility but not the movement, unlike hideRoll below: half a second
    // at 400 units a second gives x = 200.
    EXPECT_AT(finger, 200, 0);
    guide->showRoll(Vec2(0, 0), Vec2(100, 0));
    guide->hideRoll();
    EXPECT_EQ(finger->getNumberOfRunningActions(), 0u);
}

// The tap lands exactly where the tap mark shows, and the overlay lies above the form, so a touch
// swallowed there would leave released at 0.
TEST_F(GuideTest, TheOverlayNeverTakesATouch) {
    ProbeForm* form = ProbeForm::create(WINDOW_ID_WASH_WINDOW);
    scene->addChild(form, 1);
    Button* button = Button::create();
    button->setContentSize(Size(120, 120));
    button->setPosition(Vec2(480, 320));
    button->setTouchEnabled(true);
    int released = 0;
    button->addTouchEventListener([&](Ref*, Widget::TouchEventType t) {
        if (t == Widget::TouchEventType::ENDED) ++released;
    });
    form->addChild(button);
    guide->showClick(Vec2(480, 320));
    frames(1);
    tapAt(Vec2(480, 320));
    EXPECT_EQ(released, 1);
}

TEST_F(GuideTest, ItsTouchListenerGoesWithTheLeavingStep) {
    const size_t withGuide = dispatcher()->listenerCount();
    guide->removeFromParent();
    EXPECT_EQ(dispatcher()->listenerCount(), withGuide - 1);
}

// A form following the idle-timer convention.
class HintingForm : public ProbeForm {
public:
    HintingForm() : ProbeForm(WINDOW_ID_CLEAN_WASH) {}
    void showGuide() {
        guide()->autoHideGuide();
        // Dropping the pending call under the same key first makes a new request restart the two
        // seconds instead of keeping the earlier deadline.
        unschedule("onScheduleGuide");
        scheduleOnce([this](float) { guide()->showClick(Vec2(250, 250)); }, 2.0f, "onScheduleGuide");
    }
    void cancelGuide() {
        guide()->autoHideGuide();
        unschedule("onScheduleGuide");
    }
    static UIGuideForm* guide() { return static_cast<UIGuideForm*>(UIManager::getInstance()->findForm(4)); }
};

TEST_F(GuideTest, TheHintComesTwoSecondsAfterTheLastRequest) {
    HintingForm* form = createAuto<HintingForm>();
    scene->addChild(form, 1);
    form->showGuide();
    advance(1.5);
    form->showGuide();
    // 1.9 s after the second request is 3.4 s after the first, so a hint still timed from the
    // first would already be visible.
    advance(1.9);
    EXPECT_FALSE(tapMark->isVisible());
    advance(0.1);
    EXPECT_TRUE(tapMark->isVisible());
    form->showGuide();  // a touch that did not end the phase
    EXPECT_FALSE(tapMark->isVisible());
    form->cancelGuide();
    advance(3);
    EXPECT_FALSE(tapMark->isVisible());
    form->showGuide();
    form->removeFromParent();  // its pending hint dies with it
    advance(3);
    EXPECT_FALSE(tapMark->isVisible());
}

// Animation rows missing from the table: the overlay still stands.
class GuideMissingAnimationsTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        data.write("config/Ani.json",
                   R"([{"ID": 1, "FilePath": "ui/Node_Guide_Finger.csb", "AniName": "animation0"}])");
        // The temporary folder comes first in the search order, so its one-row Ani.json is found
        // before the one in res, while other files still come from there.
        FileUtils::getInstance()->setSearchPaths({data.str(), std::string(PIZZERIA_SOURCE_DIR) + "/res"});
        freshRegistries();
    }
};

TEST_F(GuideMissingAnimationsTest, MissingHintsAreLoggedAndLeftEmpty) {
    // The capture has to exist before the form is created and added, because the errors counted
    // below are logged by then.
    services_test::LogCapture log;
    UIGuideForm* guide = UIGuideForm::create();
    ASSERT_TRUE(guide);
    scene->addChild(guide, 2);
    EXPECT_EQ(log.count(LogLevel::Error, "animation 2"), 1u);
    EXPECT_EQ(log.count(LogLevel::Error, "animation 4"), 1u);
    guide->showClick(Vec2(5, 5));
    guide->showIndicator(Vec2(6, 6));
    guide->showSlideGuide(Vec2(0, 0), Vec2(10, 0));
    advance(1);
    guide->autoHideGuide();
    EXPECT_EQ(guide->getIndicator()->getPosition(), Vec2(6, 6));
}

}  // namespace
