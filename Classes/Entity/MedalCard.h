#pragma once
// One collectable medal card ("config/MedalCard.json").
#include <string>

#include <rapidjson/fwd.h>

class MedalCard {
public:
    // One element of "config/MedalCard.json"; a missing key gives its default, a value of the
    // wrong kind reads as absent (one log line naming `source` and the key).
    explicit MedalCard(const rapidjson::Value& row, const std::string& source = "config/MedalCard.json");
    virtual ~MedalCard() = default;

    int ID = 0;           // card id; the saved badge is one of these
    std::string Name;     // label
    std::string Key;      // owned-flag key
    bool IsLock = false;  // set: earned from customers; clear: free
    std::string Icon;     // picture path
};
