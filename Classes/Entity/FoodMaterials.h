#pragma once
// One ingredient on the shelves ("config/Material.json"). Its ids are the
// entries of a recipe's "Formula" and of the order's chosen ingredients.
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

class FoodMaterials {
public:
    // One element of "config/Material.json"; a missing key gives its default, a value of the
    // wrong kind reads as absent (one log line naming `source` and the key).
    explicit FoodMaterials(const rapidjson::Value& row, const std::string& source = "config/Material.json");
    virtual ~FoodMaterials() = default;

    int ID = 0;
    std::string Note;        // label
    std::string Key;         // unlock-flag key
    int IsLock = 0;          // not used by the shelves
    int Type = 0;            // shelf 1 to 6; 5 herbs, 6 sauces
    std::string IconPath;    // picture in shelves and lists
    std::vector<int> Icons;  // Images ids of the on-pizza and cut pictures
    int UnlockLv = 0;        // level from which it can be taken
    int DisposeType = 0;     // cutting pattern: 0 not cut, 1 to 7
    int Price = 0;           // coins to take it unowned; 0 = free
    int Profit = 0;          // coins paid at the checkout
};
