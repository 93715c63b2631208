/*
 * Keeps the fixed table of games and hands out rows and win targets by index, checking the range
 * in one place.
 */
#include "MiniGame/MiniGameInfo.h"

#include "stage/base/Log.h"

namespace {

// Rows are found by position alone, so their order must follow MINI_GAME_INDEX. A missing row
// would still compile and leave null pictures and a target of 0.
const MiniGameInfo kMiniGameInfos[MINI_GAME_COUNT] = {
    {"HitMouse", "Minigames/HitMouse/mini_game_hitmouse.png", "", "Minigames/HitMouse/ui_name_hitmouse.png",
     "Minigames/HitMouse/mini_preview_hitmouse.png", 40},
    {"FindCat", "Minigames/FindCat/mini_game_findcat.png", "", "Minigames/FindCat/ui_name_findcat.png",
     "Minigames/FindCat/mini_preview_findcat.png", 20},
    {"Fishing", "Minigames/Fishing/mini_game_fishingt.png", "", "Minigames/Fishing/ui_name_fishing.png",
     "Minigames/Fishing/mini_preview_fishing.png", 35},
};

}  // namespace

const MiniGameInfo* miniGameInfo(int index) {
    if (index < 0 || index >= MINI_GAME_COUNT) {
        STAGE_LOG_ERROR("minigame", "no mini-game %d in the game table", index);
        return nullptr;
    }
    return &kMiniGameInfos[index];
}

int miniGameTarget(int index) {
    const MiniGameInfo* info = miniGameInfo(index);
    return info ? info->target : INT_MAX;
}
