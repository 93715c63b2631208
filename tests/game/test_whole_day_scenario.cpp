// Scenario: a whole working day of a fresh game, played by the script driver
// the way the pizzeria program plays it (headless, fresh data folder, fixed
// seed and clock), in this process so that the day scene has the chores'
// builders even where the program does not ship them yet. The loading and
// home screens pass, the floor is swept, the day's chore is done, every
// customer is sent away from its order card, the day is rated, both closing
// chores are done, the night passes and day 2 begins. The script
// tests/scenarios/whole_day.script is checked against whole_day.expect (the
// format of start_day.expect, plus "count NAME N"). Screenshots and dumps are
// kept in <build>/scenario-shots/whole_day/.
#include <gtest/gtest.h>

#include "scenario_support.h"

namespace {

using scenario_test::ScriptRun;

class WholeDayScenario : public scenario_test::InProcessScenario {};

TEST_F(WholeDayScenario, EveryCustomerSentAwayThenClosingChoresAndNightLeadToDayTwo) {
    services_test::TempDir work;
    const ScriptRun run = play("whole_day", work.path());
    scenario_test::checkExpectations("whole_day", work.path(), run, /*allowCount=*/true);
}

}  // namespace
