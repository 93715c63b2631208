// The day's rules on their own, without a layout, a scene or a director: the
// day number and plan chosen at the start, the states a day runs through,
// counting the jobs, the customers a stopped spawner leaves, the day number
// growing once, and what an entry of the hall must arm again.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <vector>

#include "Entity/DailyTask.h"
#include "Hall/HallDay.h"

namespace {

// Day plans made from the text of their rows, looked up by id.
class Plans {
public:
    void add(int id, const char* json) {
        rapidjson::Document doc;
        doc.Parse(json);
        _rows[id] = std::make_unique<DailyTask>(doc, "test plan");
    }
    HallDay::PlanLookup lookup() {
        return [this](int id) -> DailyTask* {
            auto it = _rows.find(id);
            return it == _rows.end() ? nullptr : it->second.get();
        };
    }

private:
    std::map<int, std::unique_ptr<DailyTask>> _rows;
};

class HallRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        plans.add(1, R"({"ID": 1, "CustomerCount": 2, "BeforeRandomTask": "{3,4}", "AfterTask": "{5,6}"})");
        plans.add(4, R"({"ID": 4, "CustomerCount": 3, "BeforeRandomTask": "{4}", "AfterTask": "{5}"})");
        plans.add(18, R"({"ID": 18, "CustomerCount": 9, "BeforeRandomTask": "{3}"})");
    }
    // A day started and opened, with no chore before opening.
    HallDay openDay(int saved) {
        HallDay day;
        day.start(saved, plans.lookup());
        day.beginChore(0);
        day.open();
        return day;
    }
    Plans plans;
};

TEST_F(HallRulesTest, TheStartTakesTheDayNumberAndItsPlan) {
    struct Case {
        int saved, day, plan;
    };
    const Case cases[] = {
        {0, 1, 1}, {-3, 1, 1}, {1, 1, 1}, {4, 4, 4}, {18, 18, 18}, {40, 40, 18}, {7, 7, 1},  // no plan 7: plan 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        HallDay day;
        EXPECT_FALSE(day.isStarted());
        day.start(c.saved, plans.lookup());
        EXPECT_TRUE(day.isStarted());
        EXPECT_EQ(day.day(), c.day);
        ASSERT_NE(day.plan(), nullptr);
        EXPECT_EQ(day.plan()->ID, c.plan);
        EXPECT_EQ(day.state(), HallDay::BEFORE_OPENING);
        EXPECT_EQ(day.jobsDone(), 0);
    }
}

TEST_F(HallRulesTest, WithoutAnyPlanTheDayBringsNoCustomers) {
    HallDay day;
    day.start(3, [](int) -> DailyTask* { return nullptr; });
    EXPECT_EQ(day.plan(), nullptr);
    EXPECT_EQ(day.customerCount(), 0);
    EXPECT_TRUE(day.choresToDraw().empty());
    EXPECT_EQ(day.afterWorkChore(), 0);
    EXPECT_TRUE(day.allJobsDone());
}

TEST_F(HallRulesTest, TheStatesOfADay) {
    HallDay day;
    day.start(1, plans.lookup());
    EXPECT_EQ(day.choresToDraw(), (std::vector<int>{3, 4}));
    day.beginChore(4);
    EXPECT_EQ(day.state(), HallDay::CHORE);
    EXPECT_TRUE(day.isChorePending(4));
    EXPECT_FALSE(day.isChorePending(3));
    // A chore that is not pending changes nothing; the pending one opens the shop.
    EXPECT_FALSE(day.finishChore(3));
    EXPECT_TRUE(day.isChorePending(4));
    EXPECT_TRUE(day.finishChore(4));
    EXPECT_TRUE(day.pendingChores().empty());
    day.open();
    EXPECT_EQ(day.state(), HallDay::OPEN);
    EXPECT_EQ(day.afterWorkChore(), 5);
    day.beginClosing();
    EXPECT_EQ(day.state(), HallDay::CLOSING);
    // Finishing the chore again once the shop is open opens nothing.
    EXPECT_FALSE(day.finishChore(4));
}

TEST_F(HallRulesTest, JobsServedCountOnlyWhileOpenJobsDeniedAlways) {
    HallDay day;
    day.start(1, plans.lookup());
    EXPECT_FALSE(day.countServed());
    day.countDenied();
    EXPECT_EQ(day.jobsDone(), 1);
    day.beginChore(3);
    EXPECT_FALSE(day.countServed());
    day.open();
    EXPECT_FALSE(day.allJobsDone());
    EXPECT_TRUE(day.countServed());
    EXPECT_EQ(day.jobsDone(), 2);
    EXPECT_TRUE(day.allJobsDone());  // two customers on day 1
    day.beginClosing();
    EXPECT_FALSE(day.countServed());
    EXPECT_EQ(day.jobsDone(), 2);
}

TEST_F(HallRulesTest, CustomersAreCappedAtSixAndByAStoppedSpawner) {
    HallDay day = openDay(18);
    EXPECT_EQ(day.customerCount(), 6);
    day.stopCustomersAt(2);
    EXPECT_EQ(day.customerCount(), 2);
    day.countDenied();
    day.countDenied();
    EXPECT_TRUE(day.allJobsDone());
    // A new day forgets the stop, the jobs and the marks.
    day.markRatingShown();
    day.start(18, plans.lookup());
    EXPECT_EQ(day.customerCount(), 6);
    EXPECT_EQ(day.jobsDone(), 0);
    EXPECT_FALSE(day.ratingShown());
}

TEST_F(HallRulesTest, TheDayNumberGrowsOnce) {
    HallDay day = openDay(4);
    day.beginClosing();
    EXPECT_FALSE(day.isDayClosed());
    EXPECT_TRUE(day.closeDay());
    EXPECT_FALSE(day.closeDay());
    EXPECT_TRUE(day.isDayClosed());
}

TEST_F(HallRulesTest, AnEntryArmsAgainWhatTheDayHadPending) {
    using Entry = HallDay::Entry;
    auto same = [](const Entry& a, const Entry& b) {
        return a.resumeSweeping == b.resumeSweeping && a.startSpawner == b.startSpawner &&
               a.beginClosing == b.beginClosing && a.armRating == b.armRating && a.armAfterWork == b.armAfterWork &&
               a.armCloseShop == b.armCloseShop && a.finishDay == b.finishDay;
    };
    // Before opening: the sweeping picks up again; with a chore pending nothing is armed.
    HallDay day;
    day.start(1, plans.lookup());
    Entry sweep;
    sweep.resumeSweeping = true;
    EXPECT_TRUE(same(day.onEntry(false, false), sweep));
    day.beginChore(3);
    EXPECT_TRUE(same(day.onEntry(false, false), Entry{}));

    // Open with customers to come: only the spawner.
    day.open();
    Entry spawner;
    spawner.startSpawner = true;
    EXPECT_TRUE(same(day.onEntry(false, false), spawner));

    // Every job done: the rating and the after-work chore, each unless it is there already.
    day.countDenied();
    day.countDenied();
    Entry end = spawner;
    end.armRating = true;
    end.armAfterWork = true;
    EXPECT_TRUE(same(day.onEntry(false, false), end));
    end.armAfterWork = false;
    EXPECT_TRUE(same(day.onEntry(false, true), end));
    day.markRatingShown();
    EXPECT_TRUE(same(day.onEntry(false, true), spawner));

    // The closing chores done: the closing begins, nothing else.
    Entry closing = spawner;
    closing.beginClosing = true;
    EXPECT_TRUE(same(day.onEntry(true, false), closing));

    // Closing: the shop closes again, or, once the day number grew, the night follows.
    day.beginClosing();
    Entry closeShop;
    closeShop.armCloseShop = true;
    EXPECT_TRUE(same(day.onEntry(false, false), closeShop));
    day.closeDay();
    Entry night;
    night.finishDay = true;
    EXPECT_TRUE(same(day.onEntry(false, false), night));
}

}  // namespace
