// The unlocked popup and the unlock-at-level tip.
#include "GUI/UnlockItemForm.h"
#include "GUI/UnlockSuccessForm.h"
#include "GUI/UnlockTipForm.h"
#include "test_popup_support.h"

using namespace stage;
using popup_test::PopupTest;

namespace {

using popup_test::kTestPicture;

// Opens the unlocked popup on its own, with a test picture in place of a bought item. Kind,
// picture and callback are all set before show().
class UnlockSuccessTest : public PopupTest {
protected:
    RefPtr<UnlockSuccessForm> open(int kind, UnlockSuccessForm::Callback cb = nullptr) {
        RefPtr<UnlockSuccessForm> form(UnlockSuccessForm::create());
        EXPECT_TRUE(form);
        form->setKind(kind);
        form->setPictureName(kTestPicture);
        form->setCallback(std::move(cb));
        form->show();
        frames(1);
        return form;
    }
};

TEST_F(UnlockSuccessTest, BackgroundByKindAndIconSizedByTheCoinBackground) {
    // Kind 0 and the avatar kind must look the same; the medal card is the one that swaps the
    // background.
    for (int kind : {0, int(UNLOCK_KIND_AVATAR), int(UNLOCK_KIND_MEDAL_CARD)}) {
        SCOPED_TRACE(kind);
        auto form = open(kind);
        Node* root = form->getRoot();
        ASSERT_TRUE(root);
        const bool medal = kind == UNLOCK_KIND_MEDAL_CARD;
        EXPECT_EQ(widget(root, "Img_IconBg")->isVisible(), !medal);
        EXPECT_EQ(widget(root, "Img_IconBg2")->isVisible(), medal);
        // Measured on Img_IconBg even for a medal card, where that background is hidden, because
        // it sets the icon's height for both looks. For example, a picture 200 high on a
        // background 100 high is scaled by 0.5.
        const float bgHeight = widget(root, "Img_IconBg")->getContentSize().height;
        // If both backgrounds were equally high, the check below could not tell which of them the
        // icon was sized by.
        ASSERT_NE(bgHeight, widget(root, "Img_IconBg2")->getContentSize().height);
        ui::ImageView* icon = form->getIcon();
        EXPECT_EQ(icon->getRenderFile(), kTestPicture);
        EXPECT_FLOAT_EQ(icon->getContentSize().height * icon->getScaleY(), bgHeight);
        EXPECT_FLOAT_EQ(icon->getScaleX(), icon->getScaleY());
        advance(0.25);
        EXPECT_FLOAT_EQ(widget(root, "Img_Center")->getScaleX(), 1.0f);
        form->removeFromParent();
    }
}

TEST_F(UnlockSuccessTest, ConfirmCallsBackOnceAfterClosing) {
    std::vector<Ref*> calls;
    auto form = open(0, [&](Ref* popup) { calls.push_back(popup); });
    advance(0.3);
    // Taken once, before the first tap, so that the second press lands on the same point while the
    // popup is closing.
    const Vec2 confirm = centreOf(widget(form->getRoot(), "Btn_Confirm"));
    audio()->clearCalls();
    tapAt(confirm);
    tapAt(confirm);  // a second press while it closes
    // One click sound and one closing sound for two presses show that the second was ignored.
    EXPECT_EQ(effectCount(50), 1);
    EXPECT_EQ(effectCount(52), 1);
    EXPECT_TRUE(calls.empty());
    advance(0.35);
    // The callback receives the popup itself, and a single entry proves it ran once.
    EXPECT_EQ(calls, std::vector<Ref*>{form.get()});
    EXPECT_EQ(form->getParent(), nullptr);
}

// The callback is optional: left null, confirm must still close the popup.
TEST_F(UnlockSuccessTest, ConfirmWithoutCallbackCloses) {
    auto form = open(UNLOCK_KIND_MEDAL_CARD);
    advance(0.3);
    tap(widget(form->getRoot(), "Btn_Confirm"));
    advance(0.35);
    EXPECT_EQ(form->getParent(), nullptr);
}

TEST_F(UnlockSuccessTest, BackKeyLeavesItOpen) {
    auto form = open(0);
    advance(0.3);
    back();
    // Longer than the 0.35 s in which a confirmed popup leaves the scene, so a closing started by
    // the back key would have finished by now.
    advance(0.5);
    EXPECT_TRUE(onScene(form.get()));
}

// The tip is opened by kind and id alone. It takes no callback, since nothing follows its closing.
class UnlockTipTest : public PopupTest {
protected:
    RefPtr<UnlockTipForm> open(int kind, int id) {
        RefPtr<UnlockTipForm> form(UnlockTipForm::create());
        EXPECT_TRUE(form);
        form->setKind(kind);
        form->setItemId(id);
        form->show();
        frames(1);
        return form;
    }
};

TEST_F(UnlockTipTest, ShowsTheLevelAndIconOfTheRecord) {
    struct Case {
        int kind;
        int id;
        const char* level;
        const char* picture;
    };
    // Materials and boxes show the level and icon of their record. For an unknown id or another
    // kind the text stays at 0 and no picture is loaded, but the tip still opens.
    const Case cases[] = {
        {UNLOCK_KIND_MATERIAL, 16, "7", "imgs/material/tuna_icon.png"},    // tuna, level 7
        {UNLOCK_KIND_BOUNDING, 3, "2", "imgs/boxing/box_green_icon.png"},  // green box, level 2
        {UNLOCK_KIND_MATERIAL, 999, "0", ""},                              // no record
        {UNLOCK_KIND_AVATAR, 2, "0", ""},                                  // not a tip kind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " id " << c.id);
        auto form = open(c.kind, c.id);
        Node* root = form->getRoot();
        ASSERT_TRUE(root);
        EXPECT_EQ(textOf(root, "Txt_Lv"), c.level);
        EXPECT_EQ(form->getIcon()->getRenderFile(), c.picture);
        // Without a picture there is no icon size to compare with the background.
        if (*c.picture) {
            const float bgHeight = widget(root, "Img_IconBg")->getContentSize().height;
            EXPECT_FLOAT_EQ(form->getIcon()->getContentSize().height * form->getIcon()->getScaleY(), bgHeight);
        }
        form->removeFromParent();
    }
}

TEST_F(UnlockTipTest, ConfirmOnlyCloses) {
    // Enough for the green box at 40 coins, so an unchanged balance shows that the tip sells
    // nothing, not that the player could not pay.
    setCoins(100);
    auto form = open(UNLOCK_KIND_BOUNDING, 3);
    advance(0.3);
    audio()->clearCalls();
    tap(widget(form->getRoot(), "Btn_Confirm"));
    EXPECT_EQ(effectCount(50), 1);
    advance(0.35);
    EXPECT_EQ(form->getParent(), nullptr);
    EXPECT_EQ(coins(), 100);
    EXPECT_FALSE(unlocked("Box_box_green"));
    EXPECT_TRUE(posted.empty());
}

// The chat dialog uses id 37 too, so finding a form by that id does not tell which of the two it
// is.
TEST_F(UnlockTipTest, SharesWindowThirtySevenWithoutOverrulingCloseForm) {
    auto form = open(UNLOCK_KIND_MATERIAL, 16);
    EXPECT_EQ(form->getWindowID(), 37);
    advance(0.3);
    back();  // closeForm of the base: nothing
    advance(0.5);
    EXPECT_TRUE(onScene(form.get()));
}

}  // namespace
