// Scenarios of serving, played by the script driver in this process (fresh
// data folder, fixed seed and clock): a whole day of a fresh game in which
// every customer is served well (served_day), the same day with a poorly
// made first pizza (poor_pizza), and, from saved values prepared before the
// game starts, a level reached in the middle of a day (levelup_midday) and
// a take-away order boxed and served (take_away) and a delivery order boxed,
// driven through the traffic, parked and paid (delivery_day). Each prints
// the game time it played and the wall time it took. Screenshots and dumps
// are kept in <build>/scenario-shots/NAME/.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "scenario_support.h"

namespace {

namespace fs = std::filesystem;

// The latest frame time among the dumps the run wrote (0 without any).
double playedSeconds(const fs::path& work) {
    double latest = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(work, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document doc;
        doc.Parse(text.str().c_str());
        if (!doc.HasParseError() && doc.IsObject() && doc.HasMember("time") && doc["time"].IsNumber())
            latest = std::max(latest, doc["time"].GetDouble());
    }
    return latest;
}

class ServedScenario : public scenario_test::InProcessScenario {
protected:
    // Plays NAME, prints its game and wall time, checks NAME.expect.
    void run(const std::string& name, std::function<void(const fs::path& data)> prepare = nullptr) {
        services_test::TempDir work;
        if (prepare) prepare(work.path() / "data");
        const auto start = std::chrono::steady_clock::now();
        const scenario_test::ScriptRun result = play(name, work.path());
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double game = playedSeconds(work.path());
        std::cout << "[ timing   ] " << name << ": " << game << " s of game time in " << wall << " s wall time ("
                  << (wall > 0 ? game / wall : 0) << " x real time)" << std::endl;
        RecordProperty("game_seconds", std::to_string(game));
        RecordProperty("wall_seconds", std::to_string(wall));
        scenario_test::checkExpectations(name, work.path(), result, /*allowCount=*/true);
    }
};

TEST_F(ServedScenario, EveryCustomerOfTheDayIsServedThenTheDayClosesIntoDayTwo) { run("served_day"); }

TEST_F(ServedScenario, APoorlyMadePizzaEarnsFewerStarsAndTheRatingShowsIt) { run("poor_pizza"); }

TEST_F(ServedScenario, ALevelReachedMidDayShowsItsPopupAndUnlocks) {
    // 20 stars: level 2 (level 1 takes 10); level 3 comes at 25.
    run("levelup_midday", [](const fs::path& data) { scenario_test::presetStars(data, 1, 20, 2); });
}

TEST_F(ServedScenario, ATakeAwayPizzaIsBoxedThenEatenAndPaid) {
    // Day 4 brings a customer who takes the pizza away; 30 stars: level 3.
    run("take_away", [](const fs::path& data) { scenario_test::presetStars(data, 4, 30, 3); });
}

TEST_F(ServedScenario, ADeliveryPizzaIsBoxedDrivenParkedThenMarkedAndPaid) {
    // Day 3 brings a customer who wants the pizza delivered; 30 stars: level 3.
    auto prepare = [](const fs::path& data) { scenario_test::presetStars(data, 3, 30, 3); };
    run("delivery_day", prepare);
    // The same script through the program at the other window shapes: the
    // traffic comes in from the window's right edge, and the same swipes
    // still meet it.
    for (const char* size : {"1136x640", "1024x768"}) {
        SCOPED_TRACE(size);
        services_test::TempDir work;
        prepare(work.path() / "data");
        const scenario_test::ScriptRun result =
            scenario_test::runProgram("delivery_day", work.path(), std::string("--size ") + size);
        scenario_test::checkExpectations("delivery_day", work.path(), result, /*allowCount=*/true);
    }
}

}  // namespace
