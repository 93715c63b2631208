#pragma once
// The vehicles of the delivery game: one fixed row per picture. Row 0 is the
// van the player drives; the traffic uses rows 1 to 4.
#include <array>

struct ExpressLevelData {
    int id;
    const char* image;  // under the resource folder
    float speed;        // pixels per 1/60 s
    float aiInterval;   // seconds between a car's lane decisions
};

inline constexpr std::array<ExpressLevelData, 5> ExpressLevelDatas = {{
    {0, "imgs/express/ui_songhuo_huoche.png", 0, 0},
    {1, "imgs/express/ui_songhuo_xiaoqiche_01.png", 3, 6},
    {2, "imgs/express/ui_songhuo_xiaoqiche_02.png", 3, 5},
    {3, "imgs/express/ui_songhuo_xiaoqiche_03.png", 3, 4},
    {4, "imgs/express/ui_songhuo_xiaoqiche_04.png", 3, 3},
}};

// The row of an id, or null outside the table.
inline const ExpressLevelData* expressLevelData(int id) {
    return id >= 0 && id < static_cast<int>(ExpressLevelDatas.size()) ? &ExpressLevelDatas[id] : nullptr;
}
