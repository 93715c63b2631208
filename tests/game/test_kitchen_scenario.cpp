// Scenario: a fresh game to the first customer, whose order is fetched from
// the shelves and whose base ingredients are poured, played by the script
// driver in this process (tests/scenarios/fetch_and_pour.script, checked
// against fetch_and_pour.expect). Screenshots and dumps are kept in
// <build>/scenario-shots/fetch_and_pour/.
#include <gtest/gtest.h>

#include "scenario_support.h"

namespace {

class KitchenScenario : public scenario_test::InProcessScenario {};

TEST_F(KitchenScenario, TheFirstOrderIsFetchedAndItsBasePoured) {
    services_test::TempDir work;
    const scenario_test::ScriptRun run = play("fetch_and_pour", work.path());
    scenario_test::checkExpectations("fetch_and_pour", work.path(), run, /*allowCount=*/true);
}

}  // namespace
