#pragma once
// An order in progress for the later making steps: the chosen ingredients
// by Material id (in fetch order) and pieces already on the pizza.
#include <cmath>
#include <vector>

#include "Entity/ItemList.h"
#include "Entity/Player.h"
#include "Entity/RoleList.h"
#include "Role/RoleArmature.h"
#include "stage/base/Ref.h"

namespace kitchen_test {

// Tomato (cut pattern 1), mushroom (3), ham (2), basil and tomato sauce.
inline const std::vector<int> kSampleOrder = {1, 3, 10, 17, 20};

inline void chooseOrder(const std::vector<int>& ids) {
    Player* player = Player::getInstance();
    player->setSelFoods({});
    for (int id : ids)
        if (FoodMaterials* m = ItemList::getInstance()->getFoodMaterialsByID(id)) player->addSelFood(m);
}

// The sample order baked right, for a customer of role roleId (none for 0),
// who becomes the current customer; the ferment is left to the caller.
inline stage::RefPtr<RoleArmature> bakedSampleOrderFor(int roleId) {
    chooseOrder(kSampleOrder);
    Player::getInstance()->setBakeResult(2);
    stage::RefPtr<RoleArmature> customer;
    if (roleId > 0) {
        customer = RoleArmature::create(RoleList::getInstance()->getRoleByID(roleId), 1.0f);
        Player::getInstance()->setCurrentRole(customer.get());
    }
    return customer;
}

// A ring of n pieces of material id around the pizza's centre (360 x 360).
inline void placeRing(int type, int id, int n, float radius) {
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        ItemData* d = Player::getInstance()->addItemData(
            type, id, stage::Vec2(180 + radius * std::cos(a), 180 + radius * std::sin(a)));
        d->_rotation = 30.0f * static_cast<float>(i);
    }
}

}  // namespace kitchen_test
