// The game's side of hostile input: a configuration file nested too deep,
// out-of-range clock options, saved counts at the ends of int, and day data
// whose numbers or lists would have stopped the day without a word.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Data/ConfigDataCenter.h"
#include "Data/JsonReader.h"
#include "Data/SaveManage.h"
#include "Entity/DailyTask.h"
#include "Entity/ItemList.h"
#include "Entity/Module.h"
#include "Entity/PathList.h"
#include "hosts/desktop/HostOptions.h"
#include "test_config_fixture.h"
#include "test_helpers_support.h"

using namespace stage;

namespace {

std::string hostileDir() { return std::string(PIZZERIA_SOURCE_DIR) + "/tests/fixtures/hostile"; }

class HostileConfigTest : public ConfigTest {};

class HostileSaveTest : public services_test::ServicesTest {
protected:
    SaveManage* save() { return SaveManage::getInstance(); }
    KeyValueStore* store() { return KeyValueStore::getInstance(); }
};

}  // namespace

TEST_F(HostileConfigTest, ADeeplyNestedConfigFileIsRefusedInOneLine) {
    const std::string deep = hostileDir() + "/deep.json";
    EXPECT_EQ(JsonReader::getInstance()->open(deep), nullptr);
    EXPECT_EQ(linesWith({"deep.json", "nested deeper than 128 levels", "the table stays empty"}), 1u) << allLines();
    EXPECT_FALSE(JsonReader::getInstance()->isCached(deep));
}

TEST(HostileOptions, EpochMustBeFiniteAndInRange) {
    struct Case {
        const char* value;
        bool ok;
    } cases[] = {{"nan", false},        {"inf", false},  {"-inf", false}, {"1e20", false},        {"-1", false},
                 {"2147483648", false}, {"0x10", false}, {"0", true},     {"1700000000.5", true}, {"2147483647", true}};
    for (const Case& c : cases) {
        const desktop::ParseResult r = desktop::parseHostOptions({"--headless", "--epoch", c.value});
        EXPECT_EQ(r.ok, c.ok) << c.value;
        if (!c.ok) {
            EXPECT_EQ(r.error, "--epoch needs seconds since 1970, 0 to 2147483647") << c.value;
        }
    }
}

TEST_F(HostileSaveTest, SavedCountsSaturateAndAreReadBackInRange) {
    // The next chore's stars on a total at the top of int stay at the top.
    save()->setIntSave(SAVE_ID_INT_STAR_TOTAL, INT_MAX);
    EXPECT_EQ(save()->addIntSave(SAVE_ID_INT_STAR_TOTAL, 3, 0), INT_MAX);
    EXPECT_EQ(save()->getIntSave(SAVE_ID_INT_STAR_TOTAL, 0), INT_MAX);
    save()->setIntSave(SAVE_ID_INT_GAME_DAYS, INT_MAX);
    EXPECT_EQ(save()->addIntSave(SAVE_ID_INT_GAME_DAYS, 1, 1), INT_MAX);
    save()->setIntSave(SAVE_ID_INT_COIN, INT_MAX - 1);
    EXPECT_EQ(save()->addIntSave(SAVE_ID_INT_COIN, INT_MAX, 0), INT_MAX);
    // A missing value starts from the default.
    EXPECT_EQ(save()->addIntSave(SAVE_ID_INT_ROLE_LEVEL, 2, 0), 2);

    // Values below their floor: one line each, then stored at the floor.
    struct Case {
        SAVE_ID id;
        int stored, read;
    } cases[] = {{SAVE_ID_INT_COIN, INT_MIN, 0},
                 {SAVE_ID_INT_STAR_TOTAL, -3, 0},
                 {SAVE_ID_INT_ROLE_LEVEL, -1, 0},
                 {SAVE_ID_INT_GAME_DAYS, 0, 1},
                 {SAVE_ID_INT_GAME_DAYS, -5, 1}};
    for (const Case& c : cases) {
        store()->setIntegerForKey(SaveMapping::getSaveKey(c.id), c.stored);
        services_test::LogCapture log;
        EXPECT_EQ(save()->getIntSave(c.id, 7), c.read) << SaveMapping::getSaveKey(c.id);
        EXPECT_EQ(save()->getIntSave(c.id, 7), c.read);
        EXPECT_EQ(log.count(LogLevel::Warning, SaveMapping::getSaveKey(c.id)), 1u) << SaveMapping::getSaveKey(c.id);
        EXPECT_EQ(store()->getIntegerForKey(SaveMapping::getSaveKey(c.id)), c.read);
    }
    // Values that are not counts are read as stored; missing ones give the default.
    store()->setIntegerForKey(SaveMapping::getSaveKey(SAVE_ID_INT_AVATAR_SUITID), -4);
    EXPECT_EQ(save()->getIntSave(SAVE_ID_INT_AVATAR_SUITID, 0), -4);
    store()->removeKey(SaveMapping::getSaveKey(SAVE_ID_INT_COIN));
    EXPECT_EQ(save()->getIntSave(SAVE_ID_INT_COIN, -1), -1);
}

TEST_F(HostileConfigTest, PathNumbersOutOfRangeAreLoggedWithTheirRow) {
    useFolder(hostileDir());
    PathList paths(ConfigDataCenter::getInstance()->path(), {{"Dot_0", {1, 2}}, {"Dot_1", {3, 4}}});
    const std::vector<Path*> steps = paths.getPathListByID(1);
    ASSERT_EQ(steps.size(), 2u);
    // A wait of years or below zero is held within 0 to a minute.
    EXPECT_FLOAT_EQ(steps[0]->Delay, PathList::kMaxDelay);
    EXPECT_FLOAT_EQ(steps[1]->Delay, 0.0f);
    EXPECT_EQ(linesWith({"config/Path.json: row 1: member \"Delay\""}), 1u) << allLines();
    EXPECT_EQ(linesWith({"config/Path.json: row 2: member \"Delay\""}), 1u) << allLines();
    EXPECT_EQ(linesWith({"config/Path.json: row 2: member \"ScaleX\" is 0"}), 1u) << allLines();
    EXPECT_EQ(linesWith({"config/Path.json: row 3: member \"PathID\" is 0"}), 1u) << allLines();
    EXPECT_EQ(linesWith({"config/Path.json: row 4: member \"PathID\" is -1"}), 1u) << allLines();
    // Walked paths the table leaves empty are named.
    EXPECT_EQ(linesWith({"config/Path.json: path 3 has no steps"}), 1u) << allLines();
    EXPECT_EQ(linesWith({"has no steps"}), 10u) << allLines();
}

TEST_F(HostileConfigTest, MalformedChoreListsAreLoggedAndChoresThatCannotOpenAreSkipped) {
    useFolder(hostileDir());
    ItemList* items = ItemList::getInstance();
    const DailyTask* day = items->getDailyTaskByID(1);
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->Models, (std::vector<int>{1, 0}));
    EXPECT_EQ(day->AfterTask, (std::vector<int>{5}));
    EXPECT_EQ(linesWith({"config/DailyTask.json: row 1: member \"Models\" \"{1,x}\"", "read as {1,0}"}), 1u)
        << allLines();
    EXPECT_EQ(linesWith({"config/DailyTask.json: row 1: member \"AfterTask\" \"{5\""}), 1u) << allLines();
    EXPECT_EQ(linesWith({"config/Module.json: row 2: member \"windowID\" \"40\""}), 1u) << allLines();
    EXPECT_EQ(linesWith({"config/Module.json: row 3: member \"windowID\" \"{42;43}\"", "read as {42}"}), 1u)
        << allLines();
    // Chore 4 names no window, chore 9 has no record: the day skips both.
    EXPECT_TRUE(items->choreCanOpen(3));
    EXPECT_FALSE(items->choreCanOpen(4));
    EXPECT_FALSE(items->choreCanOpen(9));
    EXPECT_TRUE(items->choreCanOpen(5));
    EXPECT_EQ(linesWith({"config/Module.json: ID 4: member \"windowID\" names no window"}), 1u) << allLines();
    EXPECT_EQ(linesWith({"config/DailyTask.json: ID 1: member \"BeforeRandomTask\": chore 4", "skips it"}), 1u)
        << allLines();
    EXPECT_EQ(linesWith({"config/DailyTask.json: ID 1: member \"BeforeRandomTask\": chore 9", "skips it"}), 1u)
        << allLines();
}
