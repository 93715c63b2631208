// The medal list: pages of nine cards and their dots (none for no cards),
// paging that never leaves the pages, the badge chosen only from owned or
// free cards, its frame and its notice, the next level's ingredients, and a
// card without a picture.
#include <gtest/gtest.h>

#include <sstream>

#include "Progress/MedalListForm.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/PageView.h"
#include "stage/ui/Text.h"
#include "test_progress_support.h"

using namespace stage;

namespace {

// Opens the medal list on card data written for the test and checks its pages, dots, badge choice
// and closing. A test writes the MedalCard config or the saved level first, then calls open, and
// from there on taps widgets or calls changePage. Results are read from the form, from the frame
// and dot pictures, from the saved badge id and from the count of ENotify_RoleInfos notices.
class MedalListTest : public progress_test::ProgressTest {
protected:
    MedalListForm* open() {
        MedalListForm* form = MedalListForm::create();
        // gtest's ASSERT macros need a function that returns void, so this helper records the
        // failure, returns null and leaves it to the test to stop.
        EXPECT_NE(form, nullptr);
        if (!form) return nullptr;
        scene->addChild(form, 10);
        frames(1);
        advance(0.3);
        return form;
    }
    // n cards, ids 1..n; the even ones must be earned.
    void cards(int n) {
        std::ostringstream json;
        json << "[";
        // The comma goes before each card but the first, so no cards gives an empty array, []. Two
        // cards give ID 1 with IsLock 0 and ID 2 with IsLock 1.
        for (int i = 1; i <= n; ++i)
            json << (i > 1 ? "," : "") << R"({"ID": )" << i << R"(, "Key": "Medal_t)" << i << R"(", "IsLock": )"
                 << (i % 2 == 0 ? 1 : 0) << R"(, "Icon": "imgs/medal/medal_01.png"})";
        json << "]";
        writeConfig("MedalCard", json.str());
    }
    static std::string frameOf(ui::Widget* card) {
        // The cast result is used unchecked, so Img_Iconbg has to be an ImageView in the card
        // layout.
        return dynamic_cast<ui::ImageView*>(widget(card, "Img_Iconbg"))->getRenderFile();
    }
    static int visibleDots(MedalListForm* form) {
        int n = 0;
        // Adds 1 for each visible dot; the dots are numbered from 1 to 5.
        for (int k = 1; k <= 5; ++k) n += widget(form->getRoot(), "Img_Point" + std::to_string(k))->isVisible();
        return n;
    }
};

TEST_F(MedalListTest, PagesHoldNineCardsAndOnlyFiveDotsExist) {
    struct Case {
        int cards, pages, dots;
    } cases[] = {{0, 0, 0}, {9, 1, 1}, {10, 2, 2}, {50, 6, 5}};
    // Pages are the cards divided by nine, rounded up: 50 cards fill five pages with 45 and put 5
    // on a sixth. The dots stop at five, so that sixth page has none of its own.
    for (const Case& c : cases) {
        cards(c.cards);
        MedalListForm* form = open();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->getPageCount(), c.pages) << c.cards;
        EXPECT_EQ(static_cast<int>(form->getPageView()->getPages().size()), c.pages) << c.cards;
        EXPECT_EQ(static_cast<int>(form->getCardWidgets().size()), c.cards);
        EXPECT_EQ(visibleDots(form), c.dots) << c.cards;
        // The arrows never leave the pages, with no pages too.
        form->changePage(1);
        EXPECT_EQ(form->getPage(), 0);
        // Direction 2 turns forward and 1 back. The loop turns more often than there are pages:
        // with two pages it makes four turns and has to stay on index 1.
        for (int i = 0; i < c.pages + 2; ++i) form->changePage(2);
        EXPECT_EQ(form->getPage(), c.pages > 0 ? c.pages - 1 : 0) << c.cards;
        // Each case opens a new form on newly written data, so the old one leaves the scene first.
        form->removeFromParent();
        frames(1);
    }
}

TEST_F(MedalListTest, TheArrowsTurnThePagesAndTheDotFollows) {
    // Twelve cards make two pages, nine and three. Pages count from 0 and dots from 1, so page 1
    // lights Img_Point2.
    cards(12);
    MedalListForm* form = open();
    ASSERT_NE(form, nullptr);
    auto dot = [&](int k) {
        return dynamic_cast<ui::ImageView*>(widget(form->getRoot(), "Img_Point" + std::to_string(k)))->getRenderFile();
    };
    EXPECT_EQ(dot(1), MedalListForm::kDotCurrent);
    EXPECT_EQ(dot(2), MedalListForm::kDotOther);
    tap(widget(form->getRoot(), "Img_Right"));
    EXPECT_EQ(form->getPage(), 1);
    EXPECT_EQ(dot(2), MedalListForm::kDotCurrent);
    tap(widget(form->getRoot(), "Img_Right"));
    EXPECT_EQ(form->getPage(), 1);
    tap(widget(form->getRoot(), "Img_Left"));
    EXPECT_EQ(form->getPage(), 0);
}

TEST_F(MedalListTest, OnlyAnOwnedOrFreeCardBecomesTheBadge) {
    cards(4);
    MedalListForm* form = open();
    ASSERT_NE(form, nullptr);
    // Tiles are in card order, so tiles[1] is card 2, one of the even cards that must be earned.
    const auto& tiles = form->getCardWidgets();
    ASSERT_EQ(tiles.size(), 4u);
    // No badge saved: nothing is framed.
    for (ui::Widget* t : tiles) EXPECT_EQ(frameOf(t), MedalListForm::kFrameNormal);
    EXPECT_TRUE(widget(tiles[1], "Img_Lock")->isVisible());
    EXPECT_FALSE(widget(tiles[0], "Img_Lock")->isVisible());

    tap(tiles[1]);  // card 2 must be earned
    // A refused tap changes nothing: the saved id stays at 0, which means no badge, and no notice
    // goes out.
    EXPECT_EQ(saved(SAVE_ID_INT_ROLE_ICON_ID), 0);
    EXPECT_EQ(posted["ENotify_RoleInfos"], 0);

    tap(tiles[2]);  // card 3 is free
    EXPECT_EQ(saved(SAVE_ID_INT_ROLE_ICON_ID), 3);
    EXPECT_EQ(frameOf(tiles[2]), MedalListForm::kFrameSelected);
    EXPECT_EQ(posted["ENotify_RoleInfos"], 1);
    tap(tiles[2]);  // again: saved and announced again
    EXPECT_EQ(posted["ENotify_RoleInfos"], 2);

    // The medal is granted while the list is open, so ownership has to be looked up at the tap and
    // not once at opening. The key is the one that cards() wrote for ID 2.
    own("Medal_t2");
    tap(tiles[1]);
    EXPECT_EQ(saved(SAVE_ID_INT_ROLE_ICON_ID), 2);
    EXPECT_EQ(frameOf(tiles[1]), MedalListForm::kFrameSelected);
    EXPECT_EQ(frameOf(tiles[2]), MedalListForm::kFrameNormal);
}

TEST_F(MedalListTest, ShowsTheLevelAndTheNextLevelsIngredients) {
    // Saved before the form opens, so that the form shows level 1 and the ingredients of level 2.
    SaveManage::getInstance()->setIntSave(SAVE_ID_INT_ROLE_LEVEL, 1);
    MedalListForm* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(dynamic_cast<ui::Text*>(widget(form->getRoot(), "Txt_Level"))->getString(), "1");
    const auto next = ItemList::getInstance()->getFoodMaterialsByLevel(2);
    ASSERT_FALSE(next.empty());
    for (int i = 1; i <= 5; ++i) {
        ui::Widget* slot = widget(form->getRoot(), "Panel_Food" + std::to_string(i));
        // Slots fill from the left: with three ingredients, slots 1 to 3 would show and 4 and 5
        // stay hidden.
        EXPECT_EQ(slot->isVisible(), i <= static_cast<int>(next.size())) << i;
    }
    EXPECT_EQ(dynamic_cast<ui::Text*>(widget(widget(form->getRoot(), "Panel_Food1"), "Txt_LockLv"))->getString(),
              "Lv.2");
    EXPECT_TRUE(widget(widget(form->getRoot(), "Panel_Food1"), "Img_Lock")->isVisible());
}

TEST_F(MedalListTest, ACardWithoutAPictureKeepsThePlaceholderAndTheListCloses) {
    writeConfig("MedalCard", R"([{"ID": 1, "Key": "Medal_a", "IsLock": 0, "Icon": ""}])");
    // Has to exist before the form opens, since the missing picture is logged while the cards are
    // built.
    LogCapture log;
    MedalListForm* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(log.count(LogLevel::Warning, "has no picture"), 1u);
    // Closing takes the form out of the scene, which would free it; this reference keeps it alive
    // so that getParent can still be asked.
    RefPtr<MedalListForm> keep(form);
    back();  // the back key leaves it open
    EXPECT_EQ(form->getParent(), scene);
    tap(widget(form->getRoot(), "Btn_Close"));
    advance(0.5);
    EXPECT_EQ(form->getParent(), nullptr);
}

}  // namespace
