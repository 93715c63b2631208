#pragma once
// The saved values: typed reads and writes by SAVE_ID over the engine's
// key-value store. Each value is stored under its enumerator's own name
// ("SAVE_ID_INT_COIN"); every write is flushed before it returns. Nothing is
// cached: every read goes to the store.
#include <string>

#include "Utils/Singleton.h"
#include "stage/base/Ref.h"

enum SAVE_ID : int {
    SAVE_ID_NONE = 0,
    SAVE_ID_BOOL_IS_SOUND_ON = 1,       // default true
    SAVE_ID_BOOL_IS_FIRST_INSTALL = 2,  // the first-run values have been written
    SAVE_ID_INT_COIN = 3,
    SAVE_ID_INT_GAME_DAYS = 4,  // 1 after the first run
    SAVE_ID_BOOL_IS_RATE_OK = 5,
    SAVE_ID_INT_AVATAR_SUITID = 6,   // outfit class 0; 0 or less = none
    SAVE_ID_INT_AVATAR_COATID = 7,   // class 1
    SAVE_ID_INT_AVATAR_PANTSID = 8,  // class 2
    SAVE_ID_INT_AVATAR_CATID = 9,    // class 3, the hat
    SAVE_ID_INT_AVATAR_ITEMID = 10,  // class 4
    SAVE_ID_INT_STAR_TOTAL = 11,
    SAVE_ID_INT_ROLE_LEVEL = 12,
    SAVE_ID_INT_ROLE_ICON_ID = 13,       // medal card worn as the badge
    SAVE_ID_INT_DECORATE_WALL_ID = 14,   // readers take 101 for 100 or less
    SAVE_ID_INT_DECORATE_FLOOR_ID = 15,  // readers take 81 for 80 or less
    SAVE_ID_COUNT = 16,                  // number of enumerators; never stored
};

// Keys written directly in the store, beside the SAVE_ID names.
inline constexpr const char* SAVE_KEY_CAPTURE_REWARD = "Enum_SaveID_CaptureReward";   // bool
inline constexpr const char* SAVE_KEY_LOGIN_DAY = "Enum_SaveID_LoginDay";             // int
inline constexpr const char* SAVE_KEY_LOGIN_DATE_TIME = "Enum_SaveID_LoginDateTime";  // int
inline constexpr const char* SAVE_KEY_HAS_RUN_MINIGAME = "HAS_RUN_MINIGAME";          // bool

class SaveMapping {
public:
    // The storage key of an id: the enumerator's name. An id outside the
    // table logs one error line and yields "" (reads give the default,
    // writes are dropped).
    static const char* getSaveKey(SAVE_ID id);
    // True for a SAVE_ID name or one of the direct keys above: no unlock
    // flag may use such a key, or two values would share one entry.
    static bool isReservedKey(const std::string& key);
};

// Ids 1 to 15 only: any other id logs one error line, reads the default and
// writes nothing.
//
// The counts (coins, stars, days, level) are kept in their range: a stored
// count below its floor (coins, stars and level 0, days 1) is set to the
// floor when read, with one log line; additions saturate instead of wrapping
// past the largest int.
class SaveManage : public mav::Singleton<SaveManage, stage::Ref> {
public:
    int getIntSave(SAVE_ID id, int def);
    void setIntSave(SAVE_ID id, int value);
    // Adds `delta` to the saved value (missing: `def`) and stores the sum,
    // held within the value's range; returns what was stored.
    int addIntSave(SAVE_ID id, int delta, int def);
    bool getBoolSave(SAVE_ID id, bool def);
    void setBoolSave(SAVE_ID id, bool value);
    float getFloatSave(SAVE_ID id, float def);
    void setFloatSave(SAVE_ID id, float value);

private:
    friend class mav::Singleton<SaveManage, stage::Ref>;
    SaveManage() = default;
};
