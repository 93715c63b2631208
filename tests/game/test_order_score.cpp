// The rules that close an order: stars from the pizza, the customer's price,
// the voice tier, and the stars saved for the order in progress.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "Data/SaveManage.h"
#include "Entity/FoodMaterials.h"
#include "Entity/Model.h"
#include "Entity/Player.h"
#include "Entity/RoleList.h"
#include "GameState.h"
#include "Kitchen/OrderScore.h"
#include "Role/RoleArmature.h"
#include "stage/base/Ref.h"
#include "stage/storage/FileUtils.h"
#include "stage/storage/KeyValueStore.h"
#include "test_helpers_support.h"

namespace {

// Ingredient records by id, each with Profit = id (an easy sum to check).
class Pantry {
public:
    FoodMaterials* get(int id) {
        for (auto& m : items_)
            if (m->ID == id) return m.get();
        rapidjson::Document row;
        row.Parse(("{\"ID\": " + std::to_string(id) + ", \"Profit\": " + std::to_string(id) + "}").c_str());
        items_.push_back(std::make_unique<FoodMaterials>(row));
        return items_.back().get();
    }
    std::vector<FoodMaterials*> list(std::initializer_list<int> ids) {
        std::vector<FoodMaterials*> out;
        for (int id : ids) out.push_back(get(id));
        return out;
    }

private:
    std::vector<std::unique_ptr<FoodMaterials>> items_;
};

std::unique_ptr<Model> recipe(const std::string& formula) {
    rapidjson::Document row;
    row.Parse(("{\"ID\": 1, \"Formula\": \"{" + formula + "}\"}").c_str());
    return std::make_unique<Model>(row);
}

TEST(OrderScore, StarsFromTheRecipeAndTheOvens) {
    Pantry pantry;
    const struct {
        const char* formula;
        std::vector<int> chosen;
        int ferment, bake, stars;
    } cases[] = {
        {"1,17,20", {1, 17, 20}, 2, 2, 10},           // perfect
        {"1,17,20", {1, 17, 20}, 2, 3, 9},            // burnt
        {"1,17,20", {20, 1, 17}, 1, 1, 8},            // order of takes does not matter; both ovens off
        {"1,17,20", {1, 17, 20, 5, 6}, 2, 2, 10},     // extra ingredients cost nothing
        {"13,13,2,18,20", {13, 2, 18, 20}, 2, 2, 9},  // an id listed twice needs two takes
        {"3,18,20", {3, 3, 18, 20}, 2, 2, 10},        // two takes of an id listed once: no loss
        {"1,17,20", {}, 2, 2, 7},                     // nothing chosen
        {"", {1}, 3, 0, 8},                           // an empty recipe: only the ovens count
        {"1,2,3,4,5,6,7,8,9,10,11", {}, 0, 0, 0},     // far below 0: no stars, never negative
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("formula {") + c.formula + "}");
        std::vector<FoodMaterials*> chosen;
        for (int id : c.chosen) chosen.push_back(pantry.get(id));
        EXPECT_EQ(order::scoreOf(recipe(c.formula).get(), chosen, c.ferment, c.bake), c.stars);
    }
    EXPECT_EQ(order::scoreOf(nullptr, pantry.list({1}), 2, 2), 10) << "a missing recipe counts as empty";
}

TEST(OrderScore, PriceByProfitAndStars) {
    Pantry pantry;
    const struct {
        std::vector<int> chosen;  // Profit = id
        int stars, price;
    } cases[] = {
        {{1, 5, 7}, 10, 19},                                                // 13 x 1.5 = 19.5, truncated
        {{1, 5, 7}, 4, 10},                                                 // 13 x 0.8 = 10.4
        {{1, 5, 7}, 7, 13},  {{1, 6}, 9, 10},                               // 7 x 1.5: the half coin is lost
        {{1, 5, 7}, 8, 13},  {{1, 5, 7}, 5, 13}, {{}, 10, 0}, {{3}, 0, 2},  // 2.4
    };
    for (const auto& c : cases) {
        std::vector<FoodMaterials*> chosen;
        for (int id : c.chosen) chosen.push_back(pantry.get(id));
        EXPECT_EQ(order::priceOf(chosen, c.stars), c.price) << c.stars << " stars";
    }
}

TEST(OrderScore, TiersAndReactions) {
    const int tiers[] = {0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2};
    for (int s = 0; s <= 10; ++s) {
        EXPECT_EQ(order::starTier(s), tiers[s]) << s;
        EXPECT_EQ(order::pleased(s), s >= 5) << s;
    }
}

class CurrentOrderTest : public services_test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        stage::FileUtils::getInstance()->setSearchPaths({std::string(PIZZERIA_SOURCE_DIR) + "/res"});
        resetGameState();
    }
    void TearDown() override {
        customer = nullptr;
        resetGameState();
        ServicesTest::TearDown();
    }
    stage::RefPtr<RoleArmature> customer;
};

TEST_F(CurrentOrderTest, TheScoreGoesToTheCustomerAndTheSavedStarTotal) {
    customer = RoleArmature::create(RoleList::getInstance()->getRoleByID(1), 1.0f);
    ASSERT_NE(customer, nullptr);
    customer->model = 1;  // Tomato pizza: {1,17,20}
    Player* player = Player::getInstance();
    player->setCurrentRole(customer);
    player->setFermentResult(2);
    player->setBakeResult(3);
    SaveManage* save = SaveManage::getInstance();
    save->setIntSave(SAVE_ID_INT_STAR_TOTAL, 30);
    // Nothing chosen: three entries missing, burnt: 6 stars.
    EXPECT_EQ(order::scoreCurrentOrder(), 6);
    EXPECT_EQ(customer->stars, 6);
    EXPECT_EQ(save->getIntSave(SAVE_ID_INT_STAR_TOTAL, 0), 36);
    // A saved total at the top of its range stays there.
    save->setIntSave(SAVE_ID_INT_STAR_TOTAL, INT_MAX - 2);
    order::scoreCurrentOrder();
    EXPECT_EQ(save->getIntSave(SAVE_ID_INT_STAR_TOTAL, 0), INT_MAX);
}

TEST_F(CurrentOrderTest, NoCustomerScoresNothingAndSavesNothing) {
    SaveManage::getInstance()->setIntSave(SAVE_ID_INT_STAR_TOTAL, 12);
    EXPECT_EQ(order::scoreCurrentOrder(), 0);
    EXPECT_EQ(SaveManage::getInstance()->getIntSave(SAVE_ID_INT_STAR_TOTAL, 0), 12);
}

}  // namespace
