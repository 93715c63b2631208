// The two rubbing steps on the real layouts: the mould's mark (window 51,
// one eraser stamped on every move) and the egg wash (window 52, pooled
// erasers and paint), each opened by the day scene.
#include "Kitchen/BrushEggForm.h"
#include "Kitchen/BrushMarkForm.h"
#include "Utils/MavUtils.h"
#include "test_kitchen_support.h"

using namespace stage;
using stage::ui::Widget;

namespace {

class MarkTest : public kitchen_test::KitchenTest {
protected:
    void SetUp() override {
        KitchenTest::SetUp();
        form = openStep<BrushMarkForm>(BrushMarkForm::kWindowId);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->getMask().isReady());
    }
    // Rubs the whole mark in rows, one move per step, then lets go there.
    void rubEverything() {
        EraseMask& mask = form->getMask();
        down(centreOf(form->getMould()));
        const float r = mask.radius();
        for (float y = 0; y <= mask.height() + r; y += r)
            for (float x = 0; x <= mask.width() + r; x += r * 0.8f) move(onMask(mask, Vec2(x, y)));
        up(onMask(mask, Vec2(mask.width(), mask.height())));
    }
    BrushMarkForm* form = nullptr;
};

TEST_F(MarkTest, BuildsTheMaskOverTheDoughAndAnEraserOfHalfTheMarkArea) {
    EraseMask& mask = form->getMask();
    EXPECT_EQ(mask.radius(), form->getMarkArea()->getContentSize().width * 0.5f);
    EXPECT_EQ(mask.texture()->getParent()->getName(), "Panel_Bowl");
    EXPECT_EQ(mask.texture()->getLocalZOrder(), BrushMarkForm::kMaskZOrder);
    EXPECT_GT(mask.shareLeft(), 0.5f);
    EXPECT_TRUE(form->getMould()->isTouchEnabled());
    // The hint slides the mould to the mark 2 s after the step opens.
    EXPECT_FALSE(fingerShown());
    advance(2.05);
    EXPECT_TRUE(fingerShown());
}

TEST_F(MarkTest, TouchDownErasesNothingEveryMoveErasesOneDiscEvenOutsideTheMark) {
    EraseMask& mask = form->getMask();
    const size_t full = mask.pixelsLeft();
    down(centreOf(form->getMould()));
    EXPECT_FALSE(fingerShown());
    EXPECT_EQ(mask.pixelsLeft(), full);
    EXPECT_EQ(played(BrushMarkForm::kTouchSound), 1);
    move(onMask(mask, Vec2(mask.width() / 2.0f + 3, mask.height() / 2.0f)));
    const size_t once = mask.pixelsLeft();
    EXPECT_LT(once, full);
    EXPECT_EQ(once, mask.countPixelsLeft());
    // Far outside the mark: the move still stamps (nothing there to erase).
    move(onMask(mask, Vec2(-200, -200)));
    EXPECT_EQ(mask.pixelsLeft(), once);
    EXPECT_EQ(mask.placedCount(), 1);
}

TEST_F(MarkTest, ThePressSoundPlaysOverTheMarkAtMostOncePerHalfSecondAndOutlivesTheRelease) {
    EraseMask& mask = form->getMask();
    // Away from the mark area: silent.
    down(centreOf(form->getMould()));
    move(centreOf(form->getMould()) + Vec2(0, 5));
    EXPECT_EQ(played(BrushMarkForm::kPressSound), 0);
    const Vec2 centre = onMask(mask, Vec2(mask.width() / 2.0f, mask.height() / 2.0f));
    move(centre);
    move(centre + Vec2(5, 0));
    EXPECT_EQ(played(BrushMarkForm::kPressSound), 1);
    const int stops = stopAllCalls();
    up(centre + Vec2(5, 0));
    EXPECT_EQ(stopAllCalls(), stops);  // lifting the finger does not stop it
    down(centre);
    move(centre + Vec2(-5, 0));
    EXPECT_EQ(played(BrushMarkForm::kPressSound), 1);  // the gate is still closed
    advance(0.5);
    move(centre);
    EXPECT_EQ(played(BrushMarkForm::kPressSound), 2);
}

TEST_F(MarkTest, AReleaseWithTooMuchLeftKeepsTheStepAndReArmsTheHint) {
    EraseMask& mask = form->getMask();
    down(onMask(mask, Vec2(10, 10)));
    move(onMask(mask, Vec2(mask.width() / 2.0f, mask.height() / 2.0f)));
    up(onMask(mask, Vec2(mask.width() / 2.0f, mask.height() / 2.0f)));
    EXPECT_FALSE(form->isPassed());
    EXPECT_TRUE(mask.texture()->isVisible());
    EXPECT_FALSE(nextShown());
    // The mould glides home in 0.2 s; the hint is back 2 s after the release.
    advance(0.25);
    EXPECT_EQ(form->getMould()->getPosition(), mav::MavUtils::toPoint(form->getMould()->getUserString()));
    advance(1.6);
    EXPECT_FALSE(fingerShown());
    advance(0.2);
    EXPECT_TRUE(fingerShown());
}

TEST_F(MarkTest, RubbingItAllAwayHidesTheMarkAndOffersNextEveryRelease) {
    rubEverything();
    EXPECT_TRUE(form->isPassed());
    EXPECT_FALSE(form->getMask().texture()->isVisible());
    EXPECT_LT(form->getMask().shareLeft(), BrushMarkForm::kThreshold);
    EXPECT_TRUE(nextShown());
    EXPECT_EQ(played(RES_SOUND_ID_NEXT), 1);
    // The mould keeps its touch; another release offers Next again.
    advance(0.3);
    EXPECT_TRUE(form->getMould()->isTouchEnabled());
    tap(form->getMould());
    EXPECT_EQ(played(RES_SOUND_ID_NEXT), 2);
}

TEST_F(MarkTest, ACancelledTouchLeavesTheMouldWhereItIsAndTestsNothing) {
    Widget* mould = form->getMould();
    const Vec2 start = centreOf(mould);
    down(start);
    // A jump far off the mould: the widget loses the finger, the release is a cancel.
    move(start + Vec2(-300, 0));
    move(start + Vec2(-301, 200));
    const Vec2 there = mould->getPosition();
    up(start + Vec2(-302, 200));
    advance(0.3);
    EXPECT_EQ(mould->getPosition(), there);
    EXPECT_FALSE(form->isPassed());
}

// ---------------------------------------------------------------- egg wash

class WashTest : public kitchen_test::KitchenTest {
protected:
    void SetUp() override {
        KitchenTest::SetUp();
        form = openStep<BrushEggForm>(BrushEggForm::kWindowId);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->getBrush().mask().isReady());
        advance(0.55);  // the bowl slides in, the first hint is armed
    }
    // The finger point that puts the brush head's centre on a world point.
    Vec2 fingerFor(Vec2 world) const {
        return world - (centreOf(form->getBrushHead()) - centreOf(form->getBrushWidget()));
    }
    void dip(int moves) {
        const Vec2 egg = centreOf(form->getBowlEgg());
        for (int i = 0; i < moves; ++i) move(fingerFor(egg + Vec2(i % 2 ? 3.0f : -3.0f, 0)));
    }
    int paint() { return form->getBrush().paint(); }
    BrushEggForm* form = nullptr;
};

TEST_F(WashTest, TheBowlSlidesInAtTheRightAndTheHintPointsAtItForADryBrush) {
    Node* bowl = form->getBowl();
    const Size win = director->getWinSize();
    EXPECT_NEAR(bowl->getPositionX(), win.width - BrushEggForm::kBowlInside * bowl->getContentSize().width, 0.01);
    EXPECT_EQ(form->getBrush().mask().radius(), static_cast<int>(form->getBrushHead()->getContentSize().height));
    EXPECT_EQ(paint(), 0);
    advance(2.0);
    ASSERT_TRUE(fingerShown());
}

TEST_F(WashTest, ADryBrushOverTheDoughPlaysTheSoundButErasesNothing) {
    EraseMask& mask = form->getBrush().mask();
    const size_t full = mask.pixelsLeft();
    down(centreOf(form->getBrushWidget()));
    const Vec2 dough = centreOf(form->getPizza());
    move(fingerFor(dough));
    move(fingerFor(dough + Vec2(30, 0)));
    EXPECT_EQ(mask.pixelsLeft(), full);
    EXPECT_EQ(played(401), 1);
    EXPECT_EQ(paint(), 0);
}

TEST_F(WashTest, DippingAddsTwoAMoveBrushingTakesTwoAndErases) {
    EraseMask& mask = form->getBrush().mask();
    down(centreOf(form->getBrushWidget()));
    dip(5);
    EXPECT_EQ(paint(), 10);
    EXPECT_TRUE(form->getBrushEgg()->isVisible());
    EXPECT_EQ(played(400), 1);
    EXPECT_EQ(played(401), 0);
    const size_t full = mask.pixelsLeft();
    const Vec2 dough = centreOf(form->getPizza());
    move(fingerFor(dough));
    move(fingerFor(dough + Vec2(20, 0)));
    EXPECT_EQ(paint(), 6);
    EXPECT_LT(mask.pixelsLeft(), full);
    EXPECT_EQ(mask.pixelsLeft(), mask.countPixelsLeft());
    // The dipping and brushing sounds share one gate.
    EXPECT_EQ(played(401), 0);
    advance(0.5);
    move(fingerFor(dough + Vec2(40, 0)));
    EXPECT_EQ(played(401), 1);
    // Paint never passes 255 nor goes below 0.
    form->getBrush().setPaint(254);
    dip(1);
    EXPECT_EQ(paint(), 255);
    form->getBrush().setPaint(1);
    move(fingerFor(dough));
    EXPECT_EQ(paint(), 0);
}

TEST_F(WashTest, AMoveOverDoughAndBowlBrushesWithTheOldPaintThenDips) {
    // Bring the bowl over the dough's edge so that one head box touches both.
    Node* bowl = form->getBowl();
    bowl->stopAllActions();
    const Rect dough = form->getPizza()->getWorldBoundingBox();
    const Vec2 egg = centreOf(form->getBowlEgg());
    bowl->setPosition(bowl->getPosition() + (Vec2(dough.getMaxX() - 5, dough.getMidY()) - egg));
    down(centreOf(form->getBrushWidget()));
    form->getBrush().setPaint(0);
    move(fingerFor(centreOf(form->getBowlEgg())));
    // Dry on arrival: nothing erased, then the dip gives paint.
    EXPECT_EQ(paint(), 2);
    const size_t left = form->getBrush().mask().pixelsLeft();
    move(fingerFor(centreOf(form->getBowlEgg()) + Vec2(2, 0)));
    EXPECT_EQ(paint(), 2);  // -2 brushing with the paint before the dip, +2 dipping
    EXPECT_LE(form->getBrush().mask().pixelsLeft(), left);
}

TEST_F(WashTest, LiftingTheBrushStopsTheSoundsAndReopensTheGate) {
    down(centreOf(form->getBrushWidget()));
    dip(2);
    EXPECT_TRUE(form->getBrush().gate().isClosed());
    const int stops = stopAllCalls();
    up(fingerFor(centreOf(form->getBowlEgg())));
    EXPECT_GT(stopAllCalls(), stops);
    EXPECT_FALSE(form->getBrush().gate().isClosed());
    EXPECT_FALSE(form->isPassed());
    // Wet now: the hint rolls towards the dough.
    advance(2.05);
    EXPECT_TRUE(fingerShown());
}

TEST_F(WashTest, WashingAllTheDoughEndsTheStep) {
    EraseMask& mask = form->getBrush().mask();
    down(centreOf(form->getBrushWidget()));
    const float r = mask.radius();
    for (float y = 0; y <= mask.height() + r; y += r) {
        dip(30);
        for (float x = 0; x <= mask.width() + r; x += 25) move(fingerFor(onMask(mask, Vec2(x, y))));
    }
    up(fingerFor(onMask(mask, Vec2(mask.width(), mask.height()))));
    ASSERT_TRUE(form->isPassed()) << mask.shareLeft();
    EXPECT_FALSE(mask.texture()->isVisible());
    EXPECT_EQ(form->getBrushEgg()->getOpacity(), 255);
    EXPECT_TRUE(form->getBrushEgg()->isVisible());
    EXPECT_FALSE(form->getBrushWidget()->isTouchEnabled());
    EXPECT_TRUE(nextShown());
}

}  // namespace
