#pragma once
// Shared pieces of the scenario tests: a fresh game played by the script
// driver (headless, fresh data folder, fixed seed and clock), either in this
// process or through the pizzeria program, then checked against the
// scenario's expectations (tests/scenarios/NAME.expect; the format is at the
// top of start_day.expect). In-process runs keep their screenshots and dumps
// in <build>/scenario-shots/NAME/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "stage/storage/KeyValueStore.h"
#include "test_chore_support.h"

namespace scenario_test {

namespace fs = std::filesystem;

// How a script run ended: exit status and what it printed.
struct ScriptRun {
    int status = -1;
    std::string out, err;
};

// tests/scenarios/NAME + extension in the source tree.
fs::path scenarioFile(const std::string& name, const std::string& extension);

// Runs NAME.script through the desktop host in this process, in the folder
// work (data in work/data), with stdout and stderr captured; copies the
// .png and .json files it wrote to <build>/scenario-shots/NAME/.
ScriptRun runInProcess(const std::string& name, const fs::path& work);

// A scenario that continues others: the scripts NAMES, in order, joined into
// one, work/LAST.script (where errors' line numbers point); the earlier
// scripts' screenshots are left out (their own scenarios take them). Checked
// by LAST.expect. Returns the joined script's path.
fs::path joinScripts(const std::vector<std::string>& names, const fs::path& work);

// The joined scripts run as runInProcess runs LAST.
ScriptRun runJoinedInProcess(const std::vector<std::string>& names, const fs::path& work);

// Runs NAME.script through the pizzeria program in the folder work, with
// extra command-line options (for example "--size 1136x640").
ScriptRun runProgram(const std::string& name, const fs::path& work, const std::string& extra = "");
// As runProgram, for a script file anywhere (a joined one, for example).
ScriptRun runProgramOn(const fs::path& script, const fs::path& work, const std::string& extra = "");

// Saved values written into the store of the data folder before the game
// starts: a game on `day` with `stars` already earned and the `level` they give.
void presetStars(const fs::path& data, int day, int stars, int level);

// Checks every line of NAME.expect against the run and the dumps it left in
// work; each failure is reported with its line. "count NAME N" lines are
// only understood where allowCount is set (elsewhere they are unknown).
void checkExpectations(const std::string& name, const fs::path& work, const ScriptRun& run, bool allowCount);

// The day-scene fixture for in-process runs: every play starts from a clean
// director, store, registries and game state, with the chores' builders in
// place even where the program does not ship them yet.
class InProcessScenario : public chores_test::ChoreTest {
protected:
    void TearDown() override {
        stage::KeyValueStore::destroyInstance();
        ChoreTest::TearDown();
    }

    ScriptRun play(const std::string& name, const fs::path& work) {
        fresh();
        return runInProcess(name, work);
    }
    // As play, for scripts that continue one another (runJoinedInProcess).
    ScriptRun playJoined(const std::vector<std::string>& names, const fs::path& work) {
        fresh();
        return runJoinedInProcess(names, work);
    }

private:
    void fresh() {
        director->reset();
        stage::KeyValueStore::destroyInstance();
        freshRegistries();
        freshGameState();
        installChoreBuilders();
    }
};

}  // namespace scenario_test
