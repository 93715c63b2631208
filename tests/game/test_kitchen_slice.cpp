// Slicing the pizza (window 59) on the real layout: two cuts with the
// pizza cutter, the cut lines, the desk's quarter turn, and where Next
// leads by the customer's role.
#include "Entity/RoleList.h"
#include "Kitchen/CutPizzaForm.h"
#include "Kitchen/DecoRender.h"
#include "Role/RoleArmature.h"
#include "stage/ui/Helper.h"
#include "test_kitchen_order.h"
#include "test_kitchen_support.h"

using namespace stage;

namespace {

class SliceTest : public kitchen_test::KitchenTest {
protected:
    void SetUp() override {
        KitchenTest::SetUp();
        beforeOpen = [this] { customer = kitchen_test::bakedSampleOrderFor(roleId); };
    }
    void TearDown() override {
        Player::getInstance()->setCurrentRole(nullptr);
        KitchenTest::TearDown();
    }
    void open() {
        form = openStep<CutPizzaForm>(CutPizzaForm::kWindowId);
        ASSERT_NE(form, nullptr);
        ASSERT_NE(form->getPicture(), nullptr);
    }
    Vec2 target() const { return centreOf(ui::Helper::seekNodeByName(form->getRoot(), "Panel_DeskCollision")); }
    void cut() { drag(centreOf(form->getKnife()), target()); }

    int roleId = 0;
    RefPtr<RoleArmature> customer;
    CutPizzaForm* form = nullptr;
};

TEST_F(SliceTest, TwoCutsCrossAfterTheDesksQuarterTurnAndOfferNext) {
    open();
    EXPECT_FALSE(form->getFirstLine()->isVisible());
    cut();
    EXPECT_EQ(form->getCutsMade(), 1);
    EXPECT_FALSE(form->getKnife()->isVisible());
    // While the cut runs the knife takes nothing: one hit never counts twice.
    cut();
    EXPECT_EQ(form->getCutsMade(), 1);
    advance(0.5);
    EXPECT_EQ(played(CutPizzaForm::kCutSound), 1);
    advance(1.05);
    EXPECT_TRUE(form->getFirstLine()->isVisible());
    advance(0.55);
    EXPECT_FLOAT_EQ(form->getDesk()->getRotation(), 90);
    EXPECT_TRUE(form->getKnife()->isVisible());
    EXPECT_FALSE(nextShown());
    cut();
    EXPECT_EQ(form->getCutsMade(), 2);
    advance(1.6);
    EXPECT_TRUE(form->getSecondLine()->isVisible());
    EXPECT_TRUE(nextShown());
    // No third cut.
    cut();
    EXPECT_EQ(form->getCutsMade(), 2);
}

struct Way {
    int roleId;
    int window;
};
class SliceWays : public SliceTest, public ::testing::WithParamInterface<Way> {};

TEST_P(SliceWays, NextLeadsToEatingForAnEatInCustomerElseToBoxing) {
    roleId = GetParam().roleId;
    open();
    cut();
    advance(2.2);
    cut();
    advance(1.6);
    ASSERT_TRUE(nextShown());
    EXPECT_EQ(CutPizzaForm::nextWindow(), GetParam().window);
    tap(ui::Helper::seekWidgetByName(nav()->getRoot(), "Btn_Next"));
    advance(GameScene::kLoadingSeconds + 0.05);
    // The slicing step is gone: the day shows the window Next chose.
    EXPECT_EQ(day->getCurrentForm(), GetParam().window);
    EXPECT_EQ(dynamic_cast<CutPizzaForm*>(day->getCurrentNode()), nullptr);
    EXPECT_FALSE(nextShown());
}

INSTANTIATE_TEST_SUITE_P(Roles, SliceWays,
                         ::testing::Values(Way{1, WINDOW_ID_EAT}, Way{5, WINDOW_ID_BOUNDING_BOX},
                                           Way{6, WINDOW_ID_BOUNDING_BOX}, Way{0, WINDOW_ID_BOUNDING_BOX}));

}  // namespace
