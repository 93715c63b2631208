#pragma once
// One draggable item or tool of the making steps ("config/Item.json").
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

class Item {
public:
    // One element of "config/Item.json"; a missing key gives its default, a value of the
    // wrong kind reads as absent (one log line naming `source` and the key).
    explicit Item(const rapidjson::Value& row, const std::string& source = "config/Item.json");
    virtual ~Item() = default;

    // The sound of the held item: the second "SoundID" entry, or 0 (no
    // sound) when the list is shorter. A row with "SoundTriggerType" 1 and a
    // short list is logged when read.
    int heldSoundID() const { return SoundID.size() >= 2 ? SoundID[1] : 0; }

    int ID = 0;
    int Scene = 0;             // not used
    std::string Name;          // label only
    bool IsUnlock = false;     // not used
    std::string ItemKey;       // not used
    std::string Image;         // picture of a plain (non-animated) item
    std::string BlockName;     // hit-area child on item and targets; empty = whole node
    int AniType = 0;           // 0 picture; else the timeline node of ArmatureID
    int CollisionType = 0;     // 0 boxes overlap; else position inside target
    int TriggerAnimation = 0;  // non-zero: fly into the target and fade
    float StandScale = 0.0f;   // scale at rest
    float TouchScale = 0.0f;   // scale while held
    int TriggerType = 0;       // 0 fly-in/instant, 1 use while dragging, 2 fly and wait
    int ArmatureID = 0;        // Ani id of the item's timeline node
    int TipsArmatureID = 0;    // Ani id of the hint animation
    int GestureID = 0;         // 0 tap, 1 or 2 stroke, else none
    std::vector<int> SoundID;  // only entry 1 is used: see heldSoundID()
    int SoundTriggerType = 0;  // 1 loops the held sound while held
};
