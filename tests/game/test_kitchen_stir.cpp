// Stirring the base (window 48) with the whisk and the mixer: the drag's
// counted moves, the fade steps and the timeline in stretches, the sounds
// and their gate, the locked mixer, the end of the step, and the mixer's
// repeats that must not outlive their stroke.
#include "Entity/BoundingBox.h"
#include "Entity/ItemList.h"
#include "Entity/Permission.h"
#include "GUI/UnlockItemForm.h"
#include "Kitchen/StirBaseMetrialForm.h"
#include "Utils/GTools.h"
#include "Utils/MavUtils.h"
#include "Utils/Notifications.h"
#include "stage/ui/ActionTimeline.h"
#include "test_kitchen_support.h"

using namespace stage;
using stage::ui::Widget;

namespace {

class StirTest : public kitchen_test::KitchenTest {
protected:
    void SetUp() override {
        KitchenTest::SetUp();
        form = openStep<StirBaseMetrialForm>(WINDOW_ID_STIR_BASE_METRIAL);
        ASSERT_NE(form, nullptr);
        ASSERT_NE(form->getTimeline(), nullptr);
    }
    StirTools& tools() { return form->getTools(); }
    Widget* whisk() { return tools().panel(StirTools::kWhisk); }
    Widget* mixer() { return tools().panel(StirTools::kMixer); }
    static Vec2 worldOf(Node* n) { return GTools::getInstance()->toWorldPoint(n); }
    // The finger point that puts the tool's head on a world point.
    Vec2 fingerFor(int tag, Vec2 world) { return world - (worldOf(tools().head(tag)) - worldOf(tools().panel(tag))); }
    Vec2 bowlCentre() { return worldOf(tools().bowlArea()); }
    // Picks the tool up and brings its head into the bowl (the first move only records).
    void grabIntoBowl(int tag) {
        down(centreOf(tools().panel(tag)));
        move(centreOf(tools().panel(tag)) + Vec2(0, 0.5f));
        move(fingerFor(tag, bowlCentre()));
    }
    // Moves the held tool around the bowl centre, one counted move a frame.
    void stirAround(int tag, int moves) {
        for (int i = 0; i < moves; ++i) move(fingerFor(tag, bowlCentre() + Vec2(i % 2 ? 20.0f : -20.0f, 0)));
    }
    void unlockMixerFlagOnly() {
        Permission::getInstance()->unlockItemPermission(
            ItemList::getInstance()->getBoundingBoxById(StirTools::kMixerRecord)->Key);
    }
    void unlockMixer() {
        BoundingBox* box = ItemList::getInstance()->getBoundingBoxById(StirTools::kMixerRecord);
        ASSERT_NE(box, nullptr);
        Permission::getInstance()->unlockItemPermission(box->Key);
        form->refresh(nullptr);
    }
    int effect() { return form->getEffectNode()->getOpacity(); }
    StirBaseMetrialForm* form = nullptr;
};

TEST_F(StirTest, BuildsTheToolsAtTheirDotsWithTheMixerLockedAndTheDoughUnmixed) {
    ASSERT_TRUE(tools().isBuilt());
    const Size win = director->getWinSize();
    EXPECT_NEAR(mixer()->getPositionX(), win.width - mixer()->getContentSize().width * 0.5f - 20, 0.01);
    EXPECT_EQ(whisk()->getPosition(), mav::MavUtils::toPoint(whisk()->getUserString()));
    EXPECT_FALSE(tools().isLocked(StirTools::kWhisk));
    EXPECT_TRUE(tools().isLocked(StirTools::kMixer));
    EXPECT_FALSE(whisk()->getChildByName("Img_Lock")->isVisible());
    EXPECT_TRUE(mixer()->getChildByName("Img_Lock")->isVisible());
    EXPECT_TRUE(Permission::getInstance()->getItemPermission(
        ItemList::getInstance()->getBoundingBoxById(StirTools::kWhiskRecord)->Key));
    EXPECT_EQ(effect(), 0);
    EXPECT_EQ(form->getEffectPanel()->getOpacity(), 255);
    EXPECT_FALSE(form->getTimeline()->isPlaying());
    advance(2.05);
    EXPECT_TRUE(fingerShown());
}

TEST_F(StirTest, TheFirstMoveOnlyRecordsAndTinyMovesCountForNothing) {
    down(centreOf(whisk()));
    EXPECT_FALSE(fingerShown());
    EXPECT_EQ(played(StirTools::kTouchSound), 1);
    move(fingerFor(StirTools::kWhisk, bowlCentre()));  // first move: the point only
    EXPECT_TRUE(tools().isDragStarted());
    EXPECT_EQ(effect(), 0);
    EXPECT_FALSE(tools().isStirring());
    const Vec2 held = whisk()->getPosition();
    move(fingerFor(StirTools::kWhisk, bowlCentre()) + Vec2(0.5f, 0.5f));  // 1 unit or less
    EXPECT_EQ(whisk()->getPosition(), held);
    EXPECT_EQ(effect(), 0);
}

TEST_F(StirTest, TheWhiskStirsOnlyWhileMovingAtMostOneStepATenth) {
    grabIntoBowl(StirTools::kWhisk);
    EXPECT_EQ(effect(), 5);
    EXPECT_EQ(form->getEffectPanel()->getOpacity(), 250);
    EXPECT_EQ(played(StirTools::kWhiskSound), 1);
    // Moving on within the same tenth adds nothing.
    stirAround(StirTools::kWhisk, 3);
    EXPECT_EQ(effect(), 5) << tools().isStirring();
    // Held still: no progress however long.
    advance(1.0);
    EXPECT_EQ(effect(), 5);
    EXPECT_FALSE(tools().isStirring());
    // Six moves over six tenths: six more steps.
    for (int i = 0; i < 6; ++i) {
        move(fingerFor(StirTools::kWhisk, bowlCentre() + Vec2(i % 2 ? 15.0f : -15.0f, 5)));
        advance(0.1);
    }
    EXPECT_EQ(effect(), 35);
}

TEST_F(StirTest, TheMixerHeldStillStepsEveryTenthThenPlaysTheTimelineToTheEnd) {
    unlockMixer();
    grabIntoBowl(StirTools::kMixer);
    EXPECT_EQ(played(StirTools::kMixerSound), 1);
    EXPECT_EQ(effect(), 5);
    advance(1.0);
    EXPECT_NEAR(effect(), 55, 5);
    // 51 steps bring the dough to full and the unmixed picture to nothing.
    advance(4.5);
    EXPECT_EQ(effect(), 255);
    EXPECT_EQ(form->getEffectPanel()->getOpacity(), 0);
    EXPECT_TRUE(form->getTimeline()->isPlaying());
    EXPECT_FALSE(nextShown());
    advance(form->getTimeline()->getClipSeconds(StirBaseMetrialForm::kClip) + 0.2);
    EXPECT_TRUE(form->isDone());
    EXPECT_TRUE(nextShown());
    EXPECT_EQ(played(RES_SOUND_ID_NEXT), 1);
    // The held mixer lost its touch and went home.
    EXPECT_FALSE(mixer()->isTouchEnabled());
    EXPECT_FALSE(whisk()->isTouchEnabled());
    advance(0.25);
    EXPECT_EQ(mixer()->getPosition(), mav::MavUtils::toPoint(mixer()->getUserString()));
}

TEST_F(StirTest, TheMixerOutsideTheBowlIsHeardAtMostTwiceASecondAndStirsNothing) {
    unlockMixer();
    down(centreOf(mixer()));
    for (int i = 0; i < 20; ++i) move(centreOf(mixer()) + Vec2(i % 2 ? 3.0f : -3.0f, 0));
    EXPECT_EQ(played(StirTools::kMixerSound), 1);
    advance(0.5);
    move(centreOf(mixer()) + Vec2(4, 0));
    EXPECT_EQ(played(StirTools::kMixerSound), 2);
    EXPECT_EQ(effect(), 0);
    up(centreOf(mixer()));
    // The whisk is silent outside the bowl.
    down(centreOf(whisk()));
    for (int i = 0; i < 5; ++i) move(centreOf(whisk()) + Vec2(i % 2 ? 3.0f : -3.0f, 0));
    EXPECT_EQ(played(StirTools::kWhiskSound), 0);
}

TEST_F(StirTest, LiftingTheToolStopsEverySoundAndReopensTheGate) {
    grabIntoBowl(StirTools::kWhisk);
    EXPECT_TRUE(tools().gate().isClosed());
    const int stops = stopAllCalls();
    up(fingerFor(StirTools::kWhisk, bowlCentre()));
    EXPECT_GT(stopAllCalls(), stops);
    EXPECT_FALSE(tools().gate().isClosed());
    EXPECT_FALSE(tools().isStirring());
    EXPECT_FALSE(tools().isDragStarted());
    advance(0.25);
    EXPECT_EQ(whisk()->getPosition(), mav::MavUtils::toPoint(whisk()->getUserString()));
    // Straight back in: the whisk is heard again at once.
    grabIntoBowl(StirTools::kWhisk);
    EXPECT_EQ(played(StirTools::kWhiskSound), 2);
}

TEST_F(StirTest, LeavingTheBowlPausesTheTimelineWhereItIsAndComingBackResumesIt) {
    unlockMixer();
    form->getEffectNode()->setOpacity(255);
    form->getEffectPanel()->setOpacity(0);
    grabIntoBowl(StirTools::kMixer);
    EXPECT_TRUE(form->getTimeline()->isPlaying());
    advance(0.5);
    move(centreOf(mixer()) + Vec2(0, 300));  // far out of the bowl
    EXPECT_FALSE(form->getTimeline()->isPlaying());
    const int frame = form->getTimeline()->getCurrentFrame();
    advance(0.5);
    EXPECT_EQ(form->getTimeline()->getCurrentFrame(), frame);
    move(fingerFor(StirTools::kMixer, bowlCentre()));
    EXPECT_TRUE(form->getTimeline()->isPlaying());
    advance(0.2);
    EXPECT_GT(form->getTimeline()->getCurrentFrame(), frame);
}

TEST_F(StirTest, TheLockedMixerOpensTheUnlockPopupAndIgnoresItsTouchForASecond) {
    down(centreOf(mixer()));
    up(centreOf(mixer()));
    EXPECT_EQ(played(StirTools::kTouchSound), 1);
    auto* popup = dynamic_cast<UnlockItemForm*>(UIManager::getInstance()->findForm(WINDOW_ID_UNLOCK_ITEM));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getKind(), UNLOCK_KIND_STIR_TOOL);
    EXPECT_EQ(popup->getItemId(), StirTools::kMixerRecord);
    EXPECT_FALSE(mixer()->isTouchEnabled());
    // It never moved and stirs nothing.
    EXPECT_EQ(mixer()->getPosition(), mav::MavUtils::toPoint(mixer()->getUserString()));
    advance(1.05);
    EXPECT_TRUE(mixer()->isTouchEnabled());
    // A coin unlock posts "ENotify_UnlockItem": the lock mark goes.
    unlockMixerFlagOnly();
    NotificationCenter::getInstance()->postNotification(notify::kUnlockItem);
    EXPECT_FALSE(mixer()->getChildByName("Img_Lock")->isVisible());
}

// The finger lifted while a mixer repeat is pending: nothing stirs on.
TEST_F(StirTest, AReleasedMixerNeverStirsOnByItself) {
    unlockMixer();
    form->getEffectNode()->setOpacity(250);
    grabIntoBowl(StirTools::kMixer);  // 255 now; the repeat would start the timeline
    EXPECT_EQ(effect(), 255);
    up(fingerFor(StirTools::kMixer, bowlCentre()));
    advance(form->getTimeline()->getClipSeconds(StirBaseMetrialForm::kClip) + 0.5);
    EXPECT_FALSE(form->getTimeline()->isPlaying());
    EXPECT_EQ(form->getTimeline()->getCurrentFrame(), form->getTimeline()->getStartFrame());
    EXPECT_FALSE(form->isDone());
    EXPECT_FALSE(nextShown());
}

// Let go and taken again within a tenth: one repeat chain, not two.
TEST_F(StirTest, ReGrabbingTheMixerQuicklyDoesNotDoubleItsSpeed) {
    unlockMixer();
    grabIntoBowl(StirTools::kMixer);
    advance(0.05);
    up(fingerFor(StirTools::kMixer, bowlCentre()));
    grabIntoBowl(StirTools::kMixer);
    const int start = effect();
    advance(1.0);
    EXPECT_NEAR(effect() - start, 50, 5);
}

}  // namespace
