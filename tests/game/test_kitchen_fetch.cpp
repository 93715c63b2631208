// Fetch the ingredients (window 46): the shelves of the recipe's types in
// order, right and wrong takes, locked and paid ingredients, the order icon,
// the hint, and recipes the step cannot use.
#include <rapidjson/document.h>

#include "Data/SaveManage.h"
#include "Entity/FoodMaterials.h"
#include "Entity/Permission.h"
#include "GUI/AlertDialog.h"
#include "GUI/SellTipForm.h"
#include "GUI/UnlockItemForm.h"
#include "GUI/UnlockTipForm.h"
#include "Hall/MetrialListForm.h"
#include "Kitchen/GetMetrialForm.h"
#include "Utils/Notifications.h"
#include "stage/ui/ImageView.h"
#include "test_kitchen_steps_support.h"

using namespace stage;
using stage::ui::Widget;

namespace {

class FetchTest : public steps_test::StepTest {
protected:
    // Coins and level are set before the form is opened, because locks and prices on the shelf
    // depend on them. The form is also kept in the member that the helpers below read, so a test
    // must open before it takes anything.
    GetMetrialForm* open(int recipe, int level = 1, int coins = 0) {
        SaveManage::getInstance()->setIntSave(SAVE_ID_INT_COIN, coins);
        playerLevel = level;
        form = openStep<GetMetrialForm>(WINDOW_ID_GET_METRIAL, recipe);
        return form;
    }
    // The shelf item of an ingredient id, or null.
    Widget* shelfItem(int materialId) const {
        for (Widget* item : form->getShelfItems())
            if (item->getUserInt() == materialId) return item;
        return nullptr;
    }
    Widget* icon(int materialId) const { return GetMetrialForm::iconOf(shelfItem(materialId)); }
    // Taps an ingredient on the shelf and lets the take settle.
    void take(int materialId, double settle = 0.6) {
        // The icon is looked up at each take, since the shelf changes with the type. A missing
        // icon fails here with its id, but the assertion leaves only this helper and the test body
        // goes on.
        Widget* i = icon(materialId);
        ASSERT_NE(i, nullptr) << materialId;
        tap(i);
        advance(settle);
    }
    // Waits until the next shelf is up and touchable.
    void nextShelf() { advance(GetMetrialForm::kNextShelfDelay + 1.1); }
    // A missing widget counts as not visible, so an expectation of false also holds when the item
    // has no such mark at all.
    bool visible(Widget* item, const char* name) const {
        Widget* w = ui::Helper::seekWidgetByName(item, name);
        return w && w->isVisible();
    }
    // Gives null when the open form is of another type, so a test can check for a popup and for
    // its absence in the same way.
    template <class T>
    T* popup(int id) const {
        return dynamic_cast<T*>(UIManager::getInstance()->findForm(static_cast<WINDOW_ID>(id)));
    }

    GetMetrialForm* form = nullptr;
};

TEST_F(FetchTest, ShowsTheRecipesTypesInOrderAndCountsWrongTakes) {
    ASSERT_NE(open(2, 2), nullptr);
    // Tomato, ham twice, tomato sauce: shelves 1, 3 and 6.
    EXPECT_EQ(form->getCurrentType(), 1);
    // The shelf offers all ingredients of the type, not just the one the recipe needs.
    EXPECT_EQ(form->getShelfItems().size(), 6u);
    take(1);
    EXPECT_EQ(form->getFlag()->getRenderFile(), GetMetrialForm::kTickPicture);
    EXPECT_EQ(played(GetMetrialForm::kRightSound), 1);
    nextShelf();
    EXPECT_EQ(form->getCurrentType(), 3);
    // Ham is needed twice and is listed as two entries, so this type accepts two takes.
    EXPECT_EQ(form->getNeededMaterials().size(), 2u);
    // A wrong take first (sausage), then the right one: both count.
    take(11);
    EXPECT_EQ(form->getFlag()->getRenderFile(), GetMetrialForm::kCrossPicture);
    EXPECT_EQ(played(GetMetrialForm::kWrongSound), 1);
    // The sausage used up one of the two takes, so the shelf stays for one more.
    EXPECT_EQ(form->getCurrentType(), 3);
    take(10);
    // The wrong take crossed off nothing and the right one crossed off one ham. One ham therefore
    // stays missing although both takes are spent.
    EXPECT_EQ(form->getMissingMaterials().size(), 1u);
    // The type is full: a third tap takes nothing.
    take(10);
    EXPECT_EQ(chosenIds(), (std::vector<int>{1, 11, 10}));
    nextShelf();
    EXPECT_EQ(form->getCurrentType(), 6);
    EXPECT_FALSE(nextShown());
    // The sauce is the last type, so the step is finished by this take without waiting for another
    // shelf.
    take(20);
    EXPECT_TRUE(form->isFinished());
    EXPECT_TRUE(nextShown());
    EXPECT_EQ(chosenIds(), (std::vector<int>{1, 11, 10, 20}));
    // The shelf stays untouchable; only Next leads on, to pouring.
    for (Widget* item : form->getShelfItems()) EXPECT_FALSE(GetMetrialForm::iconOf(item)->isTouchEnabled());
    pressNext();
    EXPECT_EQ(day->getCurrentForm(), WINDOW_ID_ADD_BASE_METRIAL);
    EXPECT_EQ(chosenIds(), (std::vector<int>{1, 11, 10, 20}));  // kept for the later steps
}

TEST_F(FetchTest, TakesFlyIntoTheBasketWhichLeavesWithTheType) {
    ASSERT_NE(open(1), nullptr);
    // The short settle stops while the ingredient is still in flight: it is already a child of the
    // basket, and its icon on the shelf is hidden until the flight ends.
    take(2, 0.05);  // a wrong tomato: green pepper
    ASSERT_EQ(form->getBasketItems()->getChildrenCount(), 1u);
    EXPECT_FALSE(icon(2)->isVisible());
    advance(0.5);
    EXPECT_TRUE(icon(2)->isVisible());
    EXPECT_EQ(played(GetMetrialForm::kInBasketSound), 1);
    // The basket is carried off to the right and comes back empty.
    advance(0.9);
    EXPECT_GT(form->getBasket()->getPositionX(), 960);
    advance(1.0);
    EXPECT_EQ(form->getBasketItems()->getChildrenCount(), 0u);
    EXPECT_EQ(form->getBasket()->getPosition(), Vec2(250, 150));
    // The recipe needs one ingredient of the first type, and the wrong one filled that place. The
    // type ends by the number of takes, not by their being right.
    EXPECT_EQ(form->getCurrentType(), 5);  // the herb
}

TEST_F(FetchTest, APaidIngredientIsBoughtBeforeEachTake) {
    // Level 5 is above the unlock level of the olives, so only the price stands in the way.
    ASSERT_NE(open(4, 5, 12), nullptr);  // olives: price 5
    Widget* olives = shelfItem(5);
    ASSERT_NE(olives, nullptr);
    EXPECT_TRUE(visible(olives, "Img_Gold"));
    EXPECT_FALSE(visible(olives, "Img_Lock"));
    // Counts the coin notices, to show that one purchase sends exactly one. The observer is
    // registered under this fixture and removed under the same key at the end.
    int refreshes = 0;
    NotificationCenter::getInstance()->addObserver(
        this, [&](Ref*) { ++refreshes; }, notify::kRefreshCoin);
    take(5, 0.3);
    auto* sell = popup<SellTipForm>(WINDOW_ID_SELL_TIP);
    ASSERT_NE(sell, nullptr);
    EXPECT_TRUE(chosenIds().empty());
    tap(widget(sell->getRoot(), "Btn_Yes"));
    advance(0.5);
    // 12 coins less the price of 5 leaves 7.
    EXPECT_EQ(SaveManage::getInstance()->getIntSave(SAVE_ID_INT_COIN, 0), 7);
    EXPECT_EQ(refreshes, 1);
    // The coin mark goes once the ingredient is paid for, and the next tap takes it without
    // asking.
    EXPECT_FALSE(visible(olives, "Img_Gold"));
    EXPECT_TRUE(chosenIds().empty());  // buying does not take
    take(5);
    EXPECT_EQ(chosenIds(), (std::vector<int>{5}));
    // The take uses up the purchase, so the price applies afresh to the next one.
    EXPECT_TRUE(visible(olives, "Img_Gold"));  // to be bought again
    NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(FetchTest, TooFewCoinsAreRefusedWithTheMessage) {
    // Three coins against a price of 5: the offer still opens, and the refusal comes only after
    // Yes.
    ASSERT_NE(open(4, 5, 3), nullptr);
    take(5, 0.3);
    auto* sell = popup<SellTipForm>(WINDOW_ID_SELL_TIP);
    ASSERT_NE(sell, nullptr);
    tap(widget(sell->getRoot(), "Btn_Yes"));
    advance(0.5);
    auto* box = popup<AlertDialog>(WINDOW_ID_ALERT_DIALOG);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getMsgID(), GetMetrialForm::kMsgTooFewCoins);
    EXPECT_EQ(SaveManage::getInstance()->getIntSave(SAVE_ID_INT_COIN, 0), 3);
    // A refused purchase must leave no permission behind, or the next tap would take the olives
    // for free.
    EXPECT_FALSE(Permission::getInstance()->getItemPermission("Material_olive"));
    EXPECT_TRUE(chosenIds().empty());
}

TEST_F(FetchTest, ALockedIngredientOnlyTellsItsLevel) {
    // With 50 coins the price could be paid, so the level alone is what refuses the take.
    ASSERT_NE(open(4, 2, 50), nullptr);  // olives unlock at level 3
    Widget* olives = shelfItem(5);
    EXPECT_TRUE(visible(olives, "Img_Lock"));
    EXPECT_FALSE(visible(olives, "Img_Gold"));
    take(5, 0.3);
    auto* tip = popup<UnlockTipForm>(WINDOW_ID_UNLOCK_TIP);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getKind(), UNLOCK_KIND_MATERIAL);
    // The lock is handled before the price: no purchase is offered for an ingredient that is still
    // locked.
    EXPECT_EQ(popup<SellTipForm>(WINDOW_ID_SELL_TIP), nullptr);
    EXPECT_TRUE(chosenIds().empty());
    EXPECT_EQ(SaveManage::getInstance()->getIntSave(SAVE_ID_INT_COIN, 0), 50);
}

TEST_F(FetchTest, FreeIngredientsAreNeverMarkedWithCoins) {
    ASSERT_NE(open(1), nullptr);
    for (Widget* item : form->getShelfItems()) {
        const FoodMaterials* m = ItemList::getInstance()->getFoodMaterialsByID(item->getUserInt());
        // Only rows that are free and open from level 1 are checked; priced or locked ones on the
        // same shelf may carry marks.
        if (m->Price == 0 && m->UnlockLv <= 1) {
            EXPECT_FALSE(visible(item, "Img_Gold")) << m->ID;
        }
    }
    take(1);
    EXPECT_EQ(popup<SellTipForm>(WINDOW_ID_SELL_TIP), nullptr);
    EXPECT_EQ(chosenIds(), (std::vector<int>{1}));
}

TEST_F(FetchTest, TheOrderIconShowsAMissingIngredientAndStopsWithTheLastOne) {
    ASSERT_NE(open(2, 2), nullptr);
    ASSERT_NE(form->getTargetMaterial(), nullptr);
    EXPECT_EQ(form->getTargetMaterial()->ID, 1);
    EXPECT_TRUE(form->getOrderIcon()->isVisible());
    EXPECT_FLOAT_EQ(form->getOrderIcon()->getScale(), GetMetrialForm::kIconScale);
    // One missing entry: the icon no longer changes every 3 s.
    EXPECT_FALSE(form->isScheduled(GetMetrialForm::kTargetKey));
    take(1);
    nextShelf();
    EXPECT_EQ(form->getTargetMaterial()->ID, 10);
    // The icon changes on a timer while more than one entry is missing. Entries are counted, not
    // different ingredients, so two hams start it and the first ham taken stops it.
    EXPECT_TRUE(form->isScheduled(GetMetrialForm::kTargetKey));  // ham is needed twice
    take(10);
    EXPECT_FALSE(form->isScheduled(GetMetrialForm::kTargetKey));
    take(10);
    nextShelf();
    EXPECT_EQ(form->getTargetMaterial()->ID, 20);
    // Sauces are drawn at a scale of their own, unlike the tomato above.
    EXPECT_FLOAT_EQ(form->getOrderIcon()->getScale(), GetMetrialForm::kSauceIconScale);
}

TEST_F(FetchTest, TheHerbShelfShowsJarsAndTheSauceShelfBottles) {
    ASSERT_NE(open(1, 3), nullptr);  // tomato, basil, tomato sauce
    take(1);
    nextShelf();
    ASSERT_EQ(form->getCurrentType(), 5);
    // An icon that is no image view gives a readable text instead of a null access, so the
    // comparison fails with a clear message.
    auto pictureOf = [&](int id) {
        auto* i = dynamic_cast<ui::ImageView*>(icon(id));
        return i ? i->getRenderFile() : std::string("(no icon)");
    };
    // The jars, not the pinch of leaves the herb lays on the pizza.
    EXPECT_EQ(pictureOf(17), "imgs/material/basil_shelf.png");
    EXPECT_EQ(pictureOf(18), "imgs/material/oregano_shelf.png");
    EXPECT_EQ(pictureOf(19), "imgs/material/parsley_shelf.png");
    take(17);
    nextShelf();
    ASSERT_EQ(form->getCurrentType(), 6);
    EXPECT_EQ(pictureOf(20), "imgs/material/tomato_sauce_shelf.png");
    EXPECT_EQ(pictureOf(21), "imgs/material/cream_sauce_shelf.png");
}

TEST(FetchShelfIcon, ChosenByTypeAndTheHerbsList) {
    // Builds a row holding just the two fields the choice depends on. Type 5 with three icons, for
    // example, parses {"Type": 5, "Icons": "{1,2,3}"}.
    auto row = [](int type, const char* icons) {
        rapidjson::Document d;
        d.Parse(("{\"Type\": " + std::to_string(type) + ", \"Icons\": \"" + icons + "\"}").c_str());
        return FoodMaterials(d, "test");
    };
    // The length of the list matters for herbs: six icons give the jar, five fall back to index 1.
    // A sauce with the same six icons still gets index 1.
    const struct {
        int type;
        const char* icons;
        int index;
    } cases[] = {
        {5, "{1,2,3,4,5,6}", GetMetrialForm::kHerbShelfIcon},  // a herb with its jar
        {5, "{1,2,3,4,5}", 1},                                  // no jar: the second icon, as before
        {6, "{1,2,3,4,5,6}", 1},                                // sauces: their bottle
        {2, "{1,2,3}", 0},                                      // the rest: the first
    };
    for (const auto& c : cases) {
        const FoodMaterials m = row(c.type, c.icons);
        EXPECT_EQ(GetMetrialForm::shelfIconIndex(&m), c.index) << c.type << " " << c.icons;
    }
    // No ingredient at all gives the first icon rather than a failure.
    EXPECT_EQ(GetMetrialForm::shelfIconIndex(nullptr), 0);
}

TEST_F(FetchTest, ASecondTapWithinHalfASecondIsNotAccepted) {
    ASSERT_NE(open(2, 2), nullptr);
    take(1);
    nextShelf();
    // Ham is needed twice, so the type would still have room for the second tap. Only the time
    // since the first one refuses it; otherwise the list would end in two hams.
    tap(icon(10));
    tap(icon(10));
    advance(0.6);
    EXPECT_EQ(chosenIds(), (std::vector<int>{1, 10}));
}

TEST_F(FetchTest, TheTapHintComesAfterTwoIdleSeconds) {
    ASSERT_NE(open(1), nullptr);
    EXPECT_FALSE(tapHintShown());
    // The wait goes just past the two seconds, and the take that follows must remove the hint at
    // once.
    advance(2.1);
    EXPECT_TRUE(tapHintShown());
    take(1, 0.05);
    EXPECT_FALSE(tapHintShown());
}

// Each case has its own log capture, so the errors counted in one cannot come from another.
TEST_F(FetchTest, RecipesTheStepCannotUseAreLoggedAndStillEnd) {
    {
        LogCapture log;
        ASSERT_NE(open(3), nullptr);  // tomato and basil, no sauce
        take(1);
        nextShelf();
        take(17);
        nextShelf();
        // The step still moves on to the sauce type, finds nothing to ask for there, and ends
        // itself so that the player is not stuck.
        EXPECT_EQ(form->getCurrentType(), 6);
        EXPECT_TRUE(form->isFinished());
        EXPECT_TRUE(nextShown());
        EXPECT_EQ(log.count(LogLevel::Error, "no sauce"), 1u);
    }
    {
        LogCapture log;
        // Clears what the case before left in the player, so this recipe starts without earlier
        // takes.
        Player::getInstance()->reset();
        ASSERT_NE(open(5), nullptr);  // an id without a row
        EXPECT_EQ(log.count(LogLevel::Error, "ingredient 99"), 1u);
        // The unknown id is dropped and the other two ingredients of the recipe stay in use.
        EXPECT_EQ(form->getRecipeMaterials().size(), 2u);
    }
    {
        LogCapture log;
        Player::getInstance()->reset();
        // The day scene is asked for the window directly, since open() would hand over a recipe.
        // The form can be read only once the loading time has passed.
        day->showWinForm(WINDOW_ID_GET_METRIAL);  // nobody is being served
        advance(GameScene::kLoadingSeconds + 0.05);
        form = dynamic_cast<GetMetrialForm*>(day->getCurrentNode());
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->getShelfItems().empty());
        EXPECT_EQ(log.count(LogLevel::Error, "no customer"), 1u);
        advance(2.5);  // the hint has no shelf item to point at
    }
}

TEST_F(FetchTest, TheCookListShowsTheOrderCardInItsKitchenMode) {
    ASSERT_NE(open(1), nullptr);
    tap(widget(form->getRoot(), "Img_CookList"));
    advance(0.5);
    auto* card = popup<MetrialListForm>(WINDOW_ID_METRIAL_LIST);
    ASSERT_NE(card, nullptr);
    // The two flags tell the card where it was opened from; here it must be the kitchen and not
    // the hall.
    EXPECT_TRUE(card->_bFromMaterial);
    EXPECT_FALSE(card->_bFromHall);
    EXPECT_EQ(played(GetMetrialForm::kTakeSound), 1);
}

// No is tried first to show that it keeps the step open, then Yes, which ends the test in the
// hall.
TEST_F(FetchTest, TheBackKeyAsksAndYesLeavesForTheHallWithTheCustomerWaiting) {
    ASSERT_NE(open(1), nullptr);
    take(1);
    back();
    advance(0.3);
    auto* box = popup<AlertDialog>(WINDOW_ID_ALERT_DIALOG);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getMsgID(), 13);
    tap(widget(box->getRoot(), "Btn_No"));
    advance(0.5);
    EXPECT_EQ(day->getCurrentForm(), WINDOW_ID_GET_METRIAL);
    back();
    advance(0.3);
    // The dialog is looked up again because the answer No closed the first one, and its pointer
    // must not be used any more.
    box = popup<AlertDialog>(WINDOW_ID_ALERT_DIALOG);
    ASSERT_NE(box, nullptr);
    tap(widget(box->getRoot(), "Btn_Yes"));
    advance(0.5);
    EXPECT_EQ(day->getCurrentForm(), WINDOW_ID_HALL);
    // Leaving the kitchen does not end the service: the player still holds the same customer.
    EXPECT_EQ(Player::getInstance()->currentRole(), customer.get());  // still being served
}

}  // namespace
