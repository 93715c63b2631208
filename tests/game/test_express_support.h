#pragma once
// Shared pieces of the delivery game tests: a day scene showing window 66
// for a delivery customer whose pizza is made, with the C generator seeded
// the same way every time; helpers that place the van and cars and touch
// the road.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Entity/ItemList.h"
#include "Express/Car.h"
#include "Express/ExpressGameForm.h"
#include "GUI/AlertDialog.h"
#include "GUI/UIManager.h"
#include "Kitchen/CheckOutForm.h"
#include "Kitchen/MarkStarsForm.h"
#include "Kitchen/OrderScore.h"
#include "stage/scene/Label.h"
#include "test_kitchen_order.h"
#include "test_kitchen_steps_support.h"

namespace express_test {

class ExpressTest : public steps_test::StepTest {
protected:
    static constexpr int kRecipe = 1;

    void SetUp() override {
        StepTest::SetUp();
        std::srand(7);
    }

    // The day shows the delivery game for a delivery customer of the recipe.
    void open() {
        day = runDayScene();
        ASSERT_NE(day, nullptr);
        serve(kRecipe);
        customer->demand = 3;
        kitchen_test::chooseOrder(kitchen_test::kSampleOrder);
        Player::getInstance()->setFermentResult(2);
        Player::getInstance()->setBakeResult(2);
        day->showWinForm(ExpressGameForm::kWindowId);
        advance(GameScene::kLoadingSeconds + 0.05);
        form = dynamic_cast<ExpressGameForm*>(day->getCurrentNode());
        ASSERT_NE(form, nullptr);
    }
    // Open, through the countdown and the van's entry; the waves stop unless kept.
    void drive(bool keepWaves = false) {
        open();
        for (int i = 0; i < 60 * 10 && form->getState() != ExpressGameForm::STATE_DRIVING; ++i) frames(1);
        ASSERT_EQ(form->getState(), ExpressGameForm::STATE_DRIVING);
        if (!keepWaves) form->unschedule(ExpressGameForm::kWaveKey);
    }

    stage::ui::Widget* van() const { return form->getCar(); }
    // The van on that lane at once.
    void putVan(int lane) {
        van()->stopAllActions();
        van()->setUserInt(lane);
        van()->setPositionY(form->laneHeight(lane));
    }
    // A car of row id on the lane at x, its decisions on or off; kept alive
    // for the test even after the road lets go of it.
    Car* addCar(int id, int lane, float x, bool decisions) {
        Car* car = form->spawnCar(id, lane);
        EXPECT_NE(car, nullptr);
        if (!car) return nullptr;
        car->setPositionX(x);
        car->setIsAIEnabeled(decisions);
        kept.emplace_back(car);
        return car;
    }
    // A touch on the road that ends `offset` from the van.
    void swipe(stage::Vec2 offset) { tapAt(van()->getPosition() + offset); }

    stage::Node* countdown() const { return stage::ui::Helper::seekNodeByName(form, "Node_CutDown"); }
    stage::ui::Widget* pauseButton() const { return widget(form->getHud(), "Img_Pause"); }
    int hitTexts() const {
        int n = 0;
        for (stage::Node* child : form->getChildren())
            if (auto* label = dynamic_cast<stage::Label*>(child); label && label->getString() == "-5") ++n;
        return n;
    }
    // Music started with a file whose name holds `stem`.
    static int musicPlays(const std::string& stem) {
        int n = 0;
        for (const stage::AudioCall& call : audio()->callsOf("playMusic"))
            if (call.file.find(stem) != std::string::npos) ++n;
        return n;
    }
    static AlertDialog* openDialog() {
        return dynamic_cast<AlertDialog*>(UIManager::getInstance()->findForm(WINDOW_ID_ALERT_DIALOG));
    }
    // The score the order should get.
    static int expectedScore() {
        Player* p = Player::getInstance();
        return order::scoreOf(ItemList::getInstance()->getModelByID(kRecipe), p->selFoods(), p->fermentResult(),
                              p->bakeResult());
    }
    // The star marking is open: its stars come one by one, then its Next closes it.
    void finishStarMarking() {
        auto* stars = dynamic_cast<MarkStarsForm*>(UIManager::getInstance()->findForm(WINDOW_ID_STAR_MARKING));
        ASSERT_NE(stars, nullptr);
        for (int i = 0; i < 60 * 10 && !stars->starsRevealed(); ++i) frames(1);
        advance(MarkStarsForm::kNextDelay + 0.1);
        stage::ui::Widget* next = widget(stars, "Btn_Next");
        ASSERT_NE(next, nullptr);
        ASSERT_TRUE(next->isVisible());
        tap(next);
        advance(0.5);
        EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_STAR_MARKING), nullptr);
    }

    // Drives by touches only until Next is offered (at most 3 minutes): a car
    // coming in the van's lane sends the van to a free neighbouring lane; once
    // the spots blink, the van goes to the top lane, where one lies.
    void playToTheEnd() {
        for (int i = 0; i < 60 * 180 && !nextShown(); ++i) {
            const stage::Vec2 to = nextTouch();
            if (to != stage::Vec2::ZERO) swipe(to);
            frames(1);
        }
    }
    // Where the player's touch should end now, from the van; zero for none.
    stage::Vec2 nextTouch() const {
        if (form->isLaneChanging()) return stage::Vec2::ZERO;
        const int lane = van()->getUserInt();
        if (form->getState() == ExpressGameForm::STATE_PARKING)
            return lane > 0 ? stage::Vec2(0, 100) : stage::Vec2::ZERO;
        if (form->getState() != ExpressGameForm::STATE_DRIVING || !carOn(lane, 0, 420)) return stage::Vec2::ZERO;
        for (int side : {-1, 1}) {
            const int to = lane + side;
            if (to >= 0 && to < ExpressGameForm::kLanes && !carOn(to, -230, 480))
                return stage::Vec2(0, side < 0 ? 100.0f : -100.0f);
        }
        return stage::Vec2::ZERO;
    }
    // A car on the lane between from and to ahead of the van.
    bool carOn(int lane, float from, float to) const {
        for (const auto& car : form->getTraffic()) {
            const float ahead = car->getPositionX() - van()->getPositionX();
            if (std::abs(car->getPositionY() - form->laneHeight(lane)) < 100 && ahead > from && ahead < to) return true;
        }
        return false;
    }

    // At the checkout: the customer walks up and lays the money out, every
    // piece goes into its compartment, the ticket is handed over and Next is
    // offered.
    void payAtTheCounter() {
        auto* counter = dynamic_cast<CheckOutForm*>(day->getCurrentNode());
        ASSERT_NE(counter, nullptr);
        advance(CheckOutForm::kWalkTime + CheckOutForm::kMoneyDelay + CheckOutForm::kPieceAppear +
                CheckOutForm::kCoinGrow + 0.05);
        const auto& pieces = counter->getPieces();
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
            drag(centreOf(*it), centreOf(counter->getCompartment((*it)->getTag())));
            advance(CheckOutForm::kStoreTime + 0.05);
        }
        EXPECT_TRUE(counter->isPaid());
        advance(2.0);
        drag(centreOf(counter->getTicket()), centreOf(counter->getRoleTarget()));
        advance(CheckOutForm::kNextDelay + 0.05);
    }

    ExpressGameForm* form = nullptr;
    std::vector<stage::RefPtr<Car>> kept;
};

}  // namespace express_test
