// The first order eaten in the shop, played by the script driver in this
// process after the making scenarios (make_base, top_pizza, make_pizza):
// the four slices, the score saved once, the star marking, on to the
// checkout. Screenshots and dumps are kept in <build>/scenario-shots/NAME/.
#include <gtest/gtest.h>

#include "scenario_support.h"

namespace {

class EatingScenario : public scenario_test::InProcessScenario {};

TEST_F(EatingScenario, TheFirstCustomerEatsTheFourSlicesAndItsStarsAreMarkedOnce) {
    services_test::TempDir work;
    const scenario_test::ScriptRun result =
        playJoined({"make_base", "top_pizza", "make_pizza", "eat_pizza"}, work.path());
    scenario_test::checkExpectations("eat_pizza", work.path(), result, /*allowCount=*/true);
}

}  // namespace
