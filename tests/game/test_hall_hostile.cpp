// A day whose data would have stopped it without a word: its chore before
// opening names no Module record, and no walked path has a step. The hall
// says so and the day goes on: the shop opens at once and the customers stop
// where they stand, ready to be served.
#include <gtest/gtest.h>

#include "Data/SaveManage.h"
#include "Entity/ItemList.h"
#include "test_hall_support.h"

using namespace stage;

namespace {

class HallHostileTest : public hall_test::HallTestBase {
protected:
    void SetUp() override {
        HallTestBase::SetUp();
        FileUtils::getInstance()->setSearchPaths(
            {std::string(PIZZERIA_SOURCE_DIR) + "/tests/fixtures/hostile/hall", resDir()});
        ItemList::destroyInstance();
        PathList::destroyInstance();
        JsonReader::getInstance()->clear();
    }
};

TEST_F(HallHostileTest, ChoresThatCannotOpenAndPathsWithoutStepsDoNotStopTheDay) {
    LogCapture log;
    SaveManage::getInstance()->setIntSave(SAVE_ID_INT_GAME_DAYS, 1);
    startDay();
    EXPECT_EQ(log.count(LogLevel::Error, "config/DailyTask.json: ID 1: member \"BeforeRandomTask\": chore 9"), 1u);
    sweepFloor();
    EXPECT_EQ(hall->day().state(), HallDay::OPEN);
    EXPECT_TRUE(hall->day().pendingChores().empty());
    EXPECT_EQ(log.count(LogLevel::Error, "names no chore before opening that can open"), 1u);
    ASSERT_TRUE(runUntil([this] { return hall->customers.size() == 2; }, 10.0));
    for (RoleArmature* c : hall->customers) {
        EXPECT_EQ(c->getRoleStatus(), RoleArmature::STATUS_AT_END);
        EXPECT_TRUE(c->waiting);
        EXPECT_TRUE(c->isVisible());
    }
    // The path table is read with the first walk.
    EXPECT_EQ(log.count(LogLevel::Error, "config/Path.json: row 1: member \"PathID\" is 0"), 1u);
    EXPECT_EQ(log.count(LogLevel::Error, "config/Path.json: path 1 has no steps"), 1u);
}

}  // namespace
