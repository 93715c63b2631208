// The topping desk's two placing steps on the real layout, opened by the
// day scene: sauce, cheese and toppings (window 57) and the herb (58).
#include "Entity/FoodMaterials.h"
#include "Entity/Player.h"
#include "GUI/Item/ItemWidget.h"
#include "Kitchen/AddCutMetrialForm.h"
#include "Kitchen/AddHerbForm.h"
#include "Kitchen/CutPizzaForm.h"
#include "Kitchen/DecoRender.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "test_kitchen_order.h"
#include "test_kitchen_support.h"
#include "test_shot_windows.h"

using namespace stage;

namespace {

class DeskTest : public kitchen_test::KitchenTest {
protected:
    void SetUp() override {
        KitchenTest::SetUp();
        beforeOpen = [this] {
            kitchen_test::chooseOrder(order);
            Player::getInstance()->setFermentResult(2);
            Player::getInstance()->setBakeResult(2);
            for (const Placed& d : placed) Player::getInstance()->addItemData(d.type, d.id, d.at);
        };
    }
    // Drops an item of the dish on the pizza and lets it fly in.
    void dropOn(ItemWidget* item, Node* desk) {
        drag(centreOf(item->getLayoutImage()), centreOf(desk));
        advance(1.0);
    }
    void pressNext() {
        tap(stage::ui::Helper::seekWidgetByName(nav()->getRoot(), "Btn_Next"));
        // The bar's button acts after its press, then the loading bar runs.
        advance(GameScene::kLoadingSeconds + 1.0);
    }
    std::vector<int> order = kitchen_test::kSampleOrder;
    struct Placed {
        int type, id;
        Vec2 at;
    };
    std::vector<Placed> placed;
};

// ---------------------------------------------------------------- the herb

class HerbTest : public DeskTest {
protected:
    void open() {
        form = openStep<AddHerbForm>(AddHerbForm::kWindowId);
        ASSERT_NE(form, nullptr);
        advance(0.6);
    }
    AddHerbForm* form = nullptr;
};

TEST_F(HerbTest, ThePinchLaidOnThePizzaGoesIntoTheOrderAfterTheToppingsAndSlicingOpens) {
    placed.push_back({1, 1, Vec2(100, 100)});
    open();
    ASSERT_NE(form->getHerbItem(), nullptr);
    EXPECT_EQ(form->getHerb()->ID, 17);
    EXPECT_FALSE(nextShown());
    dropOn(form->getHerbItem(), form->getDesk());
    ASSERT_EQ(form->getPlaced().size(), 1u);
    EXPECT_EQ(form->getPlaced().pieces()[0].type, AddHerbForm::kHerbType);
    EXPECT_TRUE(nextShown());
    pressNext();
    const auto& list = Player::getInstance()->itemDatas();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->_materialId, 1);
    EXPECT_EQ(list[1]->_materialId, 17);
    EXPECT_EQ(list[1]->_materialType, 5);
    EXPECT_NEAR(list[1]->_position.x, 180, 1.0f);
    EXPECT_NEAR(list[1]->_position.y, 180, 1.0f);
    EXPECT_NE(dynamic_cast<CutPizzaForm*>(day->getCurrentNode()), nullptr);
}

TEST_F(HerbTest, APinchThrownOffTheDeskIsGoneAndNextStillLeadsOn) {
    open();
    dropOn(form->getHerbItem(), form->getDesk());
    ASSERT_EQ(form->getPlaced().size(), 1u);
    DecorationNode* pinch = form->getPlaced().pieces()[0].node;
    // Deselect, then drag it by its middle off the desk.
    tapAt(centreOf(form->getDesk()) + Vec2(250, 0));  // beside the desk, clear of the bar
    const Vec2 at = pinch->getParent()->convertToWorldSpace(pinch->getPosition());
    drag(at, at + Vec2(0, -260), 12);
    EXPECT_EQ(form->getPlaced().size(), 0u);
    advance(0.5);
    int pinches = 0;
    for (Node* child : form->getPicture()->getSprite()->getChildren())
        if (dynamic_cast<DecorationNode*>(child)) ++pinches;
    EXPECT_EQ(pinches, 0);
    EXPECT_TRUE(nextShown());
    pressNext();
    EXPECT_TRUE(Player::getInstance()->itemDatas().empty());
}

TEST_F(HerbTest, AnOrderWithoutAHerbOffersNextAtOnce) {
    order = {1, 20};
    open();
    EXPECT_EQ(form->getHerbItem(), nullptr);
    EXPECT_TRUE(nextShown());
    pressNext();
    EXPECT_NE(dynamic_cast<CutPizzaForm*>(day->getCurrentNode()), nullptr);
}

// ---------------------------------------------------------------- sauce, cheese, toppings

class ToppingTest : public DeskTest {
protected:
    void open() {
        form = openStep<AddCutMetrialForm>(AddCutMetrialForm::kWindowId);
        ASSERT_NE(form, nullptr);
    }
    // Dips the brush and brushes the whole dough, then lets go.
    void brushAll() {
        MaskBrush& brush = form->getBrush();
        stage::ui::Widget* tool = form->getBrushWidget();
        advance(0.3);
        const Vec2 head = centreOf(stage::ui::Helper::seekNodeByName(tool, "Panel_Brush"));
        const Vec2 offset = head - centreOf(tool);
        down(centreOf(tool));
        const Vec2 bowl = centreOf(form->getBowlArea());
        EraseMask& mask = brush.mask();
        const float r = mask.radius();
        for (float y = 0; y <= mask.height() + r; y += r * 0.8f) {
            for (int i = 0; i < 60; ++i) move(bowl - offset + Vec2(i % 2 ? 3.0f : -3.0f, 0));
            for (float x = 0; x <= mask.width() + r; x += 20) move(onMask(mask, Vec2(x, y)) - offset);
        }
        up(onMask(mask, Vec2(mask.width(), mask.height())) - offset);
        advance(0.5);
    }
    // The cheese item's fly-on and hits, as its gestures would run them.
    void sprinkle() {
        ItemWidget* cheese = form->getCheeseItem();
        ASSERT_NE(cheese, nullptr);
        advance(0.5);
        cheese->touchCallback(cheese);
        cheese->hitCallback(cheese);
        cheese->hitEndCallback(cheese);
        cheese->finishTriggerCallback(cheese);
        advance(0.1);
    }
    void placeAll() {
        while (form->getPhase() == 2 && !form->getDishPieces().empty()) {
            advance(0.3);
            dropOn(form->getDishPieces().front(), form->getDesk());
            advance(0.1);
        }
    }
    AddCutMetrialForm* form = nullptr;
};

// The counter's front edge of the desk steps (toppings, herb, slicing) runs
// from side to side at every window shape, not only at 960 wide.
TEST_F(ToppingTest, TheCountersFrontEdgeRunsAcrossTheWindowAtEveryWindowShape) {
    for (const shots_test::Window& shape : shots_test::kWindows) {
        SCOPED_TRACE(shape.name);
        shots_test::useWindow(director, shape);
        open();
        Node* front = stage::ui::Helper::seekNodeByName(form, "Img_BarBg");
        ASSERT_NE(front, nullptr);
        const Rect edge = front->getWorldBoundingBox();
        EXPECT_LE(edge.getMinX(), 0.5f);
        EXPECT_GE(edge.getMaxX(), shape.dw - 0.5f);
        director->reset();
        scene = Scene::create();
        director->runWithScene(scene);
    }
    shots_test::useWindow(director, shots_test::kWindows[0]);
}

TEST(ToppingPieces, EachCutPatternGivesItsPiecesAndNoPatternNone) {
    const int expected[] = {0, 5, 2, 5, 4, 6, 1, 6, 0};
    for (int d = 0; d <= 8; ++d) EXPECT_EQ(AddCutMetrialForm::piecesFor(d), expected[d]) << d;
}

TEST_F(ToppingTest, TheToppingsAreTheShelfFoodsAndAnEarlierVisitsPiecesAreCleared) {
    placed.push_back({1, 1, Vec2(100, 100)});
    order = {1, 3, 17, 18, 20, 21};  // two herbs and two sauces
    open();
    ASSERT_EQ(form->getToppings().size(), 2u);
    EXPECT_EQ(form->getToppings()[0]->ID, 1);
    EXPECT_EQ(form->getToppings()[1]->ID, 3);
    EXPECT_TRUE(Player::getInstance()->itemDatas().empty());
    EXPECT_EQ(form->getCurrent()->ID, 20);  // the first sauce is brushed
}

TEST_F(ToppingTest, SauceCheeseEveryToppingAndTheFinalCheeseStoreThePieces) {
    open();
    EXPECT_EQ(form->getPhase(), 0);
    brushAll();
    ASSERT_EQ(form->getPhase(), 1);
    sprinkle();
    ASSERT_EQ(form->getPhase(), 2);
    // Tomato (5 pieces), mushroom (5) and ham (2), one ingredient at a time.
    EXPECT_EQ(form->getCurrent()->ID, 1);
    EXPECT_EQ(form->getPiecesLeft(), 5);
    placeAll();
    ASSERT_EQ(form->getPhase(), 3);
    EXPECT_EQ(form->getPlaced().size(), 12u);
    EXPECT_FALSE(nextShown());
    sprinkle();
    EXPECT_EQ(form->getPhase(), 4);
    EXPECT_TRUE(nextShown());
    const auto& list = Player::getInstance()->itemDatas();
    ASSERT_EQ(list.size(), 12u);
    int tomatoes = 0;
    for (const ItemData* d : list) {
        if (d->_materialId == 1) ++tomatoes;
        EXPECT_GE(d->_position.x, 0);
        EXPECT_LE(d->_position.x, 360);
    }
    EXPECT_EQ(tomatoes, 5);
    // Touching the final cheese again stores each piece once.
    form->getCheeseItem()->touchCallback(form->getCheeseItem());
    EXPECT_EQ(list.size(), 12u);
}

TEST_F(ToppingTest, AnOrderWithoutSauceOrToppingsGoesStraightToTheCheeses) {
    order = {17};
    open();
    EXPECT_EQ(form->getPhase(), 1);
    sprinkle();
    EXPECT_EQ(form->getPhase(), 3);
    sprinkle();
    EXPECT_TRUE(nextShown());
}

// The cheese through real touches: it flies onto the pizza when dropped
// there, then a short tap on it or a press anywhere sprinkles it; a tap
// beside it or a stroke does nothing.
TEST_F(ToppingTest, TheCheeseOnThePizzaIsSprinkledByATapOnItOrAPressNotByAStrokeOrATapBeside) {
    order = {17};  // no sauce, no toppings: the two cheeses one after the other
    open();
    ASSERT_EQ(form->getPhase(), 1);
    auto flyOn = [this] {
        ItemWidget* cheese = form->getCheeseItem();
        EXPECT_NE(cheese, nullptr);
        if (!cheese) return Vec2();
        advance(0.5);  // slides in from the side
        drag(centreOf(cheese->getLayoutImage()), centreOf(form->getDesk()));
        advance(1.5);
        return centreOf(cheese->getLayoutImage());
    };
    const Vec2 on = flyOn();
    EXPECT_EQ(form->getPhase(), 1);
    EXPECT_EQ(played(AddCutMetrialForm::kSprinkleSound), 0);
    // A short tap beside the pizza (clear of the bar) and a stroke across it.
    tapAt(centreOf(form->getDesk()) + Vec2(0, -250));
    advance(1.0);
    down(on + Vec2(-80, 0));
    for (int i = 1; i <= 20; ++i) move(on + Vec2(-80.0f + 8.0f * static_cast<float>(i), 0));
    up(on + Vec2(80, 0));
    advance(3.0);
    EXPECT_EQ(form->getPhase(), 1);
    EXPECT_EQ(played(AddCutMetrialForm::kSprinkleSound), 0);
    // A short tap on it counts once no second tap follows.
    tapAt(on);
    advance(0.1);
    EXPECT_EQ(played(AddCutMetrialForm::kSprinkleSound), 0);
    advance(4.0);
    EXPECT_EQ(played(AddCutMetrialForm::kSprinkleSound), 1);
    ASSERT_EQ(form->getPhase(), 3);  // nothing to place: the last cheese comes
    EXPECT_FALSE(nextShown());
    // The last cheese: a press of a third of a second, anywhere, sprinkles it.
    flyOn();
    const Vec2 aside = centreOf(form->getDesk()) + Vec2(100, 100);
    down(aside);
    advance(0.3);
    up(aside);
    advance(4.0);
    EXPECT_EQ(played(AddCutMetrialForm::kSprinkleSound), 2);
    EXPECT_EQ(form->getPhase(), 4);
    EXPECT_TRUE(nextShown());
}

}  // namespace
