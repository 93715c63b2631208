#pragma once
// One option of the boxing step, one wallpaper or floor, or one stirring tool
// ("config/BoundBox.json").
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

class BoundingBox {
public:
    // One element of "config/BoundBox.json"; a missing key gives its default, a value of the
    // wrong kind reads as absent (one log line naming `source` and the key).
    explicit BoundingBox(const rapidjson::Value& row, const std::string& source = "config/BoundBox.json");
    virtual ~BoundingBox() = default;

    int ID = 0;              // 150 whisk, 151 mixer; 81 and 101 default floor, wall
    std::string Name;        // label
    std::string Key;         // unlock-flag key
    int IsLock = 0;          // non-zero: locked until its flag is set
    int Type = 0;            // 1 box, 2 strap, 3 tape, 4 bow, 5 floor, 6 wallpaper
    std::vector<int> Icons;  // Images ids; the first is shown in lists
    int Price = 0;           // coins to unlock
    int UnlockLv = 0;        // level from which it can be unlocked
};
