// The unlock-for-coins popup: what it offers, paying at the price, too few
// coins, never paying twice, and closing.
#include "GUI/AlertDialog.h"
#include "GUI/UnlockItemForm.h"
#include "GUI/UnlockSuccessForm.h"
#include "test_popup_support.h"

using namespace stage;
using popup_test::PopupTest;

namespace {

// Records of res/config used below.
constexpr int kSuit = 2;  // Avatar "Avatar_suit_2", 50 coins, "imgs/avatar/ui_suit_2.png"
// The unlock flag the suit is saved under. The tests read it back through unlocked() to tell a
// purchase from a refusal.
constexpr const char* kSuitKey = "Avatar_suit_2";
constexpr int kGreenBox = 3;  // BoundingBox "Box_box_green", 40 coins
constexpr int kMixer = 151;   // BoundingBox "Tool_mixer", 80 coins
// Costs nothing, so it serves as the item of a valid kind and id that still has nothing to sell.
constexpr int kWhisk = 150;   // BoundingBox "Tool_whisk", free

// Drives the popup through real taps and simulated time. Kind and id are set before show(), and
// one frame runs afterwards, so price and icon can be read as soon as open returns.
class UnlockItemTest : public PopupTest {
protected:
    // The returned RefPtr keeps the form alive after it leaves the scene, which is why the tests
    // can still ask a closed popup for its parent.
    RefPtr<UnlockItemForm> open(int kind, int id) {
        RefPtr<UnlockItemForm> form(UnlockItemForm::create());
        EXPECT_TRUE(form);
        form->setKind(kind);
        form->setItemId(id);
        form->show();
        frames(1);
        return form;
    }
    // A form keeps its slot until it is destroyed, even when detached from the scene, so a null
    // result here means the popup is really gone and not just closed.
    Form* live(WINDOW_ID id) { return UIManager::getInstance()->findForm(id); }
    void pressConfirm(UnlockItemForm* form) { tap(form->getConfirmButton()); }
    // Confirms the unlocked popup that is open now.
    void confirmSuccess() {
        // The cast gives null both for an empty slot and for a form of another class. ASSERT_TRUE
        // then returns from this helper only; the calling test carries on with a recorded failure.
        auto* success = dynamic_cast<UnlockSuccessForm*>(live(WINDOW_ID_UNLOCK_SUCCESS));
        ASSERT_TRUE(success);
        // Lets the box finish growing before the button's position is used for the tap.
        advance(0.3);
        tap(widget(success->getRoot(), "Btn_Confirm"));
    }
};

TEST_F(UnlockItemTest, OffersTheRecordsIconAndPrice) {
    struct Case {
        int kind;
        int id;
        const char* price;    // "0": the layout's text stays
        const char* picture;  // "": the layout's icon stays
        float scale;
    };
    // The tool picture is the one shown at half scale. A kind this popup does not sell, or an id
    // with no record, must leave the layout as it was instead of failing to open.
    const Case cases[] = {
        {UNLOCK_KIND_AVATAR, kSuit, "50", "imgs/avatar/ui_suit_2.png", 1.0f},
        {UNLOCK_KIND_BOUNDING, kGreenBox, "40", "imgs/boxing/box_green_icon.png", 1.0f},
        {UNLOCK_KIND_STIR_TOOL, kMixer, "80", "imgs/stir/tool_mixer.png", 0.5f},
        {UNLOCK_KIND_MATERIAL, 1, "0", "", 1.0f},
        {UNLOCK_KIND_AVATAR, 999, "0", "", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " id " << c.id);
        auto form = open(c.kind, c.id);
        ASSERT_TRUE(form->getRoot());
        EXPECT_EQ(textOf(form->getRoot(), "Txt_Coin"), c.price);
        EXPECT_EQ(form->getIcon()->getRenderFile(), c.picture);
        EXPECT_FLOAT_EQ(form->getIcon()->getScaleX(), c.scale);
        // Taken off the scene at once, without the closing animation, so the next case opens on
        // its own.
        form->removeFromParent();
    }
}

TEST_F(UnlockItemTest, OpensWithTheBoxThenTheButtons) {
    audio()->clearCalls();
    auto form = open(UNLOCK_KIND_AVATAR, kSuit);
    EXPECT_EQ(effectCount(51), 1);
    ui::Widget* box = widget(form->getRoot(), "Img_Center");
    EXPECT_EQ(box->getPosition(), Vec2(480, 320));
    ui::Widget* close = form->getCloseButton();
    // The opening frame has already run, so this stands just past 0.55 s, still short of the 0.6 s
    // at which the close button appears. The 0.4 s further down brings it to about 0.95 s, when
    // the button must be at full size.
    advance(0.55);
    EXPECT_FLOAT_EQ(close->getScaleX(), 0.0f);  // pops in after 0.6 s
    EXPECT_FLOAT_EQ(box->getScaleX(), 1.0f);
    advance(0.4);
    EXPECT_FLOAT_EQ(close->getScaleX(), 1.0f);
    // The confirm button grows in while it starts to breathe.
    EXPECT_GT(form->getConfirmButton()->getScaleX(), 0.9f);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_UNLOCK_ITEM), form.get());
}

TEST_F(UnlockItemTest, CoinsEqualToThePriceUnlock) {
    // The exact price is the boundary: 50 - 50 leaves 0 and the purchase goes through, while the
    // next test shows 49 being refused.
    setCoins(50);
    auto form = open(UNLOCK_KIND_AVATAR, kSuit);
    advance(1.0);
    audio()->clearCalls();
    pressConfirm(form.get());
    EXPECT_EQ(effectCount(50), 1);
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(unlocked(kSuitKey));
    EXPECT_TRUE(form->isPaid());
    auto* success = dynamic_cast<UnlockSuccessForm*>(live(WINDOW_ID_UNLOCK_SUCCESS));
    ASSERT_TRUE(success);
    EXPECT_EQ(success->getPictureName(), "imgs/avatar/ui_suit_2.png");
    // With kind 0 the unlocked popup shows its usual background, not the one for medal cards.
    EXPECT_EQ(success->getKind(), 0);
    EXPECT_TRUE(posted.empty());  // the bar is told only after the confirm
    advance(2.0);
    EXPECT_TRUE(onScene(form.get()));  // stays behind the unlocked popup

    confirmSuccess();
    // The unlocked popup calls back only once it has closed. Nothing may be posted at 0.2 s; by
    // 0.35 s both notices are out, coins first, and this popup has begun its own closing, which
    // the later 0.4 s covers.
    advance(0.2);
    EXPECT_TRUE(posted.empty());
    advance(0.15);
    EXPECT_EQ(posted, (std::vector<std::string>{"ENotify_RefreshCoin", "ENotify_UnlockItem"}));
    EXPECT_TRUE(form->isClosing());
    advance(0.4);
    EXPECT_EQ(form->getParent(), nullptr);
    EXPECT_EQ(live(WINDOW_ID_UNLOCK_SUCCESS), nullptr);
    // Leaving the scene must not post the notices a second time.
    EXPECT_EQ(posted.size(), 2u);
}

TEST_F(UnlockItemTest, OneCoinShortShowsMessageThreeAndChangesNothing) {
    setCoins(49);
    auto form = open(UNLOCK_KIND_AVATAR, kSuit);
    advance(1.0);
    pressConfirm(form.get());
    EXPECT_EQ(coins(), 49);
    EXPECT_FALSE(unlocked(kSuitKey));
    EXPECT_EQ(live(WINDOW_ID_UNLOCK_SUCCESS), nullptr);
    auto* dialog = dynamic_cast<AlertDialog*>(live(WINDOW_ID_ALERT_DIALOG));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getMsgID(), 3);
    EXPECT_FALSE(dialog->getIsConfirmButton());
    EXPECT_TRUE(widget(form->getRoot(), "Panel_KeyBoard_Mask")->isTouchEnabled());

    // OK closes the message box, then the unlock popup.
    advance(0.3);
    tap(widget(dialog->getRoot(), "Btn_OK"));
    // The two closings run one after the other: the first 0.35 s ends the message box and starts
    // this popup closing, the second takes it off the scene.
    advance(0.35);
    EXPECT_TRUE(form->isClosing());
    advance(0.35);
    EXPECT_EQ(form->getParent(), nullptr);
    EXPECT_EQ(coins(), 49);
    EXPECT_TRUE(posted.empty());
}

// Calls unlockWithCoins directly, past the price check that the confirm button makes. With 30
// coins and a price of 50 the balance stops at 0 instead of -20, and the item is unlocked all the
// same, so a caller has to compare coins and price first.
TEST_F(UnlockItemTest, PayingNeverLeavesCoinsBelowZero) {
    setCoins(30);
    auto form = open(UNLOCK_KIND_AVATAR, kSuit);
    form->unlockWithCoins();
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(unlocked(kSuitKey));
    EXPECT_TRUE(live(WINDOW_ID_UNLOCK_SUCCESS));
}

// Confirm is not live again while the unlocked popup is open, and a second
// popup for an item that is owned already never charges for it.
TEST_F(UnlockItemTest, NeverPaysTwice) {
    // Enough for several boxes at 40 each, so a second charge would show as 120 instead of 160.
    setCoins(200);
    auto form = open(UNLOCK_KIND_BOUNDING, kGreenBox);
    advance(1.0);
    pressConfirm(form.get());
    EXPECT_EQ(coins(), 160);
    advance(1.0);
    EXPECT_FALSE(form->getConfirmButton()->isTouchEnabled());
    // Goes round the disabled button: the form itself has to refuse a second payment.
    form->unlockWithCoins();
    EXPECT_EQ(coins(), 160);
    confirmSuccess();
    advance(1.0);

    // A new form has not been paid through, so here it is the saved unlock that must stop the
    // charge. Confirm then simply closes the popup, with no unlocked popup shown.
    auto again = open(UNLOCK_KIND_BOUNDING, kGreenBox);
    advance(1.0);
    pressConfirm(again.get());
    EXPECT_EQ(coins(), 160);
    EXPECT_EQ(live(WINDOW_ID_UNLOCK_SUCCESS), nullptr);
    advance(0.4);
    EXPECT_EQ(again->getParent(), nullptr);
}

TEST_F(UnlockItemTest, NothingToSellOnlyPlaysTheSound) {
    struct Case {
        int kind;
        int id;
    };
    // More than any price used here, so a refusal cannot come from a lack of coins. The cases are
    // a free item, a kind not sold here, an id without a record, and no kind at all with a valid
    // id.
    setCoins(500);
    for (const Case& c : {Case{UNLOCK_KIND_STIR_TOOL, kWhisk}, Case{UNLOCK_KIND_MATERIAL, 1},
                          Case{UNLOCK_KIND_AVATAR, 999}, Case{UNLOCK_KIND_NONE, kSuit}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " id " << c.id);
        auto form = open(c.kind, c.id);
        advance(1.0);
        audio()->clearCalls();
        pressConfirm(form.get());
        EXPECT_EQ(effectCount(50), 1);
        EXPECT_EQ(coins(), 500);
        EXPECT_EQ(live(WINDOW_ID_UNLOCK_SUCCESS), nullptr);
        EXPECT_EQ(live(WINDOW_ID_ALERT_DIALOG), nullptr);
        EXPECT_FALSE(form->getConfirmButton()->isTouchEnabled());  // locked for 0.5 s
        // The lock lifts by itself and the popup stays open and usable, unlike after a purchase,
        // where confirm stays off.
        advance(0.55);
        EXPECT_TRUE(form->getConfirmButton()->isTouchEnabled());
        EXPECT_TRUE(onScene(form.get()));
        form->removeFromParent();
    }
}

TEST_F(UnlockItemTest, CloseButtonAndBackKeyCloseWithoutPaying) {
    setCoins(100);
    for (bool useBack : {false, true}) {
        SCOPED_TRACE(useBack ? "back key" : "close button");
        auto form = open(UNLOCK_KIND_AVATAR, kSuit);
        advance(1.0);
        if (useBack) {
            back();
        } else {
            tap(form->getCloseButton());
            advance(0.15);
            EXPECT_FALSE(form->isClosing());  // 0.2 s after the release
        }
        // The close button is now at 0.25 s, past its 0.2 s delay. The back key has no earlier
        // check and must have started the closing within this 0.1 s.
        advance(0.1);
        EXPECT_TRUE(form->isClosing());
        advance(0.35);
        EXPECT_EQ(form->getParent(), nullptr);
        EXPECT_EQ(coins(), 100);
        EXPECT_FALSE(unlocked(kSuitKey));
    }
}

// A record whose unlock key is empty would save a flag under "": refused.
TEST_F(UnlockItemTest, EmptyUnlockKeyIsRefused) {
    services_test::TempDir config;
    config.write("config/Avatar.json",
                 R"([{"AvatarID": 77, "ClassID": 1, "Index": 1, "Name": "Cap", "UIIcon": "imgs/avatar/cap.png",
                      "IsLock": 1, "ItemKey": "", "Price": 10, "UnlockLv": 1}])");
    // The temporary folder comes first, so its Avatar.json is found before the one in res, while
    // everything else still loads from res.
    FileUtils::getInstance()->setSearchPaths({config.str(), std::string(PIZZERIA_SOURCE_DIR) + "/res"});
    // Records read earlier would otherwise stay in use, and id 77 would not be found. Both are
    // dropped after the search paths change so that the next read follows the new order.
    JsonReader::getInstance()->clear();
    ItemList::destroyInstance();

    setCoins(100);
    auto form = open(UNLOCK_KIND_AVATAR, 77);
    advance(1.0);
    // Capturing starts after the popup is open, so the count of two covers just the button press
    // and the direct call. The 100 coins are well above the price of 10, which leaves the key as
    // the reason for refusing.
    services_test::LogCapture logs;
    pressConfirm(form.get());
    form->unlockWithCoins();
    EXPECT_EQ(coins(), 100);
    EXPECT_FALSE(unlocked(""));
    EXPECT_EQ(live(WINDOW_ID_UNLOCK_SUCCESS), nullptr);
    EXPECT_EQ(logs.count(LogLevel::Error, "no unlock key"), 2u);
}

}  // namespace
