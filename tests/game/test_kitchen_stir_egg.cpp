// Stirring in the egg (window 53): the egg dropped and cracked, the tools
// only afterwards, the first stir hiding the cracked egg, the timeline to
// its end, and where the step differs from stirring the base. The egg's
// animation comes from the game's resources, or from the test fixture when
// the game has none yet.
#include "Entity/ItemList.h"
#include "Entity/Permission.h"
#include "GUI/Item/ItemWidget.h"
#include "GUI/UnlockItemForm.h"
#include "Kitchen/StirEggForm.h"
#include "Utils/GTools.h"
#include "stage/storage/FileUtils.h"
#include "stage/ui/ActionTimeline.h"
#include "test_kitchen_support.h"

using namespace stage;
using stage::ui::Widget;

namespace {

class StirEggTest : public kitchen_test::KitchenTest {
protected:
    void SetUp() override {
        KitchenTest::SetUp();
        FileUtils::getInstance()->setSearchPaths(
            {std::string(PIZZERIA_SOURCE_DIR) + "/res", std::string(PIZZERIA_SOURCE_DIR) + "/tests/fixtures/kitchen"});
        form = openStep<StirEggForm>(WINDOW_ID_STIR_EGG);
        ASSERT_NE(form, nullptr);
        advance(StirEggForm::kEggDelay + StirEggForm::kEggSlide + 0.05);
        ASSERT_NE(form->getEgg(), nullptr);
        ASSERT_TRUE(form->getEgg()->isEnabled());
    }
    static Vec2 worldOf(Node* n) { return GTools::getInstance()->toWorldPoint(n); }
    StirTools& tools() { return form->getTools(); }
    Widget* eggImage() { return widget(form->getChildren().front(), "Img_Egg"); }
    // Drops the egg on the bowl and taps it once it has landed: the egg cracks.
    void crackEgg() {
        Widget* target = form->getEgg()->getTargetWidget();
        const Vec2 from = centreOf(eggImage()), to = worldOf(target);
        down(from);
        for (int i = 1; i <= 8; ++i) move(from + (to - from) * (i / 8.0f));
        up(to);
        advance(1.0);  // flies onto the bowl, plays its landing clip
        tapAt(centreOf(eggImage()));
        advance(0.5);  // the tap is told apart from a double tap, the hit reaches "OnHit"
    }
    // After the crack: the egg's clip ends, it flies off, the tools come.
    void crackAndBringTools() {
        crackEgg();
        // The egg's hit clip runs out (its length is the animation's), then the tools come.
        for (int i = 0; i < 60 && !tools().isBuilt(); ++i) advance(0.1);
        advance(0.05);
    }
    Vec2 fingerFor(int tag, Vec2 world) { return world - (worldOf(tools().head(tag)) - worldOf(tools().panel(tag))); }
    Vec2 bowlCentre() { return worldOf(tools().bowlArea()); }
    void grabIntoBowl(int tag) {
        down(centreOf(tools().panel(tag)));
        move(centreOf(tools().panel(tag)) + Vec2(0, 0.5f));
        move(fingerFor(tag, bowlCentre()));
    }
    void unlockMixer() {
        Permission::getInstance()->unlockItemPermission(
            ItemList::getInstance()->getBoundingBoxById(StirTools::kMixerRecord)->Key);
        form->refresh(nullptr);
    }
    StirEggForm* form = nullptr;
};

TEST_F(StirEggTest, TheToolsComeOnlyAfterTheEggHasBeenUsed) {
    EXPECT_FALSE(tools().isBuilt());
    EXPECT_FALSE(widget(form->getChildren().front(), "Panel_Stir1")->isVisible());
    EXPECT_EQ(form->getGuidePhase(), StirEggForm::kPhaseEgg);
    // The slide hint from the egg to the bowl.
    advance(2.05);
    EXPECT_TRUE(fingerShown());
    crackEgg();
    EXPECT_EQ(form->getGuidePhase(), StirEggForm::kPhaseStir);
    EXPECT_EQ(played(StirEggForm::kCrackSound), 1);
    EXPECT_FALSE(tools().isBuilt());
    advance(0.6);
    EXPECT_TRUE(form->getBowlEgg()->isVisible());  // fading into the bowl
    for (int i = 0; i < 60 && !tools().isBuilt(); ++i) advance(0.1);
    ASSERT_TRUE(tools().isBuilt());
    EXPECT_TRUE(tools().panel(StirTools::kWhisk)->isVisible());
    EXPECT_TRUE(tools().panel(StirTools::kWhisk)->isTouchEnabled());
    EXPECT_TRUE(tools().panel(StirTools::kMixer)->getChildByName("Img_Lock")->isVisible());
    EXPECT_FALSE(form->getEgg()->getTargetWidget()->getTag() > 0);
}

TEST_F(StirEggTest, TheFirstStirHidesTheCrackedEggAndTheHeldMixerStirsToTheEnd) {
    crackAndBringTools();
    unlockMixer();
    EXPECT_FALSE(form->getEffectNode()->isVisible());
    grabIntoBowl(StirTools::kMixer);
    EXPECT_FALSE(form->getBowlEgg()->isVisible());
    EXPECT_TRUE(form->getEffectNode()->isVisible());
    EXPECT_TRUE(form->getTimeline()->isPlaying());  // no fade steps here
    advance(form->getTimeline()->getClipSeconds(StirEggForm::kClip) + 0.2);
    EXPECT_TRUE(form->isDone());
    EXPECT_TRUE(nextShown());
    EXPECT_FALSE(tools().panel(StirTools::kMixer)->isTouchEnabled());
}

TEST_F(StirEggTest, TheWhiskMustKeepMoving) {
    crackAndBringTools();
    grabIntoBowl(StirTools::kWhisk);
    EXPECT_TRUE(form->getTimeline()->isPlaying());
    advance(0.2);
    EXPECT_FALSE(form->getTimeline()->isPlaying());
    const int frame = form->getTimeline()->getCurrentFrame();
    advance(1.0);
    EXPECT_EQ(form->getTimeline()->getCurrentFrame(), frame);
}

TEST_F(StirEggTest, ALetGoToolKeepsTheSoundGateClosedUntilItsTimeIsUp) {
    crackAndBringTools();
    grabIntoBowl(StirTools::kWhisk);
    EXPECT_EQ(played(StirTools::kWhiskSound), 1);
    up(fingerFor(StirTools::kWhisk, bowlCentre()));
    EXPECT_TRUE(tools().gate().isClosed());
    advance(0.25);
    grabIntoBowl(StirTools::kWhisk);
    EXPECT_EQ(played(StirTools::kWhiskSound), 1);  // still within the 0.5 s
    advance(0.3);
    move(fingerFor(StirTools::kWhisk, bowlCentre()) + Vec2(10, 0));
    EXPECT_EQ(played(StirTools::kWhiskSound), 2);
}

TEST_F(StirEggTest, TheLockedMixerAsksToBeUnlocked) {
    crackAndBringTools();
    tap(tools().panel(StirTools::kMixer));
    auto* popup = dynamic_cast<UnlockItemForm*>(UIManager::getInstance()->findForm(WINDOW_ID_UNLOCK_ITEM));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getKind(), UNLOCK_KIND_STIR_TOOL);
    EXPECT_EQ(popup->getItemId(), StirTools::kMixerRecord);
}

TEST_F(StirEggTest, TheCrackedEggNeverComesBackOverTheStirredMix) {
    crackAndBringTools();
    grabIntoBowl(StirTools::kWhisk);
    ASSERT_FALSE(form->getBowlEgg()->isVisible());
    // A late crack (its fade still pending) does not show the egg again.
    form->getEgg()->hitCallback(form->getEgg());
    advance(StirEggForm::kEggFadeDelay + StirEggForm::kEggFade + 0.1);
    EXPECT_FALSE(form->getBowlEgg()->isVisible());
}

}  // namespace
