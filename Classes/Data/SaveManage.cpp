/*
 * Translates save ids into text keys and reads or writes them in the key-value store. Each setter
 * flushes at once, so a stored value does not wait for a later save. Integers that count something
 * have a permitted range, which is enforced when they are read or added to. An id without a value
 * of its own is logged and never written.
 */
#include "Data/SaveManage.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "stage/base/Log.h"
#include "stage/storage/KeyValueStore.h"

using stage::KeyValueStore;

namespace {

constexpr const char* kTag = "save";

// Indexed by SAVE_ID.
constexpr const char* em_save_mapping[SAVE_ID_COUNT + 1] = {
    "SAVE_ID_NONE",
    "SAVE_ID_BOOL_IS_SOUND_ON",
    "SAVE_ID_BOOL_IS_FIRST_INSTALL",
    "SAVE_ID_INT_COIN",
    "SAVE_ID_INT_GAME_DAYS",
    "SAVE_ID_BOOL_IS_RATE_OK",
    "SAVE_ID_INT_AVATAR_SUITID",
    "SAVE_ID_INT_AVATAR_COATID",
    "SAVE_ID_INT_AVATAR_PANTSID",
    "SAVE_ID_INT_AVATAR_CATID",
    "SAVE_ID_INT_AVATAR_ITEMID",
    "SAVE_ID_INT_STAR_TOTAL",
    "SAVE_ID_INT_ROLE_LEVEL",
    "SAVE_ID_INT_ROLE_ICON_ID",
    "SAVE_ID_INT_DECORATE_WALL_ID",
    "SAVE_ID_INT_DECORATE_FLOOR_ID",
    "SAVE_ID_COUNT",
};

KeyValueStore* store() { return KeyValueStore::getInstance(); }

// The key of a value the game keeps (1 to 15); "" after one error line for
// anything else, so a bad id reads the default and writes nothing.
const char* valueKey(SAVE_ID id) {
    const int i = static_cast<int>(id);
    if (i >= SAVE_ID_BOOL_IS_SOUND_ON && i < SAVE_ID_COUNT) return em_save_mapping[i];
    STAGE_LOG_ERROR(kTag, "saved value id %d is outside the table; nothing is read or written", i);
    return "";
}

}  // namespace

// Looser than valueKey(): the two end markers, 0 and SAVE_ID_COUNT, also return their names here.
const char* SaveMapping::getSaveKey(SAVE_ID id) {
    const int i = static_cast<int>(id);
    if (i < 0 || i > SAVE_ID_COUNT) {
        STAGE_LOG_ERROR(kTag, "saved value id %d is outside the table; nothing is read or written", i);
        return "";
    }
    return em_save_mapping[i];
}

// Tells whether a key is already taken, either by the id table, end markers included, or by one of
// the four keys used without an id. The comparison is exact, including case.
bool SaveMapping::isReservedKey(const std::string& key) {
    for (const char* k : em_save_mapping)
        if (key == k) return true;
    for (const char* k :
         {SAVE_KEY_CAPTURE_REWARD, SAVE_KEY_LOGIN_DAY, SAVE_KEY_LOGIN_DATE_TIME, SAVE_KEY_HAS_RUN_MINIGAME})
        if (key == k) return true;
    return false;
}

namespace {

struct Range {
    // The defaults span every int, so an id without a case in rangeOf() is never clamped.
    int lo = INT_MIN, hi = INT_MAX;
};

// What a count can meaningfully hold; other values are not counts.
Range rangeOf(SAVE_ID id) {
    switch (id) {
        case SAVE_ID_INT_COIN:
        case SAVE_ID_INT_STAR_TOTAL:
        case SAVE_ID_INT_ROLE_LEVEL: return {0, INT_MAX};
        // Days start at 1, the value written on the first run.
        case SAVE_ID_INT_GAME_DAYS: return {1, INT_MAX};
        default: return {};
    }
}

}  // namespace

int SaveManage::getIntSave(SAVE_ID id, int def) {
    const char* key = valueKey(id);
    // An absent value returns def as given, neither clamped nor stored.
    if (!*key || !store()->hasKey(key)) return def;
    const int value = store()->getIntegerForKey(key, def);
    const Range r = rangeOf(id);
    if (value >= r.lo && value <= r.hi) return value;
    // Stored back, so the line is written once.
    const int clamped = std::clamp(value, r.lo, r.hi);
    STAGE_LOG_WARN(kTag, "saved %s is %d, outside %d..%d; it is now %d", key, value, r.lo, r.hi, clamped);
    setIntSave(id, clamped);
    return clamped;
}

int SaveManage::addIntSave(SAVE_ID id, int delta, int def) {
    const Range r = rangeOf(id);
    // Added in 64 bits, so the sum cannot overflow before it is clamped: 30 coins with a delta of
    // -50 give 0, and INT_MAX plus 1 stays INT_MAX.
    const long long sum = static_cast<long long>(getIntSave(id, def)) + delta;
    const int value = static_cast<int>(std::clamp<long long>(sum, r.lo, r.hi));
    setIntSave(id, value);
    // This is the clamped total, which can differ from the old value plus delta. For an id that
    // has no key nothing was stored.
    return value;
}

void SaveManage::setIntSave(SAVE_ID id, int value) {
    const char* key = valueKey(id);
    if (!*key) return;
    // Written without a range check; a count outside its range is corrected by the next
    // getIntSave().
    store()->setIntegerForKey(key, value);
    store()->flush();
}

bool SaveManage::getBoolSave(SAVE_ID id, bool def) { return store()->getBoolForKey(valueKey(id), def); }

void SaveManage::setBoolSave(SAVE_ID id, bool value) {
    const char* key = valueKey(id);
    if (!*key) return;
    store()->setBoolForKey(key, value);
    store()->flush();
}

// Floats and flags have no range, so what the store returns is passed on unchanged.
float SaveManage::getFloatSave(SAVE_ID id, float def) { return store()->getFloatForKey(valueKey(id), def); }

void SaveManage::setFloatSave(SAVE_ID id, float value) {
    const char* key = valueKey(id);
    if (!*key) return;
    store()->setFloatForKey(key, value);
    store()->flush();
}
