// Scenario: a fresh game played by the script driver in the pizzeria
// program (headless, fresh data folder, fixed seed and clock), checked
// against the scenario's expectations (tests/scenarios/NAME.expect; the
// format is described at the top of start_day.expect).
#include <gtest/gtest.h>

#include "scenario_support.h"
#include "test_helpers_support.h"

namespace {

class ShellScenario : public ::testing::TestWithParam<const char*> {};

TEST_P(ShellScenario, PlaysAsExpected) {
    services_test::TempDir work;
    const scenario_test::ScriptRun run = scenario_test::runProgram(GetParam(), work.path());
    scenario_test::checkExpectations(GetParam(), work.path(), run, /*allowCount=*/false);
}

INSTANTIATE_TEST_SUITE_P(Shell, ShellScenario, ::testing::Values("start_day"));

}  // namespace
