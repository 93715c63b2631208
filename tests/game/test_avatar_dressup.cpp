// The avatar dress-up: the outfit rules through the board, a locked item
// bought at touch-down and then worn, the closed board, the random outfit
// (never a suit with a coat or pants, never an item that needs unlocking),
// the camera hiding every button for the photo, a cancelled camera touch,
// the back key, and short or unfree classes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GUI/UnlockItemForm.h"
#include "Hall/AvatarRender.h"
#include "Progress/ActorAvatarForm.h"
#include "test_progress_support.h"

using namespace stage;

namespace {

// Plays the dress-up form by queued touches and by direct calls to its touch handlers, then judges
// the result mostly by the five outfit ids in the save. A usual test opens the form, taps a class
// button to fill the board, waits, and taps an item on it. The save is shared by the form, its
// avatar and the checks, so each choice builds on the outfit left by the one before. Virtual time
// has to be advanced between steps for delayed changes to happen.
class AvatarDressUpTest : public progress_test::ProgressTest {
protected:
    // Returns null after a recorded failure, so each test asserts on the result before using it.
    // The frame and the half second let the form settle before the first tap.
    ActorAvatarForm* open() {
        ActorAvatarForm* form = ActorAvatarForm::create();
        EXPECT_NE(form, nullptr);
        if (!form) return nullptr;
        scene->addChild(form, 1);
        frames(1);
        advance(0.5);
        return form;
    }
    // Class ids start at 0 and widget names at 1, so class 3, the hats, is Img_Item_4. The board
    // uses the same names, which is why the search starts inside the tools panel.
    static ui::Widget* classButton(ActorAvatarForm* form, int cls) {
        return widget(widget(form->getRoot(), "Img_Tools_Bg"), "Img_Item_" + std::to_string(cls + 1));
    }
    // Here k already counts from 1 and is used as it stands.
    static ui::Widget* boardItem(ActorAvatarForm* form, int k) {
        return widget(widget(form->getRoot(), "Img_Item_Bg"), "Img_Item_" + std::to_string(k));
    }
    // The wait between the taps matters: the board must be open with the items of the chosen class
    // before one of them is touched.
    void choose(ActorAvatarForm* form, int cls, int k) {
        tap(classButton(form, cls));
        advance(0.5);
        tap(boardItem(form, k));
    }
    // The values are given by position: suit, coat, pants, hat, item. A 0 means that nothing of
    // that kind is worn.
    struct Outfit {
        int suit, coat, pants, hat, item;
        bool operator==(const Outfit&) const = default;
    };
    // Reads the save rather than the form, so a choice that was only drawn and not stored would
    // fail. The hat is stored under the CATID key.
    static Outfit outfit() {
        return {saved(SAVE_ID_INT_AVATAR_SUITID), saved(SAVE_ID_INT_AVATAR_COATID), saved(SAVE_ID_INT_AVATAR_PANTSID),
                saved(SAVE_ID_INT_AVATAR_CATID), saved(SAVE_ID_INT_AVATAR_ITEMID)};
    }
};

TEST_F(AvatarDressUpTest, TheOutfitRulesHoldThroughTheBoard) {
    ActorAvatarForm* form = open();
    ASSERT_NE(form, nullptr);
    choose(form, AVATAR_CLASS_SUIT, 1);
    EXPECT_EQ(outfit(), (Outfit{1, 0, 0, 0, 0}));
    choose(form, AVATAR_CLASS_COAT, 1);  // a coat brings the first pants
    EXPECT_EQ(outfit(), (Outfit{0, 11, 21, 0, 0}));
    // Going back to the suit empties coat and pants, so the next line really tests that pants
    // bring a coat.
    choose(form, AVATAR_CLASS_SUIT, 1);
    choose(form, AVATAR_CLASS_PANTS, 1);  // pants bring the first coat
    EXPECT_EQ(outfit(), (Outfit{0, 11, 21, 0, 0}));
    choose(form, AVATAR_CLASS_HAT, 1);
    choose(form, AVATAR_CLASS_ITEM, 1);
    // Hat and item are independent of the clothes: adding 31 and 41 leaves coat 11 and pants 21
    // alone.
    EXPECT_EQ(outfit(), (Outfit{0, 11, 21, 31, 41}));
    EXPECT_EQ(form->getAvatar()->hatId, 31);
}

TEST_F(AvatarDressUpTest, ALockedItemIsOfferedAtTouchDownAndWornOnceBought) {
    setCoins(100);
    ActorAvatarForm* form = open();
    ASSERT_NE(form, nullptr);
    tap(classButton(form, AVATAR_CLASS_HAT));
    advance(0.5);
    EXPECT_TRUE(widget(boardItem(form, 2), "Img_Lock")->isVisible());
    EXPECT_FALSE(widget(boardItem(form, 1), "Img_Lock")->isVisible());
    // Only the start of the touch is sent, so the unlock form found below must have been opened by
    // touch-down and not by release.
    dispatcher()->queueTouch(TouchPhase::Began, 1, centreOf(boardItem(form, 2)));
    frames(1);
    auto* unlock = live<UnlockItemForm>(WINDOW_ID_UNLOCK_ITEM);
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlock->getItemId(), 32);
    // Lifting the finger over a locked item must not put it on; the saved hat stays 0 until it is
    // paid for.
    dispatcher()->queueTouch(TouchPhase::Ended, 1, centreOf(boardItem(form, 2)));
    frames(1);
    EXPECT_EQ(saved(SAVE_ID_INT_AVATAR_CATID), 0);
    unlock->unlockWithCoins();
    // The test posts this notice itself after the purchase. Only then are the price of 50 out of
    // 100 coins, the worn hat 32 and the missing lock checked.
    NotificationCenter::getInstance()->postNotification("ENotify_UnlockItem");
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(saved(SAVE_ID_INT_AVATAR_CATID), 32);
    EXPECT_FALSE(widget(boardItem(form, 2), "Img_Lock")->isVisible());
}

TEST_F(AvatarDressUpTest, TheClosedBoardTakesNoTaps) {
    ActorAvatarForm* form = open();
    ASSERT_NE(form, nullptr);
    tap(classButton(form, AVATAR_CLASS_SUIT));
    advance(0.5);
    ASSERT_TRUE(form->isBoardOpen());
    form->closeItemBoard();
    // The handler is called directly, right after closing and with no frame between, so it has to
    // refuse by its own check and not because the item is out of reach.
    form->onTouchItemsCallback(boardItem(form, 1), ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(outfit(), (Outfit{0, 0, 0, 0, 0}));
}

TEST_F(AvatarDressUpTest, TheRandomOutfitKeepsTheRulesAndPicksOnlyFreeItems) {
    // Owning an item does not clear its IsLock value, which is what the loop below checks.
    own("Avatar_suit_2");  // owned but locked: still never drawn
    ActorAvatarForm* form = open();
    ASSERT_NE(form, nullptr);
    ui::Widget* random = widget(form->getRoot(), "Btn_Random");
    bool sawSuit = false, sawCoat = false;
    for (int seed = 1; seed <= 40; ++seed) {
        // The seed is printed when a rule breaks, so the round can be found again. The outfit of
        // one round is still saved when the next begins, so leftovers such as an old coat under a
        // new suit would show up.
        std::srand(static_cast<unsigned>(seed));
        form->onTouchRandomCallback(random, ui::Widget::TouchEventType::ENDED);
        const Outfit o = outfit();
        EXPECT_FALSE(o.suit != 0 && (o.coat != 0 || o.pants != 0)) << seed;
        for (int id : {o.suit, o.coat, o.pants, o.hat, o.item}) {
            // Id 0 is an empty slot with no item to look up.
            if (id != 0) {
                EXPECT_EQ(ItemList::getInstance()->getAvatarByID(id)->IsLock, 0) << id;
            }
        }
        sawSuit = sawSuit || o.suit != 0;
        sawCoat = sawCoat || o.coat != 0;
    }
    // Without these two checks, a button that never dressed the avatar would pass every round
    // above.
    EXPECT_TRUE(sawSuit);
    EXPECT_TRUE(sawCoat);
}

TEST_F(AvatarDressUpTest, TheCameraHidesTheButtonsForThePhoto) {
    ActorAvatarForm* form = open();
    ASSERT_NE(form, nullptr);
    ui::Widget* camera = widget(form->getRoot(), "Btn_Capture");
    ui::Widget* next = widget(form->getRoot(), "Btn_Next");
    // The position is taken before the touch, since the camera button hides itself at touch-down
    // and the release must land on the same spot.
    const Vec2 at = centreOf(camera);
    dispatcher()->queueTouch(TouchPhase::Began, 1, at);
    frames(1);
    EXPECT_FALSE(camera->isVisible());
    EXPECT_FALSE(next->isVisible());
    EXPECT_FALSE(widget(form->getRoot(), "Panel_Tools")->isVisible());
    dispatcher()->queueTouch(TouchPhase::Ended, 1, at);
    frames(1);
    // Counted from the release, the photo is not yet asked for at 0.45 s, is asked for by 0.55 s
    // with the buttons still hidden, and the buttons are back by 1.05 s. Showing them sooner would
    // put them in the picture.
    advance(0.45);
    EXPECT_EQ(posted["ENotify_CapturePhoto"], 0);
    advance(0.1);
    EXPECT_EQ(posted["ENotify_CapturePhoto"], 1);
    EXPECT_FALSE(next->isVisible());
    advance(0.5);
    EXPECT_TRUE(next->isVisible());
    EXPECT_TRUE(camera->isVisible());

    // A cancelled touch takes no photo and gives the buttons back at once.
    form->onTouchCaptureCallback(camera, ui::Widget::TouchEventType::BEGAN);
    form->onTouchCaptureCallback(camera, ui::Widget::TouchEventType::CANCELED);
    EXPECT_TRUE(next->isVisible());
    // This wait is longer than the whole photo sequence, so a delayed photo left over from the
    // cancelled touch would raise the count to 2.
    advance(1.5);
    EXPECT_EQ(posted["ENotify_CapturePhoto"], 1);
}

TEST_F(AvatarDressUpTest, TheBackKeyAsksTheBarToGoBack) {
    ActorAvatarForm* form = open();
    ASSERT_NE(form, nullptr);
    back();
    EXPECT_EQ(goBackNotices, 1);
}

TEST_F(AvatarDressUpTest, ShortAndUnfreeClassesAreLoggedNotCrashed) {
    // The records are replaced before the form opens. Suits have one free and one locked record,
    // hats have only a locked one, and the other classes have none.
    writeConfig("Avatar", R"([
      {"AvatarID": 1, "ClassID": 0, "Index": 1, "UIIcon": "imgs/avatar/ui_suit_1.png", "IsLock": 0, "ItemKey": "A_s1"},
      {"AvatarID": 2, "ClassID": 0, "Index": 2, "UIIcon": "imgs/avatar/ui_suit_2.png", "IsLock": 1, "ItemKey": "A_s2"},
      {"AvatarID": 31, "ClassID": 3, "Index": 1, "UIIcon": "imgs/avatar/ui_hat_1.png", "IsLock": 1, "ItemKey": "A_h1"}])");
    LogCapture log;
    ActorAvatarForm* form = open();
    ASSERT_NE(form, nullptr);
    tap(classButton(form, AVATAR_CLASS_SUIT));
    advance(0.5);
    EXPECT_GE(log.count(LogLevel::Warning, "fewer than 6"), 1u);
    // A locked item still fills its place on the board; only places without a record are hidden.
    EXPECT_TRUE(boardItem(form, 2)->isVisible());
    EXPECT_FALSE(boardItem(form, 3)->isVisible());
    for (int seed = 1; seed <= 10; ++seed) {
        std::srand(static_cast<unsigned>(seed));
        form->onTouchRandomCallback(widget(form->getRoot(), "Btn_Random"), ui::Widget::TouchEventType::ENDED);
        // The only hat is locked, so no seed may pick it and the slot stays at 0.
        EXPECT_EQ(saved(SAVE_ID_INT_AVATAR_CATID), 0);
    }
    EXPECT_GE(log.count(LogLevel::Warning, "no free item"), 1u);
}

}  // namespace
