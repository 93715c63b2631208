#pragma once
// The reward of one login day ("config/LoginReward.json").
#include <string>

#include <rapidjson/fwd.h>

class LoginRewardItem {
public:
    // One element of "config/LoginReward.json"; a missing key gives its default, a value of the
    // wrong kind reads as absent (one log line naming `source` and the key).
    explicit LoginRewardItem(const rapidjson::Value& row, const std::string& source = "config/LoginReward.json");
    virtual ~LoginRewardItem() = default;

    int LoginRewardID = 0;  // day 1 to 7
    std::string Name;       // label only
    std::string ItemKey;    // not used; kept unique
    int BonusType = 0;      // 0 coins, 1 avatar part, 2 BoundingBox option
    int BonusID = 0;        // Avatar id (type 1) or BoundingBox id (type 2)
    int Number = 0;         // coins of type 0; shown when above 1
};
