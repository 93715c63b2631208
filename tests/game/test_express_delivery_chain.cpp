// A delivery order from the boxing step to the hall, played by touches the
// way a player would: the pizza boxed (flaps, straps, tapes, the bow), Next
// to the delivery game, driven through the traffic and parked, the stars
// marked, paid at the checkout and confirmed in the result popup. The saved
// stars and coins change as for an eaten order.
#include "Data/SaveManage.h"
#include "Entity/RoleList.h"
#include "Kitchen/BoundingBoxForm.h"
#include "Kitchen/CongratulationStarForm.h"
#include "test_express_support.h"

using namespace stage;

namespace {

class DeliveryChain : public express_test::ExpressTest {
protected:
    static constexpr int kCourier = 5;  // a delivery role

    // A straight swipe from the part's centre by `by`.
    void swipePart(Node* part, Vec2 by) {
        const Vec2 from = centreOf(part);
        down(from);
        move(from + by * 0.5f);
        move(from + by);
        up(from + by);
    }
    // The way each flap and strap closes, by its index.
    static Vec2 closing(int index) {
        switch (index) {
            case 1: return Vec2(40, 0);
            case 2: return Vec2(0, 40);
            case 3: return Vec2(-40, 0);
            default: return Vec2(0, -40);
        }
    }
    void boxThePizza(BoundingBoxForm* box) {
        for (int i = 1; i <= BoundingBoxForm::kParts; ++i) swipePart(box->getFlap(i), closing(i));
        advance(0.15 + 0.5 + BoundingBoxForm::kLidDrop + 0.5 + 0.1);
        for (int i = 1; i <= BoundingBoxForm::kParts; ++i) swipePart(box->getStrap(i), closing(i));
        advance(0.75);
        for (int i = 0; i < BoundingBoxForm::kParts; ++i) {
            const Vec2 at = centreOf(box->getTape(i));
            down(at);
            move(at + Vec2(6, 6));
            move(at + Vec2(12, 12));
        }
        advance(0.6);
    }
};

TEST_F(DeliveryChain, BoxedDrivenParkedMarkedAndPaidLikeAnEatenOrder) {
    day = runDayScene();
    ASSERT_NE(day, nullptr);
    customer = RoleArmature::create(RoleList::getInstance()->getRoleByID(kCourier), 1.0f);
    ASSERT_NE(customer, nullptr);
    customer->demand = 3;
    customer->model = kRecipe;
    Player::getInstance()->setCurrentRole(customer.get());
    kitchen_test::chooseOrder(kitchen_test::kSampleOrder);
    Player::getInstance()->setFermentResult(2);
    Player::getInstance()->setBakeResult(2);
    SaveManage* save = SaveManage::getInstance();
    const int stars = save->getIntSave(SAVE_ID_INT_STAR_TOTAL, 0);
    const int coins = save->getIntSave(SAVE_ID_INT_COIN, 0);
    const int score = expectedScore();
    const int price = order::priceOf(Player::getInstance()->selFoods(), score);

    day->showWinForm(BoundingBoxForm::kWindowId);
    advance(GameScene::kLoadingSeconds + 0.05);
    auto* box = dynamic_cast<BoundingBoxForm*>(day->getCurrentNode());
    ASSERT_NE(box, nullptr);
    boxThePizza(box);
    ASSERT_TRUE(nextShown());
    pressNext();
    form = dynamic_cast<ExpressGameForm*>(day->getCurrentNode());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(save->getIntSave(SAVE_ID_INT_STAR_TOTAL, 0), stars);

    playToTheEnd();
    ASSERT_TRUE(nextShown());
    EXPECT_EQ(form->getState(), ExpressGameForm::STATE_PARKED);
    EXPECT_EQ(save->getIntSave(SAVE_ID_INT_STAR_TOTAL, 0), stars + score);
    tap(nextButton());
    advance(0.5 + ExpressGameForm::kStarMarkingDelay + 0.1);
    finishStarMarking();
    advance(GameScene::kLoadingSeconds + 0.1);
    ASSERT_EQ(day->getCurrentForm(), WINDOW_ID_CHECKOUT);

    payAtTheCounter();
    EXPECT_EQ(save->getIntSave(SAVE_ID_INT_COIN, 0), coins + price);
    ASSERT_TRUE(nextShown());
    tap(nextButton());
    advance(0.6 + 0.3);
    auto* result = dynamic_cast<CongratulationStarForm*>(UIManager::getInstance()->findForm(WINDOW_ID_RESULT));
    ASSERT_NE(result, nullptr);
    tap(widget(result, "Btn_Confirm"));
    advance(0.6);
    // Ten stars may lift the level: its popup comes first.
    if (Form* up = UIManager::getInstance()->findForm(WINDOW_ID_LEVEL_UP)) {
        advance(0.5);
        tap(widget(up, "Btn_Confirm"));
        advance(0.6);
    }
    EXPECT_EQ(day->getCurrentForm(), WINDOW_ID_HALL);
    // Counted once each along the whole way.
    EXPECT_EQ(save->getIntSave(SAVE_ID_INT_STAR_TOTAL, 0), stars + score);
    EXPECT_EQ(save->getIntSave(SAVE_ID_INT_COIN, 0), coins + price);
}

}  // namespace
