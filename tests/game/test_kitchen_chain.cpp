// The second half of the making steps in the day scene: each window id
// builds its own step, and the bar's Next leads through them in order, from
// the egg wash to the slicing.
#include "Kitchen/AddCutMetrialForm.h"
#include "Kitchen/AddHerbForm.h"
#include "Kitchen/BrushEggForm.h"
#include "Kitchen/CutMetrialForm.h"
#include "Kitchen/CutPizzaForm.h"
#include "Kitchen/OvenBakeForm.h"
#include "Kitchen/OvenFermentForm.h"
#include "test_kitchen_order.h"
#include "test_kitchen_support.h"

namespace {

class ChainTest : public kitchen_test::KitchenTest {
protected:
    void SetUp() override {
        KitchenTest::SetUp();
        beforeOpen = [] { kitchen_test::chooseOrder(kitchen_test::kSampleOrder); };
    }
};

TEST_F(ChainTest, EveryStepOfTheSecondHalfIsBuiltForItsWindow) {
    EXPECT_NE(openStep<OvenFermentForm>(WINDOW_ID_OVEN_FERMENT), nullptr);
    EXPECT_NE(openStep<CutMetrialForm>(WINDOW_ID_CUT_METRIAL), nullptr);
    EXPECT_NE(openStep<AddCutMetrialForm>(WINDOW_ID_ADD_CUT_METRIAL), nullptr);
    EXPECT_NE(openStep<OvenBakeForm>(WINDOW_ID_OVEN_BAKE), nullptr);
    EXPECT_NE(openStep<AddHerbForm>(WINDOW_ID_ADD_HERB), nullptr);
    EXPECT_NE(openStep<CutPizzaForm>(WINDOW_ID_CUT_PIZZA), nullptr);
}

TEST_F(ChainTest, NextLeadsFromTheEggWashThroughTheOvensCuttingAndToppings) {
    const int chain[] = {WINDOW_ID_BRUSH_EGG,       WINDOW_ID_OVEN_FERMENT, WINDOW_ID_CUT_METRIAL,
                         WINDOW_ID_ADD_CUT_METRIAL, WINDOW_ID_OVEN_BAKE,    WINDOW_ID_ADD_HERB};
    for (size_t i = 0; i + 1 < std::size(chain); ++i) EXPECT_EQ(NavMenuForm::nextStepOf(chain[i]), chain[i + 1]);
}

}  // namespace
