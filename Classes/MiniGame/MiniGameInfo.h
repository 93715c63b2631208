#pragma once
// The mini-game table: one row per game, indexed by the game index
// (0 hit the mouse, 1 find the cat, 2 fishing), fixed in the program.
#include <climits>

struct MiniGameInfo {
    const char* key;
    const char* listIcon;      // the menu's picture
    const char* text;          // empty in every row
    const char* nameImage;     // the preview's title
    const char* previewImage;  // the preview's picture
    int target;                // quitting at or above it is a win
};

enum MINI_GAME_INDEX : int {
    MINI_GAME_HIT_MOUSE = 0,
    MINI_GAME_FIND_CAT = 1,
    MINI_GAME_FISHING = 2,
    MINI_GAME_COUNT = 3,
};

// The row, or null (logged) for an index outside the table.
const MiniGameInfo* miniGameInfo(int index);
// The row's target; INT_MAX (no win possible) for an index outside the table.
int miniGameTarget(int index);
