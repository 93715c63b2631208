// The two oven steps on the real layout, opened by the day scene: the door,
// the dish, the dials, the switch and the graded run.
#include <cmath>

#include "Entity/Player.h"
#include "Kitchen/DecoRender.h"
#include "Kitchen/OvenBakeForm.h"
#include "Kitchen/OvenFermentForm.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "test_kitchen_support.h"

using namespace stage;

namespace {

// Plays both oven steps through touches alone and reads the outcome from the form's stage and the
// Player. The stage runs from 0 to 5: door open (1), dish inside (2), door closed (3), heating
// (4), done (5). loadDish brings the form to stage 3, setDial sets one dial, and run joins them
// and taps the switch, so open must come first. The form is held by its base type, which lets the
// same helpers serve fermenting and baking.
class OvenTest : public kitchen_test::KitchenTest {
protected:
    template <class T>
    void open() {
        form = openStep<T>(T::kWindowId);
        ASSERT_NE(form, nullptr);
    }
    Node* node(const char* name) const { return ui::Helper::seekNodeByName(form->getRoot(), name); }
    // Door open, dish inside, door closed: stage 3.
    void loadDish() {
        tap(node("Img_Part3"));
        ASSERT_EQ(form->getStage(), 1);
        drag(centreOf(node("Panel_Dish")), centreOf(node("Panel_OvenDish")));
        ASSERT_EQ(form->getStage(), 2);
        tap(node("Img_Part4"));
        ASSERT_EQ(form->getStage(), 3);
    }
    // Opens dial `kind` and turns its pointer to show `value`, then confirms.
    void setDial(int kind, int value) {
        tap(node(kind == 1 ? "Img_Btn1" : "Img_Btn2"));
        advance(0.35);
        ASSERT_TRUE(node("Panel_Dialog")->isVisible());
        const int range = kind == 1 ? OvenForm::kTempRange : OvenForm::kTimeRange;
        // Rounds up to a whole degree so the dial does not read one value too low, then adds half
        // a degree to stay off the edge. For 160 in a range of 280: (57600 + 279) / 280 = 206, so
        // 206.5, close to the 206.4 that OvenDial expects to read as 160.
        const float degrees = static_cast<float>((value * 360 + range - 1) / range) + 0.5f;
        const Vec2 centre = centreOf(node("Img_Point"));
        const float a = degrees * static_cast<float>(M_PI) / 180.0f;
        // Sine goes to x and cosine to y because the dial has 0 at the top and grows clockwise: 90
        // degrees lies to the right, 180 straight below.
        const Vec2 at = centre + Vec2(std::sin(a), std::cos(a)) * 110.0f;
        down(at);
        move(at);
        up(at);
        tap(node("Btn_Confirm"));
        advance(0.35);
        ASSERT_FALSE(node("Panel_Dialog")->isVisible());
    }
    void run(int temperature, int time) {
        loadDish();
        setDial(1, temperature);
        setDial(2, time);
        // A failed ASSERT inside loadDish or setDial leaves just that helper, so the values are
        // checked here before the switch is tapped.
        ASSERT_EQ(form->getTemperature(), temperature);
        ASSERT_EQ(form->getTime(), time);
        tap(node("Img_Btn3"));
    }
    OvenForm* form = nullptr;
};

// Values run from 0 to range - 1, with 360 degrees reading as 0 again. 206.4 * 280 / 360 is 160.5,
// cut to 160. Levels round up instead: with a step of 40, 160 is still level 4 and 161 is already
// level 5.
TEST(OvenDial, AFullTurnWrapsAndEveryAngleOfTheDialGivesAValue) {
    EXPECT_EQ(OvenForm::valueForAngle(0, 280), 0);
    EXPECT_EQ(OvenForm::valueForAngle(360, 280), 0);
    EXPECT_EQ(OvenForm::valueForAngle(206.4f, 280), 160);
    EXPECT_EQ(OvenForm::valueForAngle(359.9f, 280), 279);
    EXPECT_EQ(OvenForm::valueForAngle(359.9f, 70), 69);
    EXPECT_EQ(OvenForm::levelOf(160, 40), 4);
    EXPECT_EQ(OvenForm::levelOf(161, 40), 5);
    EXPECT_EQ(OvenForm::levelOf(10, 10), 1);
    EXPECT_EQ(OvenForm::levelOf(69, 10), 7);
}

TEST_F(OvenTest, TheDoorTheDishAndTheOpenDoorLeadToTheSwitch) {
    open<OvenFermentForm>();
    EXPECT_EQ(form->getStage(), 0);
    EXPECT_FALSE(dynamic_cast<ui::Widget*>(node("Panel_Dish"))->isTouchEnabled());
    // A dish let go outside the oven slides home.
    tap(node("Img_Part3"));
    const Vec2 home = node("Panel_Dish")->getPosition();
    drag(centreOf(node("Panel_Dish")), centreOf(node("Panel_Dish")) + Vec2(-60, 0));
    advance(0.25);
    EXPECT_EQ(node("Panel_Dish")->getPosition(), home);
    EXPECT_EQ(form->getStage(), 1);
    drag(centreOf(node("Panel_Dish")), centreOf(node("Panel_OvenDish")));
    EXPECT_EQ(form->getStage(), 2);
    EXPECT_FALSE(node("Panel_Dish")->isVisible());
    EXPECT_TRUE(node("Img_OvenDish")->isVisible());
    // Two releases have happened by now, so a sound on the missed one would make this 2.
    EXPECT_EQ(played(OvenForm::kDropSound), 1);
    tap(node("Img_Part4"));
    EXPECT_EQ(form->getStage(), 3);
    // Too little heat or time: the switch only clicks.
    tap(node("Img_Btn3"));
    EXPECT_EQ(form->getStage(), 3);
    EXPECT_EQ(played(OvenForm::kSwitchSound), 1);
}

// One dial setting with the expected grade (1 under, 2 right, 3 over) and the expected length of
// the run.
struct Grade {
    int temperature, time;
    int result;
    float seconds;
};

class OvenGrades : public OvenTest, public ::testing::WithParamInterface<Grade> {};

// With steps of 40 degrees and 10 time units, {161, 41} gives levels 5 and 5: 50 s and grade 2.
// {160, 60} gives 4 and 6: 60 s and grade 1. The rows where either level is 7 expect grade 3, even
// when the other is low, as in {241, 10}.
TEST_P(OvenGrades, TheRunLastsTenSecondsATimeLevelAndGradesByBothLevels) {
    const Grade g = GetParam();
    open<OvenFermentForm>();
    run(g.temperature, g.time);
    ASSERT_EQ(form->getStage(), 4);
    EXPECT_TRUE(form->isHeating());
    // The two waits bracket the end of the run: 0.2 s before it and 0.1 s after it.
    advance(g.seconds - 0.2);
    EXPECT_EQ(form->getStage(), 4);
    advance(0.3);
    EXPECT_EQ(form->getStage(), 5);
    EXPECT_FALSE(form->isHeating());
    EXPECT_EQ(Player::getInstance()->fermentResult(), g.result);
    EXPECT_EQ(played(OvenForm::kGoodSound), g.result == 2 ? 1 : 0);
    EXPECT_EQ(played(OvenForm::kBadSound), g.result == 2 ? 0 : 1);
    // The door opens on the done oven and Next is offered.
    EXPECT_FALSE(nextShown());
    tap(node("Img_Part3"));
    EXPECT_TRUE(nextShown());
}

INSTANTIATE_TEST_SUITE_P(Dials, OvenGrades,
                         ::testing::Values(Grade{160, 60, 1, 60}, Grade{161, 41, 2, 50}, Grade{241, 10, 3, 10},
                                           Grade{100, 69, 3, 70}, Grade{279, 20, 3, 20}, Grade{200, 20, 1, 20}));

TEST_F(OvenTest, TheDialsAreDeadDuringTheRunAndThePopUpCoversTheSwitch) {
    open<OvenFermentForm>();
    loadDish();
    setDial(1, 200);
    // With the pop-up open nothing below it takes the tap.
    tap(node("Img_Btn2"));
    advance(0.35);
    tap(node("Img_Btn3"));
    EXPECT_EQ(played(OvenForm::kSwitchSound), 0);
    const Vec2 centre = centreOf(node("Img_Point"));
    // Straight below the centre is 180 degrees, half of the time range, hence the 35 expected
    // further down.
    down(centre + Vec2(0, -110));
    move(centre + Vec2(0, -110));
    up(centre + Vec2(0, -110));
    tap(node("Btn_Confirm"));
    advance(0.35);
    EXPECT_EQ(form->getTime(), 35);
    tap(node("Img_Btn3"));
    ASSERT_EQ(form->getStage(), 4);
    EXPECT_EQ(form->getTempLevel(), 5);
    EXPECT_EQ(form->getTimeLevel(), 4);
    // The dial buttons are off now; the values stay as set.
    tap(node("Img_Btn1"));
    advance(0.35);
    EXPECT_FALSE(node("Panel_Dialog")->isVisible());
    EXPECT_EQ(form->getTemperature(), 200);
    // Time 35 is level 4, so the run lasts 40 s. Levels 5 and 4 grade as 1.
    advance(41);
    EXPECT_EQ(Player::getInstance()->fermentResult(), 1);
}

TEST_F(OvenTest, TheFermentingDoughRisesAsTheBarPassesItsWindows) {
    open<OvenFermentForm>();
    run(200, 50);
    // The search starts at the oven's dish, so a node of the same name elsewhere in the layout is
    // not picked up.
    auto* second = dynamic_cast<ui::ImageView*>(ui::Helper::seekNodeByName(node("Panel_OvenDish"), "Img_Pizza2"));
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->isVisible());
    advance(12);  // 24 %
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->getRenderFile(), OvenFermentForm::kHalfRisen);
    EXPECT_EQ(Player::getInstance()->fermentResult(), 0);  // nothing written before half way
    advance(15);                                           // 54 %
    EXPECT_EQ(second->getRenderFile(), OvenFermentForm::kRisen);
    // The grade is already written here, though 23 s of the 50 s run are left. A reader of the
    // result must not take it as a sign that the run has ended.
    EXPECT_EQ(Player::getInstance()->fermentResult(), 2);
}

TEST_F(OvenTest, TheBakingOvenShowsTheOrdersPizzaAndWritesTheBakingResult) {
    open<OvenBakeForm>();
    // The cast holds because open has just stored an OvenBakeForm.
    auto* bake = static_cast<OvenBakeForm*>(form);
    ASSERT_NE(bake->getDishPizza(), nullptr);
    ASSERT_NE(bake->getOvenPizza(), nullptr);
    EXPECT_FALSE(ui::Helper::seekNodeByName(node("Panel_Dish"), "Img_Pizza")->isVisible());
    EXPECT_FALSE(bake->getOvenPizza()->isVisible());
    run(250, 30);
    EXPECT_TRUE(bake->getOvenPizza()->isVisible());
    // Time 30 is level 3, a run of 30 s. Temperature 250 is level 7, which grades as 3.
    advance(31);
    EXPECT_EQ(Player::getInstance()->bakeResult(), 3);
    // Baking writes its own result and must leave the ferment's untouched.
    EXPECT_EQ(Player::getInstance()->fermentResult(), 0);
    EXPECT_EQ(played(OvenForm::kBadSound), 1);
}

}  // namespace
