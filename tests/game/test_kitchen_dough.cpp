// Kneading (49) and rolling (50): five accepted taps, each one stage of the
// dough's timeline with the working sound, the bar in fifths, Next after the
// fifth; taps while a stage plays and cancelled touches do not count.
#include "Kitchen/KneadMetrialForm.h"
#include "Kitchen/RollingMetrialForm.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/LoadingBar.h"
#include "test_kitchen_support.h"

using namespace stage;

namespace {

// The parameter picks the step, 0 for kneading and 1 for rolling. Both are driven through their
// shared base DoughTapForm, so one test body states the rules for the two of them.
class DoughTest : public kitchen_test::KitchenTest, public ::testing::WithParamInterface<int> {
protected:
    DoughTapForm* openCase(int i) {
        // Both branches are cast to the base because the two sides of a conditional need one
        // common type. A step that failed to open stays null through the cast, and the caller
        // asserts on that.
        return i == 0 ? static_cast<DoughTapForm*>(openStep<KneadMetrialForm>(WINDOW_ID_KNEAD_METRIAL))
                      : static_cast<DoughTapForm*>(openStep<RollingMetrialForm>(WINDOW_ID_ROLLING_METRIAL));
    }
    // Waits out the running stage.
    void finishStage(DoughTapForm* form) {
        // The wait comes from the clip that is loaded now, since stages may differ in length. Two
        // extra frames carry it past the end: a stage from frame 0 to 58 at 60 frames a second
        // waits 60 / 60 = 1 second.
        ui::ActionTimeline* t = form->getStageTimeline();
        ASSERT_NE(t, nullptr);
        advance(static_cast<double>(t->getEndFrame() - t->getStartFrame() + 2) / t->getFrameRate());
    }
};

TEST_P(DoughTest, FiveTapsPlayFiveStagesFillTheBarAndOfferNext) {
    const int i = GetParam();
    DoughTapForm* form = openCase(i);
    ASSERT_NE(form, nullptr);
    const char* const knead[] = {"aniHit", "aniHit", "aniHit", "aniHit", "aniHit"};
    const char* const roll[] = {"animation1", "animation2", "animation3", "animation4", "animation5"};
    // Kneading replays one clip for all taps, while rolling has a clip of its own for each.
    const char* const* clips = i == 0 ? knead : roll;
    EXPECT_EQ(form->getProgressBar()->getPercent(), 0);
    // The finger hint needs about two idle seconds, so the wait goes just past that.
    advance(2.05);
    EXPECT_TRUE(fingerShown());
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        tap(form->getTapArea());
        EXPECT_FALSE(fingerShown());
        EXPECT_EQ(form->getTapCount(), k);
        EXPECT_FALSE(form->getTapArea()->isTouchEnabled());
        ASSERT_NE(form->getStageTimeline(), nullptr);
        // The start frame is compared with that of the named clip, which shows that the right
        // stage is playing and not merely some stage.
        EXPECT_EQ(form->getStageTimeline()->getStartFrame(),
                  form->getStageTimeline()->getAnimationInfo(clips[k - 1]).startIndex);
        EXPECT_TRUE(form->isWorkSoundOn());
        EXPECT_EQ(SoundManage::getInstance()->getRememberedId(), DoughTapForm::kWorkSound);
        // A tap while the stage plays is not accepted.
        tap(form->getTapArea());
        EXPECT_EQ(form->getTapCount(), k);
        finishStage(form);
        // The bar is read only after the stage has ended; the third tap, for example, leaves it at
        // 60.
        EXPECT_FLOAT_EQ(form->getProgressBar()->getPercent(), k * 20.0f);
        EXPECT_EQ(SoundManage::getInstance()->getRememberedHandle(), 0u);
        // The stage sound follows the first four stages only, so the count is still 4 after the
        // fifth.
        EXPECT_EQ(played(DoughTapForm::kStageSound), k < 5 ? k : 4);
        EXPECT_EQ(form->getTapArea()->isTouchEnabled(), k < 5);
    }
    // One working sound for each accepted tap; the extra taps made during the stages added none.
    EXPECT_EQ(played(DoughTapForm::kWorkSound), 5);
    EXPECT_TRUE(nextShown());
    // Nothing more counts.
    tap(form->getTapArea());
    EXPECT_EQ(form->getTapCount(), 5);
}

TEST_P(DoughTest, ACancelledTouchDoesNotCount) {
    DoughTapForm* form = openCase(GetParam());
    ASSERT_NE(form, nullptr);
    const Vec2 at = centreOf(form->getTapArea());
    down(at);
    move(at + Vec2(0, 400));  // off the tap area: the release is a cancel
    up(at + Vec2(0, 400));
    EXPECT_EQ(form->getTapCount(), 0);
    EXPECT_TRUE(form->getTapArea()->isTouchEnabled());
    // The hint comes back 2 s later.
    advance(2.05);
    EXPECT_TRUE(fingerShown());
}

INSTANTIATE_TEST_SUITE_P(KneadAndRoll, DoughTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& p) { return p.param == 0 ? "Knead" : "Roll"; });

class DoughLayoutTest : public kitchen_test::KitchenTest {};

TEST_F(DoughLayoutTest, RollingShowsTheDoughAndSizesTheTapAreaFromTheBoard) {
    auto* roll = openStep<RollingMetrialForm>(WINDOW_ID_ROLLING_METRIAL);
    ASSERT_NE(roll, nullptr);
    Node* sizer = ui::Helper::seekNodeByName(roll->getDoughNode(), "ani_zuofan_mianfen_pen_mianban_4");
    ASSERT_NE(sizer, nullptr);
    EXPECT_EQ(roll->getTapArea()->getContentSize(), sizer->getContentSize());
    // Taps are numbered from 1 here, so tap 3 maps to animation3.
    EXPECT_EQ(roll->clipOfTap(3), "animation3");
}

}  // namespace

namespace {

// A dough node whose timeline lacks the taps' clip: each stage ends at once.
class ClipLessDough : public DoughTapForm {
public:
    // Apart from the clip name, this uses the kneading window and its dough file, so the missing
    // clip is what sets it apart.
    ClipLessDough()
        : DoughTapForm(WINDOW_ID_KNEAD_METRIAL, {KneadMetrialForm::kDoughFile, nullptr, "ani_Pliers", "noSuchClip"},
                       "ClipLessDough::onScheduleGuide") {}
    static ClipLessDough* createInst() { return createAuto<ClipLessDough>(); }
};

class DoughBadInputTest : public kitchen_test::KitchenTest {};

TEST_F(DoughBadInputTest, AMissingStageClipIsLoggedOnceAndTheStepStillEnds) {
    // The builder must be replaced before the step is opened, because the window id decides which
    // form is made. The step is then asked for by its base type, as it is no KneadMetrialForm.
    GameScene::setMainFormBuilder(WINDOW_ID_KNEAD_METRIAL,
                                  [] { return static_cast<Form*>(ClipLessDough::createInst()); });
    LogCapture log;
    auto* form = openStep<DoughTapForm>(WINDOW_ID_KNEAD_METRIAL);
    ASSERT_NE(form, nullptr);
    for (int k = 0; k < 5; ++k) {
        tap(form->getTapArea());
        advance(0.05);
    }
    EXPECT_EQ(form->getTapCount(), 5);
    EXPECT_FLOAT_EQ(form->getProgressBar()->getPercent(), 100.0f);
    EXPECT_TRUE(nextShown());
    // Five taps ask for the missing clip, yet the error is logged once.
    EXPECT_EQ(log.count(stage::LogLevel::Error, "noSuchClip"), 1u);
    EXPECT_EQ(SoundManage::getInstance()->getRememberedHandle(), 0u);
}

}  // namespace
