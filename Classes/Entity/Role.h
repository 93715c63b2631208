#pragma once
// One kind of customer ("config/Role.json").
#include <string>

#include <rapidjson/fwd.h>

#include "stage/base/Geometry.h"

// What a customer does with its pizza ("Type"): 1 eats it in the shop, 2 has it
// delivered; any other type gets it boxed.
enum ERoleType { E_ROLE_TYPE_EAT_IN = 1, E_ROLE_TYPE_DELIVERY = 2 };

class Role {
public:
    // One element of "config/Role.json"; a missing key gives its default, a value of the
    // wrong kind reads as absent (one log line naming `source` and the key).
    explicit Role(const rapidjson::Value& row, const std::string& source = "config/Role.json");
    virtual ~Role() = default;

    int ID = 0;                // role id
    std::string Name;          // display name
    int Type = 0;              // ERoleType
    std::string Json;          // skeleton data file
    std::string Atals;         // atlas file (the key is spelled so)
    int DefaultActionID = 0;   // kept; the node starts on action 0
    stage::Size Size;          // touch box and bubble placement
    stage::Vec2 ClothPos;      // kept
    stage::Vec2 RateStarPos;   // kept
    stage::Vec2 SelectUIPos;   // where the order card shows it
    stage::Vec2 CheckOutPos1;  // kept
    stage::Vec2 CheckOutPos2;  // kept
    int WaitSoundID = 0;       // kept; voices go by role id
    int WrongSoundID = 0;      // kept
    int ThanksSoundID = 0;     // kept
    int DespairSoundID = 0;    // kept
    int ByeSoundID = 0;        // kept
    std::string Icon;          // picture for the day's rating
};
