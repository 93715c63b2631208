// Chores and the good-job popup with their layouts missing: one log line
// naming the file, no crash, and the day can go on.
#include <functional>

#include "Data/SaveManage.h"
#include "Entity/ItemList.h"
#include "Entity/Player.h"
#include "test_chore_support.h"

using namespace stage;

namespace {

// Runs the chore forms and the good-job popup with a file search that finds nothing. SetUp() lets
// the base fixture and the item tables load first and only then switches the search path, so the
// layouts are what is missing and not the game data. The chores are expected to give back null,
// while the popup must still do its work.
class ChoreBadInputTest : public chores_test::ChoreTest {
protected:
    void SetUp() override {
        ChoreTest::SetUp();
        ItemList::getInstance()->getModuleByID(3);  // the tables are read while the files are there
        // The empty folder is the sole search path, with no res behind it to fall back on.
        FileUtils::getInstance()->setSearchPaths({empty.str()});
    }
    services_test::TempDir empty;
};

TEST_F(ChoreBadInputTest, AChoreWithoutItsLayoutIsNotBuiltAndSaysWhichFile) {
    struct Case {
        const char* layout;
        std::function<Form*()> build;
    };
    const Case cases[] = {
        {"UI_Tidy", [] { return static_cast<Form*>(CleanUpDeskForm::createInst()); }},
        {"UI_WashWindow", [] { return static_cast<Form*>(WashWindowForm::createInst()); }},
        {"UI_CleanWash", [] { return static_cast<Form*>(CleanWashForm::createInst()); }},
        {"UI_WashDish", [] { return static_cast<Form*>(WashDishForm::createInst()); }},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps one chore's error from counting for the next.
        services_test::LogCapture logs;
        EXPECT_EQ(c.build(), nullptr) << c.layout;
        EXPECT_GE(logs.count(LogLevel::Error, c.layout), 1u) << c.layout;
        frames(1);
    }
}

TEST_F(ChoreBadInputTest, AGoodJobPopupWithoutItsLayoutStillRewardsAndGoesOn) {
    Player::getInstance()->setTaskIds({3});
    services_test::LogCapture logs;
    int continued = 0;
    GoodJobForm::open(WINDOW_ID_CLEAN_UP_DESK, [&continued] { ++continued; });
    // Nothing is tapped here: the continuation has to run by itself within two frames, exactly
    // once.
    frames(2);
    EXPECT_EQ(logs.count(LogLevel::Error, "UI_GoodJob"), 1u);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(SaveManage::getInstance()->getIntSave(SAVE_ID_INT_STAR_TOTAL, 0), 3);
    EXPECT_TRUE(Player::getInstance()->taskIds().empty());
    EXPECT_TRUE(popups().empty());
}

}  // namespace
