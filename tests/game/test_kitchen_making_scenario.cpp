// Scenarios of the making steps, played by the script driver in this
// process: the first order made through every step to the egg wash
// (make_base) and on to the sliced pizza (make_base, top_pizza, make_pizza),
// the pizza baked too short and too long (bake_short, bake_long), the mixer
// refused for too few coins (mixer_refused) and the mixer bought, used, and
// used again for the order taken up again after the back key led to the hall
// (mixer_bought). Screenshots and dumps are kept in
// <build>/scenario-shots/NAME/.
#include <gtest/gtest.h>

#include "scenario_support.h"
#include "stage/storage/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

class MakingScenario : public scenario_test::InProcessScenario {
protected:
    // Saved values written before the game starts: a first day with coins.
    static void presetCoins(const fs::path& data, int coins) {
        fs::create_directories(data);
        auto store = stage::KeyValueStore::open((data / "store.sqlite").string());
        store->setBoolForKey("SAVE_ID_BOOL_IS_FIRST_INSTALL", true);
        store->setIntegerForKey("SAVE_ID_INT_GAME_DAYS", 1);
        store->setIntegerForKey("SAVE_ID_INT_COIN", coins);
        store->flush();
    }
    void run(const std::string& name, int coins = -1) {
        services_test::TempDir work;
        if (coins >= 0) presetCoins(work.path() / "data", coins);
        const scenario_test::ScriptRun result = play(name, work.path());
        scenario_test::checkExpectations(name, work.path(), result, /*allowCount=*/true);
    }
    // The first order's base and toppings, then the scenario's own steps.
    void runAfterToppings(const std::string& name) {
        services_test::TempDir work;
        const scenario_test::ScriptRun result = playJoined({"make_base", "top_pizza", name}, work.path());
        scenario_test::checkExpectations(name, work.path(), result, /*allowCount=*/true);
    }
};

TEST_F(MakingScenario, TheFirstOrderIsMadeToTheEndOfTheEggWash) { run("make_base"); }

TEST_F(MakingScenario, TheFirstOrderIsFermentedToppedBakedAndSlicedWithEveryPieceInTheOrder) {
    runAfterToppings("make_pizza");
}

TEST_F(MakingScenario, APizzaBakedTooShortIsGradedUnderDone) { runAfterToppings("bake_short"); }

TEST_F(MakingScenario, APizzaBakedTooLongIsGradedBurnt) { runAfterToppings("bake_long"); }

TEST_F(MakingScenario, TheMixerIsRefusedForTooFewCoins) { run("mixer_refused", 50); }

TEST_F(MakingScenario, TheMixerBoughtOnceServesTheOrderTakenUpAgainAfterTheBackKey) { run("mixer_bought", 200); }

}  // namespace
