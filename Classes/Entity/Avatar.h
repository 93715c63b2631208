#pragma once
// One part of the player's avatar ("config/Avatar.json").
#include <string>

#include <rapidjson/fwd.h>

// Avatar slots ("ClassID").
enum EAvatarClass {
    AVATAR_CLASS_SUIT = 0,
    AVATAR_CLASS_COAT = 1,
    AVATAR_CLASS_PANTS = 2,
    AVATAR_CLASS_HAT = 3,
    AVATAR_CLASS_ITEM = 4
};

class Avatar {
public:
    // One element of "config/Avatar.json"; a missing key gives its default, a value of the
    // wrong kind reads as absent (one log line naming `source` and the key).
    explicit Avatar(const rapidjson::Value& row, const std::string& source = "config/Avatar.json");
    virtual ~Avatar() = default;

    int AvatarID = 0;
    int ClassID = 0;      // 0 suit, 1 coat, 2 pants, 3 hat, 4 extra item
    int Index = 0;        // order within its class
    std::string Name;     // label
    std::string UIIcon;   // picture in lists and popups
    std::string AniIcon;  // picture drawn on the avatar
    int IsLock = 0;       // non-zero: locked until its flag is set
    std::string ItemKey;  // unlock-flag key
    int Price = 0;        // coins to unlock
    int UnlockLv = 0;     // level-up popup lists it there
};
