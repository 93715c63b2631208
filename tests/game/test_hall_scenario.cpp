// Scenario: a fresh game played by the script driver the way the pizzeria
// program plays it (headless, fresh data folder, fixed seed and clock), in
// this process so that the day scene has the chores' builders even where
// the program does not ship them yet: a customer arrives, is tapped, its
// order card opens and closes, and it is sent away and walks out. The
// script tests/scenarios/customer_arrives.script is checked against
// customer_arrives.expect (the format of start_day.expect, plus "count NAME
// N"). Screenshots and dumps are kept in <build>/scenario-shots/NAME/.
#include <gtest/gtest.h>

#include "scenario_support.h"

namespace {

using scenario_test::ScriptRun;

class HallScenario : public scenario_test::InProcessScenario {};

TEST_F(HallScenario, ACustomerArrivesIsTappedAndSentAway) {
    services_test::TempDir work;
    const ScriptRun run = play("customer_arrives", work.path());
    scenario_test::checkExpectations("customer_arrives", work.path(), run, /*allowCount=*/true);
}

}  // namespace
