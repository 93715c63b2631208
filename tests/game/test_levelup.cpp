// The level-up popup: the old and new level, what the level unlocks in its
// order and sizes, the continuation once after the close, the back key.
#include "Data/SaveManage.h"
#include "Entity/ItemList.h"
#include "GUI/UIManager.h"
#include "Progress/LevelUpForm.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/ListView.h"
#include "stage/ui/Text.h"
#include "test_chore_support.h"

using namespace stage;
using stage::ui::Widget;

namespace {

// Opens the popup at a chosen level and counts how often its continuation runs. The counter lives
// in the fixture, so it can still be read once the popup has closed, and each test starts from 0
// because gtest builds a new fixture for it.
class LevelUpTest : public chores_test::ChoreTest {
protected:
    LevelUpForm* open(int level) {
        // The level is saved before the form is created because the form isn't handed it: saving 2
        // makes the popup show 1 and 2.
        SaveManage::getInstance()->setIntSave(SAVE_ID_INT_ROLE_LEVEL, level);
        LevelUpForm* up = LevelUpForm::create();
        up->setContinuation([this] { ++continued; });
        up->show();
        frames(1);
        return up;
    }
    // A missing widget or one that isn't a Text gives "(none)", so the comparison fails with a
    // readable value instead of dereferencing null.
    static std::string text(Form* f, const char* name) {
        auto* t = dynamic_cast<ui::Text*>(ui::Helper::seekWidgetByName(f, name));
        return t ? t->getString() : "(none)";
    }
    int continued = 0;
};

TEST_F(LevelUpTest, ShowsTheLevelsAndWhatTheLevelUnlocksInOrder) {
    LevelUpForm* up = open(2);
    EXPECT_EQ(text(up, "Txt_Level1"), "1");
    EXPECT_EQ(text(up, "Txt_Level2"), "2");
    const std::vector<LevelUpForm::Entry> entries = LevelUpForm::unlocksAt(2);
    ItemList* items = ItemList::getInstance();
    const size_t foods = items->getFoodMaterialsByLevel(2).size(), boxes = items->getBoundingBoxByLevel(2).size(),
                 avatars = items->getAvatarByLevel(2).size();
    // The product is zero if any one count is zero. With 2 foods, 1 box and 3 avatars, entries[2]
    // is the box; without boxes it would be an avatar and the 0.5 check would fail.
    ASSERT_GT(foods * boxes * avatars, 0u) << "the shipped tables unlock something of each kind at level 2";
    ASSERT_EQ(entries.size(), foods + boxes + avatars);
    EXPECT_FLOAT_EQ(entries.front().scale, 1.0f);
    EXPECT_FLOAT_EQ(entries[foods].scale, 0.5f);
    EXPECT_FLOAT_EQ(entries.back().scale, 0.6f);
    ASSERT_NE(up->getItemList(), nullptr);
    ASSERT_EQ(up->getItemList()->getItems().size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        Widget* entry = up->getItemList()->getItems()[i];
        EXPECT_TRUE(entry->isVisible());
        auto* icon = dynamic_cast<ui::ImageView*>(ui::Helper::seekWidgetByName(entry, "Img_Icon"));
        ASSERT_NE(icon, nullptr);
        EXPECT_FLOAT_EQ(icon->getScale(), entries[i].scale) << i;
    }
}

TEST_F(LevelUpTest, ALevelThatUnlocksNothingStillClosesAndTheContinuationRunsOnce) {
    LevelUpForm* up = open(99);
    EXPECT_EQ(text(up, "Txt_Level1"), "98");
    EXPECT_TRUE(up->getItemList()->getItems().empty());
    advance(0.3);
    back();  // the back key leaves it open
    frames(1);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_LEVEL_UP), up);
    tap(widget(up, "Btn_Confirm"));
    EXPECT_EQ(continued, 0) << "only after the close animation";
    // A second tap during the close animation must not run the continuation again, hence the exact
    // count of 1 below.
    tap(widget(up, "Btn_Confirm"));
    advance(0.4);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_LEVEL_UP), nullptr);
}

}  // namespace
