// Pour the base ingredients (window 47): nine items in their fixed order,
// each dragged onto the bowl and tapped there, its bowl picture, the bar, the
// hints, and an item that cannot be built.
#include "Entity/AniList.h"
#include "GUI/CTouchManager.h"
#include "GUI/Item/ItemWidget.h"
#include "Kitchen/AddBaseMetrialForm.h"
#include "stage/anim/ParticleSystem.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LoadingBar.h"
#include "test_kitchen_steps_support.h"

using namespace stage;
using stage::ui::Widget;

namespace {

// Pours the base ingredients by touch and checks what the form shows after each. Items have the
// types 11 to 19 and come one at a time: an item slides in, is dragged onto the bowl, plays a
// clip, is tapped there, and its hit brings the sound, the bowl picture and a ninth of the bar.
// The current type then moves on, reaching 20 when nothing is left. SetUp opens the step but lets
// no time pass, so a test must wait kFirstItemDelay before it calls waitForItem or pourCurrent.
// PourBrokenTest plays the same step with one item that cannot be built.
class PourTest : public steps_test::StepTest {
protected:
    void SetUp() override {
        StepTest::SetUp();
        form = openStep<AddBaseMetrialForm>(WINDOW_ID_ADD_BASE_METRIAL, 1);
        ASSERT_NE(form, nullptr);
    }
    // The first item is created 1 s after the step opens and slides in.
    void waitForItem() { advance(AddBaseMetrialForm::kSlideDelay + AddBaseMetrialForm::kSlideTime + 0.05); }
    // Read from the current item, so there must be one when this is called.
    Vec2 bowlPoint() const { return world(form->getCurrentItem()->getTargetWidget()); }
    // Drags the current item onto the bowl, waits for its fly-on clip, taps
    // it and waits for its hit clip to end.
    void pourCurrent() {
        // Kept in a local because the form moves on to the next item during the pour.
        ItemWidget* item = form->getCurrentItem();
        ASSERT_NE(item, nullptr);
        Widget* image = item->getLayoutImage();
        down(centreOf(image));
        move(centreOf(image) + Vec2(10, 10));
        move(bowlPoint());
        advance(0.6);
        // Capped at 300 frames, so a clip that never stops leads to a failed check and not to an
        // endless loop.
        for (int i = 0; i < 300 && item->getTimeline()->isPlaying(); ++i) frames(1);
        tapAt(centreOf(image));
        // The hit clip does not start at the tap itself. Without this wait the loop below could
        // find the timeline still stopped and end at once.
        advance(0.25);
        for (int i = 0; i < 300 && item->getTimeline()->isPlaying(); ++i) frames(1);
    }

    AddBaseMetrialForm* form = nullptr;
};

TEST_F(PourTest, TheFirstIngredientSlidesInASecondAfterTheStepOpens) {
    EXPECT_EQ(form->getCurrentItem(), nullptr);
    EXPECT_FLOAT_EQ(form->getProgressBar()->getPercent(), 0);
    advance(AddBaseMetrialForm::kFirstItemDelay);
    ItemWidget* flour = form->getCurrentItem();
    ASSERT_NE(flour, nullptr);
    EXPECT_EQ(flour->getItemType(), EGameItemType_Flour);
    Widget* image = flour->getLayoutImage();
    EXPECT_FALSE(image->isVisible());
    // The item is built hidden beyond the left edge and slides in from x -120 to 250.
    EXPECT_EQ(image->getPosition(), Vec2(-120, 260));
    advance(AddBaseMetrialForm::kSlideDelay + 0.02);
    EXPECT_TRUE(image->isVisible());
    advance(AddBaseMetrialForm::kSlideTime);
    EXPECT_EQ(image->getPosition(), Vec2(250, 260));
}

TEST_F(PourTest, ReleasedAwayFromTheBowlItGoesBackAndTheDragHintReturns) {
    advance(AddBaseMetrialForm::kFirstItemDelay);
    waitForItem();
    Widget* image = form->getCurrentItem()->getLayoutImage();
    down(centreOf(image));
    move(Vec2(250, 500));
    up(Vec2(250, 500));
    advance(0.6);
    EXPECT_EQ(image->getPosition(), Vec2(250, 260));
    // The hint is checked on both sides of its delay: absent 0.6 s after the release, present 2.6
    // s after it.
    EXPECT_FALSE(fingerShown());
    advance(2.0);
    EXPECT_TRUE(fingerShown());  // the drag hint, phase 1
}

TEST_F(PourTest, AHitPlaysItsSoundAndFadesItsBowlPictureInOnce) {
    advance(AddBaseMetrialForm::kFirstItemDelay);
    waitForItem();
    ItemWidget* flour = form->getCurrentItem();
    Widget* image = flour->getLayoutImage();
    down(centreOf(image));
    move(bowlPoint());
    advance(0.6);
    for (int i = 0; i < 300 && flour->getTimeline()->isPlaying(); ++i) frames(1);
    tapAt(centreOf(image));
    // A single tap counts once the time for a second tap has run out.
    advance(CTouchManager::kDoubleTapSeconds + 0.02);
    // "OnHit" comes a quarter of a second into the clip.
    for (int i = 0; i < 60 && played(251) == 0; ++i) frames(1);
    EXPECT_EQ(played(251), 1);
    EXPECT_EQ(form->getGuidePhase(), 2);
    Widget* effect = form->effectOf(EGameItemType_Flour);
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->isVisible());
    advance(AddBaseMetrialForm::kEffectDelay + 0.02);
    EXPECT_TRUE(effect->isVisible());
    // A low opacity just after it appears shows that the picture fades in and does not pop up at
    // full strength.
    EXPECT_LT(effect->getOpacity(), 60);
    advance(AddBaseMetrialForm::kEffectFade);
    EXPECT_EQ(effect->getOpacity(), 255);
    EXPECT_TRUE(form->isEffectShown(EGameItemType_Flour));
    // The flour pours its particle stream from its spout.
    int streams = 0;
    // Each child that is a particle system adds 1, so a second stream would fail the check too.
    for (Node* child : flour->getRender()->getChildren()) streams += dynamic_cast<ParticleSystem*>(child) != nullptr;
    EXPECT_EQ(streams, 1);
}

TEST_F(PourTest, NineIngredientsInOrderFillTheBarAndNextLeadsToStirring) {
    advance(AddBaseMetrialForm::kFirstItemDelay);
    const int sounds[] = {251, 256, 250, 252, 250, 250, 252, 252, 252};
    for (int type = 11; type <= 19; ++type) {
        SCOPED_TRACE(type);
        waitForItem();
        ASSERT_NE(form->getCurrentItem(), nullptr);
        EXPECT_EQ(form->getCurrentItem()->getItemType(), type);
        EXPECT_EQ(AddBaseMetrialForm::hitSoundOf(type), sounds[type - 11]);
        ItemWidget* item = form->getCurrentItem();
        pourCurrent();
        EXPECT_EQ(form->getCurrentItemType(), type + 1);
        // Type 11 gives 1 / 9, or 11.11 %, type 15 gives 55.56 % and type 19 gives 100 %.
        EXPECT_NEAR(form->getProgressBar()->getPercent(), (type - 10) / 9.0 * 100, 0.01);
        // The used item flies off to the left (1440 units) and stays hidden.
        advance(1.8);
        EXPECT_FALSE(item->getLayoutImage()->isVisible());
        // Next may already be offered after the last item, but not before it.
        EXPECT_FALSE(nextShown() && type < 19);
    }
    // Gives the last bowl picture time to appear before all nine are checked.
    advance(1.0);
    for (int type = 11; type <= 19; ++type) EXPECT_TRUE(form->effectOf(type)->isVisible()) << type;
    EXPECT_EQ(form->getCurrentItem(), nullptr);
    EXPECT_FLOAT_EQ(form->getProgressBar()->getPercent(), 100);
    EXPECT_EQ(played(AddBaseMetrialForm::kPouredSound), 9);
    EXPECT_TRUE(nextShown());
    pressNext();
    EXPECT_EQ(day->getCurrentForm(), WINDOW_ID_STIR_BASE_METRIAL);
}

// The milk's animation row is missing (tests/fixtures/kitchen_broken): the
// milk is logged and counted as poured, and the step still ends.
class PourBrokenTest : public steps_test::StepTest {
protected:
    void SetUp() override {
        StepTest::SetUp();
        const std::string src = PIZZERIA_SOURCE_DIR;
        // The first folder that has a file wins, so the broken fixtures hide the good ones and the
        // rest still loads as usual.
        FileUtils::getInstance()->setSearchPaths(
            {src + "/tests/fixtures/kitchen_broken", src + "/tests/fixtures/kitchen", src + "/res"});
        // Rows and parsed files loaded earlier would otherwise be used again, and the broken row
        // would never be read.
        AniList::destroyInstance();
        JsonReader::getInstance()->clear();
    }
    void TearDown() override {
        // Drops the broken rows so that a later test in this process loads its own.
        AniList::destroyInstance();
        StepTest::TearDown();
    }
};

TEST_F(PourBrokenTest, AnIngredientThatCannotBeUsedCountsAsPoured) {
    // Set up before the step opens, so that the error is caught whenever the form logs it.
    LogCapture log;
    auto* form = openStep<AddBaseMetrialForm>(WINDOW_ID_ADD_BASE_METRIAL, 1);
    ASSERT_NE(form, nullptr);
    advance(AddBaseMetrialForm::kFirstItemDelay);
    for (int type = 11; type <= 19; ++type) {
        advance(AddBaseMetrialForm::kSlideDelay + AddBaseMetrialForm::kSlideTime + 0.05);
        // Eight items are poured by hand in up to nine rounds, so the loop can run out of items
        // early. This must come before the item is fetched, which is null by then.
        if (form->getCurrentItemType() > 19) break;
        ItemWidget* item = form->getCurrentItem();
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->getItemType(), EGameItemType_Milk);
        Widget* image = item->getLayoutImage();
        down(centreOf(image));
        move(world(item->getTargetWidget()));
        advance(1.0);
        tapAt(centreOf(image));
        advance(3.0);
    }
    EXPECT_EQ(form->getCurrentItemType(), 20);
    EXPECT_TRUE(nextShown());
    EXPECT_EQ(log.count(LogLevel::Error, "ingredient 13 cannot be used"), 1u);
    // A milk that was skipped without being counted would leave the bar at 8 / 9, or 88.89 %.
    EXPECT_FLOAT_EQ(form->getProgressBar()->getPercent(), 100);
}

}  // namespace
