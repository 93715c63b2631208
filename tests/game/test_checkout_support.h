#pragma once
// Playing the checkout (window 63) in a test, the way a player does: open it
// with a prepared order (`Player`'s current customer with its stars and the
// chosen ingredients, set in `beforeOpen`), store every piece in its
// compartment, wait for the ticket, hand it over, and take Next to the
// result popup. The checkout's own tests and longer served-day tests share it.
#include "GUI/UIManager.h"
#include "Kitchen/CheckOutForm.h"
#include "Kitchen/CongratulationStarForm.h"
#include "stage/ui/Helper.h"
#include "test_kitchen_support.h"

namespace checkout_test {

// From the opening to the money lying ready: the 5 s walk, 0.5 s, then the
// pieces grow from 1.0 s on (coins in 0.5 s).
inline constexpr double kMoneyReady = CheckOutForm::kWalkTime + CheckOutForm::kMoneyDelay +
                                      CheckOutForm::kPieceAppear + CheckOutForm::kCoinGrow + 0.05;

class CounterTest : public kitchen_test::KitchenTest {
protected:
    // The day scene showing the checkout after its loading bar (null when it did not open).
    CheckOutForm* openCheckout() { return openStep<CheckOutForm>(CheckOutForm::kWindowId); }

    stage::ui::Widget* compartmentOf(CheckOutForm* f, stage::ui::Widget* piece) const {
        return f->getCompartment(piece->getTag());
    }
    void store(CheckOutForm* f, stage::ui::Widget* piece, int steps = 10) {
        drag(centreOf(piece), centreOf(compartmentOf(f, piece)), steps);
    }
    // Topmost first, so a finger never lands on a neighbour lying over it.
    void storeAll(CheckOutForm* f) {
        const auto& pieces = f->getPieces();
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
            store(f, *it);
            advance(CheckOutForm::kStoreTime + 0.05);
        }
    }
    // The register closes and prints; the ticket is out when the print clip ends.
    void waitForTicket() { advance(2.0); }
    void handTicket(CheckOutForm* f) { drag(centreOf(f->getTicket()), centreOf(f->getRoleTarget())); }
    stage::ui::Widget* nextButton() const {
        return stage::ui::Helper::seekWidgetByName(nav()->getRoot(), "Btn_Next");
    }
    static CongratulationStarForm* resultPopup() {
        return dynamic_cast<CongratulationStarForm*>(UIManager::getInstance()->findForm(WINDOW_ID_RESULT));
    }
    // From the open screen to the result popup, Next tapped twice; false when
    // Next was not offered.
    bool payAndOpenResult(CheckOutForm* f) {
        advance(kMoneyReady);
        storeAll(f);
        waitForTicket();
        handTicket(f);
        advance(CheckOutForm::kNextDelay + 0.05);
        if (!nextShown()) return false;
        tap(nextButton());
        tap(nextButton());
        advance(0.6);
        return resultPopup() != nullptr;
    }
};

}  // namespace checkout_test
