/*
 * Closes an order with numbers: a score from the recipe, the chosen ingredients and the two oven
 * results, and a price from the ingredients and the stars. scoreOf, priceOf and starTier are pure
 * functions; scoreCurrentOrder feeds the first from Player and stores its result.
 */
#include "Kitchen/OrderScore.h"

#include <algorithm>
#include <cmath>

#include "Data/SaveManage.h"
#include "Entity/FoodMaterials.h"
#include "Entity/ItemList.h"
#include "Entity/Model.h"
#include "Entity/Player.h"
#include "Role/RoleArmature.h"
#include "stage/base/Log.h"

namespace order {

int scoreOf(const Model* recipe, const std::vector<FoodMaterials*>& chosen, int fermentResult, int bakeResult) {
    int score = kBestScore;
    std::vector<const FoodMaterials*> left(chosen.begin(), chosen.end());
    if (recipe) {
        for (int id : recipe->Formula) {
            auto it = std::find_if(left.begin(), left.end(), [id](const FoodMaterials* m) { return m && m->ID == id; });
            if (it == left.end())
                --score;
            else
                left.erase(it);
        }
    }
    if (fermentResult != 2) --score;
    if (bakeResult != 2) --score;
    return std::max(score, 0);
}

int priceOf(const std::vector<FoodMaterials*>& chosen, int stars) {
    long long sum = 0;
    for (const FoodMaterials* m : chosen)
        if (m) sum += std::max(m->Profit, 0);
    // A sum of 101 pays 151 at 9 stars, 101 at 5 to 8 and 80 at 4.
    double price = static_cast<double>(sum);
    if (stars >= 9)
        price *= 1.5;
    else if (stars < 5)
        price *= 0.8;
    // The cap is applied while the price is still a double, because converting a value too large
    // for int is undefined.
    return static_cast<int>(std::min(std::trunc(price), 1e9));
}

int starTier(int score) { return score < 5 ? 0 : score < 8 ? 1 : 2; }

int scoreCurrentOrder() {
    Player* player = Player::getInstance();
    RoleArmature* customer = player->currentRole();
    if (!customer) {
        STAGE_LOG_ERROR("order", "no current customer to score");
        return 0;
    }
    const Model* recipe = ItemList::getInstance()->getModelByID(customer->model);
    if (!recipe) STAGE_LOG_WARN("order", "no Model row %d; the recipe counts as empty", customer->model);
    const int score = scoreOf(recipe, player->selFoods(), player->fermentResult(), player->bakeResult());
    customer->stars = score;
    // Each call adds the score to the total again, so call this once per order.
    SaveManage::getInstance()->addIntSave(SAVE_ID_INT_STAR_TOTAL, score, 0);
    return score;
}

}  // namespace order
