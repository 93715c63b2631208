// The draws that pick each customer of a day: fixed days follow the plan
// per position, random days draw roles, demands and recipes under their
// rules, no two customers of a day share a role, a path pair or (random
// days) a recipe, and data that leaves no passing draw ends the spawning
// instead of hanging.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <map>
#include <set>

#include "Entity/DailyTask.h"
#include "Entity/Role.h"
#include "Hall/CustomerSpawner.h"
#include "test_hall_support.h"

namespace {

// A day plan from the text of one row.
DailyTask plan(const char* json) {
    rapidjson::Document doc;
    doc.Parse(json);
    return DailyTask(doc, "test plan");
}

class SpawnerTest : public hall_test::HallTestBase {
protected:
    // Draws a whole day; false when a draw failed.
    bool drawDay(const DailyTask& p, bool medalOnOffer, std::vector<CustomerSpawner::Draw>* out) {
        std::vector<CustomerSpawner::Listed> listed;
        out->clear();
        for (int n = 0; n < CustomerSpawner::customerCount(p); ++n) {
            CustomerSpawner::Draw d;
            if (!CustomerSpawner::draw(p, listed, lookup, medalOnOffer, &d)) return false;
            out->push_back(d);
            listed.push_back({d.role->ID, d.role->Type, d.model, d.inPathId()});
        }
        return true;
    }
    CustomerSpawner::RoleLookup lookup = [](int id) { return RoleList::getInstance()->getRoleByID(id); };
};

TEST_F(SpawnerTest, AFixedDayFollowsThePlanPerPosition) {
    const DailyTask day = plan(R"({"ID": 8, "CustomerCount": 5, "Demands": "{1,2,3,7,1}", "IsRandom": 0,
                                   "Models": "{8,1,7,13,2}"})");
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::srand(seed);
        std::vector<CustomerSpawner::Draw> drawn;
        ASSERT_TRUE(drawDay(day, true, &drawn));
        const int demands[] = {1, 2, 3, 1, 1};  // 7 is no order kind: plain
        const int models[] = {8, 1, 7, 13, 2};
        for (size_t n = 0; n < drawn.size(); ++n) {
            EXPECT_EQ(drawn[n].demand, demands[n]);
            EXPECT_EQ(drawn[n].model, models[n]);
            EXPECT_GE(drawn[n].role->ID, 1);
            EXPECT_LE(drawn[n].role->ID, 6);
            // Delivery positions get a delivery customer and only they do.
            EXPECT_EQ(drawn[n].demand == 3, drawn[n].role->Type == E_ROLE_TYPE_DELIVERY) << "seed " << seed;
        }
    }
}

TEST_F(SpawnerTest, CustomersOfADayShareNoRolePathPairOrRecipe) {
    const DailyTask day = plan(R"({"ID": 18, "CustomerCount": 6, "Demands": "{}", "IsRandom": 1,
                                   "Models": "{1,2,3,4,5,6,7,8}"})");
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::srand(seed);
        std::vector<CustomerSpawner::Draw> drawn;
        ASSERT_TRUE(drawDay(day, true, &drawn)) << "seed " << seed;
        std::set<int> roles, pairs, models;
        for (const auto& d : drawn) {
            roles.insert(d.role->ID);
            pairs.insert(d.pathPair);
            models.insert(d.model);
            EXPECT_EQ(d.outPathId(), d.inPathId() + 1);
        }
        EXPECT_EQ(roles.size(), 6u);
        EXPECT_EQ(pairs.size(), 6u);
        EXPECT_EQ(models.size(), 6u);
    }
}

TEST_F(SpawnerTest, TheLastTwoOfARandomDayLeanTowardsDelivery) {
    const DailyTask day = plan(R"({"ID": 11, "CustomerCount": 5, "Demands": "{}", "IsRandom": 1,
                                   "Models": "{4,6,7,8,9,10,13}"})");
    int checked = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        std::srand(seed);
        std::vector<CustomerSpawner::Listed> listed;
        bool deliveryEarly = false;
        for (int n = 0; n < 4; ++n) {
            CustomerSpawner::Draw d;
            ASSERT_TRUE(CustomerSpawner::draw(day, listed, lookup, true, &d));
            if (n < 3 && d.role->Type == E_ROLE_TYPE_DELIVERY) deliveryEarly = true;
            // With no delivery customer among the first three, the fourth is never an eat-in one.
            if (n == 3 && !deliveryEarly) {
                EXPECT_NE(d.role->Type, E_ROLE_TYPE_EAT_IN) << "seed " << seed;
                ++checked;
            }
            listed.push_back({d.role->ID, d.role->Type, d.model, d.inPathId()});
        }
    }
    EXPECT_GT(checked, 20);
}

TEST_F(SpawnerTest, RandomDemandsFollowTheRolesType) {
    const DailyTask day = plan(R"({"ID": 5, "CustomerCount": 6, "Demands": "{}", "IsRandom": 1,
                                   "Models": "{1,2,3,4,5,6}"})");
    std::map<int, int> eatIn;  // demand -> count, eat-in roles at the first position
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        std::srand(seed);
        CustomerSpawner::Draw d;
        ASSERT_TRUE(CustomerSpawner::draw(day, {}, lookup, true, &d));
        if (d.role->Type == E_ROLE_TYPE_DELIVERY)
            EXPECT_EQ(d.demand, 3);
        else if (d.role->Type == E_ROLE_TYPE_EAT_IN)
            ++eatIn[d.demand];
        else
            EXPECT_EQ(d.demand, 1);
    }
    const double cards = eatIn[2], all = eatIn[1] + eatIn[2];
    ASSERT_GT(all, 500);
    EXPECT_NEAR(cards / all, 0.2, 0.05);
    EXPECT_EQ(eatIn.count(3), 0u);
}

TEST_F(SpawnerTest, WithoutACardOnOfferNobodyBringsOne) {
    const DailyTask fixed =
        plan(R"({"ID": 2, "CustomerCount": 2, "Demands": "{2,2}", "IsRandom": 0, "Models": "{3,1}"})");
    const DailyTask random =
        plan(R"({"ID": 5, "CustomerCount": 3, "Demands": "{}", "IsRandom": 1, "Models": "{1,2,3}"})");
    for (unsigned seed = 1; seed <= 50; ++seed) {
        std::srand(seed);
        std::vector<CustomerSpawner::Draw> drawn;
        ASSERT_TRUE(drawDay(fixed, false, &drawn));
        for (const auto& d : drawn) EXPECT_EQ(d.demand, 1);
        ASSERT_TRUE(drawDay(random, false, &drawn));
        for (const auto& d : drawn) EXPECT_NE(d.demand, 2);
    }
}

TEST_F(SpawnerTest, DataWithoutAPassingDrawEndsTheSpawningInsteadOfHanging) {
    std::srand(7);
    CustomerSpawner::Draw d;
    // Two delivery positions on a fixed day: only role 5 delivers among roles 1 to 6.
    const DailyTask twoCouriers =
        plan(R"({"ID": 1, "CustomerCount": 2, "Demands": "{3,3}", "IsRandom": 0, "Models": "{1,2}"})");
    std::vector<CustomerSpawner::Draw> drawn;
    EXPECT_FALSE(drawDay(twoCouriers, true, &drawn));
    EXPECT_EQ(drawn.size(), 1u);
    // Fewer recipes than customers on a random day.
    const DailyTask fewModels =
        plan(R"({"ID": 1, "CustomerCount": 3, "Demands": "{}", "IsRandom": 1, "Models": "{4,4}"})");
    EXPECT_FALSE(drawDay(fewModels, true, &drawn));
    EXPECT_EQ(drawn.size(), 1u);
    // No recipes at all, or no demand and recipe for the position.
    EXPECT_FALSE(CustomerSpawner::draw(plan(R"({"ID": 1, "CustomerCount": 1, "IsRandom": 1, "Models": "{}"})"), {},
                                       lookup, true, &d));
    EXPECT_FALSE(CustomerSpawner::draw(plan(R"({"ID": 1, "CustomerCount": 2, "Demands": "{1}", "Models": "{1}"})"),
                                       {{1, 1, 1, 1}}, lookup, true, &d));
    // No roles.
    EXPECT_FALSE(CustomerSpawner::draw(
        plan(R"({"ID": 1, "CustomerCount": 1, "Demands": "{1}", "Models": "{1}"})"), {},
        [](int) -> Role* { return nullptr; }, true, &d));
}

TEST_F(SpawnerTest, ADayHoldsAtMostSixCustomers) {
    EXPECT_EQ(CustomerSpawner::customerCount(plan(R"({"ID": 1, "CustomerCount": 9})")), 6);
    EXPECT_EQ(CustomerSpawner::customerCount(plan(R"({"ID": 1, "CustomerCount": 4})")), 4);
    EXPECT_EQ(CustomerSpawner::customerCount(plan(R"({"ID": 1, "CustomerCount": -2})")), 0);
}

TEST_F(SpawnerTest, EveryShippedPlanDrawsAWholeDay) {
    for (DailyTask* p : ItemList::getInstance()->getDailyTask()) {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            std::srand(seed);
            std::vector<CustomerSpawner::Draw> drawn;
            EXPECT_TRUE(drawDay(*p, true, &drawn)) << "plan " << p->ID << " seed " << seed;
            EXPECT_EQ(static_cast<int>(drawn.size()), p->CustomerCount);
        }
    }
}

}  // namespace
