// The order card: the recipe's slots, the fetched and missing marks, the
// customer beside the card, and its three buttons.
#include <gtest/gtest.h>

#include "Entity/FoodMaterials.h"
#include "Entity/Model.h"
#include "Entity/Role.h"
#include "Hall/GameScene.h"
#include "Hall/MetrialListForm.h"
#include "stage/ui/ImageView.h"
#include "test_navmenu_support.h"

using namespace stage;
using navbar_test::NavbarTest;

namespace {

// Each test first puts its state into the Player singleton (the current customer and the fetched
// foods), then opens a card through open(), and last reads the card's widgets by name. That order
// matters, because the expectations are about what the card made of the Player's state when it was
// shown.
class CardTest : public NavbarTest {
protected:
    // A recipe of the real table with the given number of ingredient ids.
    static const Model* recipeWith(size_t ids) {
        // Takes the first recipe whose Formula has exactly that many ids and returns null when the
        // table has none, so each caller asserts the result before reading its ID or Formula.
        for (Model* m : ItemList::getInstance()->getModel())
            if (m->Formula.size() == ids) return m;
        return nullptr;
    }
    // The two flags say where the card was opened from and are set between create() and show(), so
    // that they are in place when the card builds its view. One frame then runs before the tests
    // look. The check is an EXPECT with a plain return, since gtest's ASSERT macros cannot be used
    // in a function that returns a value.
    MetrialListForm* open(bool fromMaterial, bool fromHall) {
        MetrialListForm* card = MetrialListForm::create();
        EXPECT_NE(card, nullptr);
        if (!card) return nullptr;
        card->_bFromMaterial = fromMaterial;
        card->_bFromHall = fromHall;
        card->show();
        frames(1);
        return card;
    }
    // Adds one food per id, so an id listed twice counts as fetched twice. The tests call it
    // before open().
    static void fetch(std::initializer_list<int> ids) {
        for (int id : ids) Player::getInstance()->addSelFood(ItemList::getInstance()->getFoodMaterialsByID(id));
    }
    // Slots are named from 1 while Formula counts from 0: slot n shows Formula[n - 1].
    ui::Widget* slot(MetrialListForm* card, int n) { return widget(card, "Panel_Item" + std::to_string(n)); }
    // Image 0 is the missing mark and image 1 the fetched mark. Both are looked up inside the
    // slot, as the same names recur in each slot.
    ui::Widget* flag(MetrialListForm* card, int n, int which) {
        return widget(slot(card, n), which == 0 ? "Img_Flag0" : "Img_Flag1");
    }
    // Asks the UIManager by window id instead of using a card pointer, so it can still be called
    // once the card has closed and its pointer may no longer be valid.
    static bool cardOpen() { return UIManager::getInstance()->findForm(WINDOW_ID_METRIAL_LIST) != nullptr; }
};

TEST(OrderCardMarks, EveryFetchedIngredientMarksOneSlot) {
    // The marks follow the formula's positions, so the result is as long as the formula, and empty
    // for an empty one even when something was fetched. Each fetched item is used up by one slot:
    // with formula 5, 5 and a single 5 only the first slot is marked, and with 1, 1, 17 against 1,
    // 17, 20 the second 1 finds no slot left and is dropped.
    struct Case {
        std::vector<int> formula, fetched;
        std::vector<bool> marks;
    };
    const Case cases[] = {
        {{5, 5}, {5}, {true, false}},  // asked twice, fetched once
        {{5, 5}, {5, 5}, {true, true}},
        {{1, 17, 20}, {17}, {false, true, false}},
        {{1, 17, 20}, {1, 1, 17}, {true, true, false}},
        {{1, 17, 20}, {}, {false, false, false}},
        {{}, {3}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(MetrialListForm::fetchedMarks(c.formula, c.fetched), c.marks);
}

TEST_F(CardTest, FromTheHallTheRecipeShowsWithoutMarksAndTheCustomerComesHalfASecondLater) {
    const Model* recipe = recipeWith(3);
    ASSERT_NE(recipe, nullptr);
    RoleArmature* c = customer(2, recipe->ID);
    Player::getInstance()->setCurrentRole(c);
    MetrialListForm* card = open(false, true);
    ASSERT_NE(card, nullptr);
    // Goes through all twelve slots, not just the three in use: slots 4 to 12 must be hidden.
    // Img_Box, which holds no place on a card opened from the hall, must be off in each of them.
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(slot(card, n)->isVisible(), n <= 3) << "slot " << n;
        EXPECT_FALSE(widget(slot(card, n), "Img_Box")->isVisible()) << "slot " << n;
    }
    for (int n = 1; n <= 3; ++n) {
        auto* icon = dynamic_cast<ui::ImageView*>(widget(slot(card, n), "Img_Icon"));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getRenderFile(),
                  ItemList::getInstance()->getFoodMaterialsByID(recipe->Formula[static_cast<size_t>(n - 1)])->IconPath);
    }
    EXPECT_TRUE(widget(card, "Btn_Leave")->isVisible());

    ui::Widget* hero = widget(card, "Img_Hero");
    // The figure is not there when the card opens. The wait of 0.55 s goes just past the half
    // second after which it is added.
    EXPECT_EQ(hero->getChildrenCount(), 0u);
    advance(0.55);
    ASSERT_EQ(hero->getChildrenCount(), 1u);
    auto* figure = dynamic_cast<RoleArmature*>(hero->getChildren()[0]);
    ASSERT_NE(figure, nullptr);
    // The figure is compared by its role data and not by the customer's own pointer.
    EXPECT_EQ(figure->role, c->role);
    EXPECT_FLOAT_EQ(figure->getScaleX(), MetrialListForm::kFigureScale);
    EXPECT_EQ(figure->getPosition(), c->role->SelectUIPos);
    EXPECT_TRUE(hero->isVisible());
    EXPECT_FLOAT_EQ(hero->getPositionX(), card->getWindowSize().width + MetrialListForm::kFigureOffsetX);
    // The figure stands beside the box, on screen.
    const Rect box = widget(card, "Img_Center")->getWorldBoundingBox();
    // The figure's position is relative to its parent, so it goes through the parent to world
    // space before it is compared with the box, which is already in world coordinates.
    const Vec2 feet = figure->getParent()->convertToWorldSpace(figure->getPosition());
    EXPECT_GT(feet.x, 0);
    EXPECT_LT(feet.x, box.getMinX());
}

TEST_F(CardTest, FromTheShelfFetchedAndMissingMarksShow) {
    const Model* recipe = recipeWith(4);
    ASSERT_NE(recipe, nullptr);
    Player::getInstance()->setCurrentRole(customer(1, recipe->ID));
    // Two of the recipe fetched: those two marked fetched, the others unmarked.
    fetch({recipe->Formula[0], recipe->Formula[2]});
    MetrialListForm* card = open(true, false);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_TRUE(widget(slot(card, n), "Img_Box")->isVisible());
        // Formula entries 0 and 2 were fetched, which are slots 1 and 3. Only two of four items
        // are in hand, so the missing mark stays off for slots 2 and 4: the player can still fetch
        // them.
        EXPECT_EQ(flag(card, n, 1)->isVisible(), n == 1 || n == 3) << "slot " << n;
        EXPECT_FALSE(flag(card, n, 0)->isVisible()) << "slot " << n;
    }
    EXPECT_FALSE(widget(card, "Btn_Leave")->isVisible());
    // Waits twice as long as the hall card needs to bring its figure, to show that the shelf card
    // never adds one in that time.
    advance(1);
    EXPECT_EQ(widget(card, "Img_Hero")->getChildrenCount(), 0u);
}

TEST_F(CardTest, OnceAsManyAreFetchedAsTheRecipeHasTheRestShowMissing) {
    const Model* recipe = recipeWith(4);
    ASSERT_NE(recipe, nullptr);
    Player::getInstance()->setCurrentRole(customer(1, recipe->ID));
    // Counts up from 1 to the first id the recipe does not use. Such an item adds to the number
    // fetched but can mark no slot.
    int wrong = 1;
    while (std::find(recipe->Formula.begin(), recipe->Formula.end(), wrong) != recipe->Formula.end()) ++wrong;
    fetch({recipe->Formula[0], recipe->Formula[1], recipe->Formula[3], wrong});
    MetrialListForm* card = open(true, false);
    for (int n = 1; n <= 4; ++n) {
        // Four items are fetched for four slots, but one is wrong, so Formula[2] has no match. The
        // fetched count has reached the recipe's size, and that turns slot 3 from unmarked to
        // missing.
        EXPECT_EQ(flag(card, n, 1)->isVisible(), n != 3) << "slot " << n;
        EXPECT_EQ(flag(card, n, 0)->isVisible(), n == 3) << "slot " << n;
    }
}

TEST_F(CardTest, ConfirmFromTheShelfOnlyCloses) {
    Player::getInstance()->setCurrentRole(customer(1, 1));
    MetrialListForm* card = open(true, false);
    advance(0.3);
    tap(widget(card, "Btn_Confirm"));
    // Effect 50 is counted right after the tap, and effect 52 only once the card is gone. Each
    // must have played exactly once.
    EXPECT_EQ(effectCount(50), 1);
    advance(0.35);
    EXPECT_FALSE(cardOpen());
    EXPECT_EQ(effectCount(52), 1);
}

TEST_F(CardTest, ConfirmFromTheHallStartsTheOrder) {
    GameScene* day = GameScene::create();
    ASSERT_NE(day, nullptr);
    director->replaceScene(day);
    // replaceScene() takes effect when the director runs its next frame, so the day scene needs
    // frames before a card is opened over it.
    frames(2);
    Player::getInstance()->setCurrentRole(customer(3, 1));
    MetrialListForm* card = open(false, true);
    advance(0.3);
    tap(widget(card, "Btn_Confirm"));
    advance(0.35);
    EXPECT_FALSE(cardOpen());
    // The same button as on the shelf card, but with the hall flag it also moves the day scene on
    // to the first step's form.
    EXPECT_EQ(day->getCurrentForm(), WINDOW_ID_STEP_FIRST);
}

TEST_F(CardTest, CloseAndLeavePostTheirNoticeOnceAndTheFirstPressWins) {
    // The counters run across all three cards opened below, so the expected numbers add up: guide
    // reaches 1 with the first close and 2 with the second, and the final Leave raises only deny.
    NoticeCounter guide("ENotify_ShowRoleGuid");
    NoticeCounter deny("ENotify_denyJob");
    Player::getInstance()->setCurrentRole(customer(1, 1));
    MetrialListForm* card = open(false, true);
    advance(0.3);
    tap(widget(card, "Btn_Close"));
    tap(widget(card, "Btn_Leave"));  // while the card closes: ignored
    EXPECT_EQ(guide.count, 0);       // after the animation
    advance(0.35);
    EXPECT_EQ(guide.count, 1);
    EXPECT_EQ(deny.count, 0);
    EXPECT_FALSE(cardOpen());

    card = open(true, false);
    advance(0.3);
    tap(widget(card, "Btn_Close"));
    advance(0.35);
    EXPECT_EQ(guide.count, 2);  // the reminder's close posts it too

    card = open(false, true);
    advance(0.3);
    tap(widget(card, "Btn_Leave"));
    advance(0.35);
    EXPECT_EQ(deny.count, 1);
    EXPECT_EQ(guide.count, 2);
}

TEST_F(CardTest, WithoutACustomerOrARecipeTheCardStillWorks) {
    NoticeCounter guide("ENotify_ShowRoleGuid");
    MetrialListForm* card = open(false, true);
    // Runs past the half second at which a customer would appear. With no current role there is
    // neither a figure nor a model, yet Close still posts its notice.
    advance(0.6);
    EXPECT_EQ(widget(card, "Img_Hero")->getChildrenCount(), 0u);
    EXPECT_EQ(card->getModel(), nullptr);
    tap(widget(card, "Btn_Close"));
    advance(0.35);
    EXPECT_EQ(guide.count, 1);

    Player::getInstance()->setCurrentRole(customer(1, 9999));  // no such recipe
    card = open(false, true);
    advance(0.6);
    EXPECT_EQ(card->getModel(), nullptr);
    // The figure depends on the customer alone: an unknown recipe id leaves the model null but
    // does not keep the customer from appearing.
    EXPECT_EQ(widget(card, "Img_Hero")->getChildrenCount(), 1u);
}

TEST_F(CardTest, TheRootPanelCoversTheWindowAndSwallowsTouches) {
    Player::getInstance()->setCurrentRole(customer(1, 1));
    MetrialListForm* card = open(false, true);
    ui::Widget* panel = widget(card, "Panel_Game");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isTouchEnabled());
    EXPECT_TRUE(panel->isSwallowTouches());
    // A panel smaller than the window would leave a strip where touches pass to what lies below,
    // so both sides must reach at least the window's size.
    EXPECT_GE(panel->getContentSize().width, card->getWindowSize().width);
    EXPECT_GE(panel->getContentSize().height, card->getWindowSize().height);
}

}  // namespace
