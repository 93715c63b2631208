// Scenarios: a fresh game played by the script driver the way the pizzeria
// program plays it (headless, fresh data folder, fixed seed and clock), in
// this process so that the day scene has the chores' builders even where
// the program does not ship them yet. Each script tests/scenarios/NAME.script
// is checked against NAME.expect (format at the top of start_day.expect).
// Screenshots and dumps are kept in <build>/scenario-shots/NAME/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scenario_support.h"
#include "stage/storage/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using scenario_test::ScriptRun;

class ChoreScenario : public scenario_test::InProcessScenario {
protected:
    // Saved values written before the game starts (a game on a later day).
    void preset(const fs::path& data, int day) {
        fs::create_directories(data);
        auto store = stage::KeyValueStore::open((data / "store.sqlite").string());
        store->setBoolForKey("SAVE_ID_BOOL_IS_FIRST_INSTALL", true);
        store->setIntegerForKey("SAVE_ID_INT_GAME_DAYS", day);
        store->flush();
    }

    void check(const std::string& name, const fs::path& work, const ScriptRun& run) {
        scenario_test::checkExpectations(name, work, run, /*allowCount=*/false);
    }
};

TEST_F(ChoreScenario, SweepingTheFloor) {
    services_test::TempDir work;
    const ScriptRun run = play("sweep_floor", work.path());
    check("sweep_floor", work.path(), run);
}

TEST_F(ChoreScenario, TidyingTheCounterBeforeTheFirstDay) {
    services_test::TempDir work;
    const ScriptRun run = play("tidy_counter", work.path());
    check("tidy_counter", work.path(), run);
}

TEST_F(ChoreScenario, WashingTheWindowOnDayTwo) {
    services_test::TempDir work;
    preset(work.path() / "data", 2);
    const ScriptRun run = play("wash_window", work.path());
    check("wash_window", work.path(), run);
}

}  // namespace
