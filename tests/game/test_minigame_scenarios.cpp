// Scenarios: each mini-game played by the script driver in the pizzeria
// program from the home screen (headless, fresh data folder, fixed seed and
// clock) at the three window shapes, checked against its expectations
// (tests/scenarios/NAME.expect).
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "scenario_support.h"
#include "test_helpers_support.h"

namespace {

class MiniGameScenario : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {};

TEST_P(MiniGameScenario, PlaysAsExpected) {
    const auto [name, size] = GetParam();
    services_test::TempDir work;
    const scenario_test::ScriptRun run = scenario_test::runProgram(name, work.path(), std::string("--size ") + size);
    scenario_test::checkExpectations(name, work.path(), run, /*allowCount=*/false);
}

INSTANTIATE_TEST_SUITE_P(MiniGames, MiniGameScenario,
                         ::testing::Combine(::testing::Values("findcat_win", "findcat_loss", "fishing_loss",
                                                              "hitmouse_loss"),
                                            ::testing::Values("960x640", "1136x640", "1024x768")),
                         [](const auto& info) {
                             std::string n = std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
                             for (char& c : n)
                                 if (c == 'x') c = 'X';
                             return n;
                         });

}  // namespace
