/*
 * Loads eleven configuration tables into vectors of owned records, cross-checks them and answers
 * lookups by scanning those vectors. The constructor reads all tables first and runs the checks
 * last, since a check may span several tables; a failed check only logs, so callers still meet the
 * record. Lookups and filters go through two small templates and hand out pointers that stay valid
 * until the registry is destroyed. The login reward rule keeps no state in memory: it reads the
 * store on each call, so saveLastLoginTime() decides what the next call finds.
 */
#include "Entity/ItemList.h"

#include <algorithm>
#include <map>
#include <set>

#include "Data/ConfigDataCenter.h"
#include "Data/ConfigRow.h"
#include "Utils/GTools.h"
#include "stage/base/Log.h"
#include "stage/storage/KeyValueStore.h"

namespace {

constexpr const char* kTag = "config";
ItemList* sInstance = nullptr;

// Reads every object of a table into `out`, logging ids that repeat.
template <class T, class IdOf>
void readTable(const rapidjson::Document* doc, const char* source, const char* idKey, IdOf idOf, std::vector<T*>& out) {
    const std::string file = source;
    // Serves only to detect repeats. Unlike in AniList, a repeated record is still added: it shows
    // up in filters and whole lists, while a lookup by id stops at the first one.
    std::set<int> seen;
    config::forEachRow(doc, file, [&](const rapidjson::Value& row) {
        T* record = new T(row, file);
        if (!seen.insert(idOf(record)).second) config::logDuplicateId(file, idKey, idOf(record));
        out.push_back(record);
    });
}

template <class T>
void deleteAll(std::vector<T*>& list) {
    // Records with a repeated id are separate objects, so deleting each entry frees each record
    // once.
    for (T* p : list) delete p;
    list.clear();
}

template <class T, class Pred>
T* findFirst(const std::vector<T*>& list, Pred pred) {
    // Scans in file order, which is what makes the first record of a repeated id win.
    auto it = std::find_if(list.begin(), list.end(), pred);
    return it == list.end() ? nullptr : *it;
}

template <class T, class Pred>
std::vector<T*> filter(const std::vector<T*>& list, Pred pred) {
    // The new vector can be reordered freely, but its pointers lead to the registry's own records,
    // so a change made through them is seen everywhere.
    std::vector<T*> out;
    std::copy_if(list.begin(), list.end(), std::back_inserter(out), pred);
    return out;
}

// Must stay a strict less-than: with <=, equal indexes would break the ordering that
// std::stable_sort requires.
bool mySort1(const Avatar* a, const Avatar* b) { return a->Index < b->Index; }

}  // namespace

ItemList* ItemList::getInstance() {
    // The pointer is set only after the constructor returns, so nothing run by the constructor may
    // call getInstance(): it would find null and start building another registry.
    if (!sInstance) sInstance = new ItemList();
    return sInstance;
}

void ItemList::destroyInstance() {
    // Record pointers and filtered lists obtained earlier must not be used after this.
    if (sInstance) sInstance->release();
    sInstance = nullptr;
}

ItemList::ItemList() {
    auto* c = ConfigDataCenter::getInstance();
    using CDC = ConfigDataCenter;
    // The tables can be read in any order, as none looks at another while loading. The lambda
    // picks the id member and the string names it in the log.
    readTable(
        c->avatar(), CDC::kAvatar, "AvatarID", [](Avatar* r) { return r->AvatarID; }, _avatars);
    readTable(
        c->dailyTask(), CDC::kDailyTask, "ID", [](DailyTask* r) { return r->ID; }, _dailyTasks);
    readTable(
        c->images(), CDC::kImages, "ID", [](Images* r) { return r->ID; }, _images);
    readTable(
        c->item(), CDC::kItem, "ID", [](Item* r) { return r->ID; }, _items);
    readTable(
        c->level(), CDC::kLevel, "ID", [](Level* r) { return r->ID; }, _levels);
    readTable(
        c->foodMaterials(), CDC::kFoodMaterials, "ID", [](FoodMaterials* r) { return r->ID; }, _foodMaterials);
    readTable(
        c->model(), CDC::kModel, "ID", [](Model* r) { return r->ID; }, _models);
    readTable(
        c->module(), CDC::kModule, "ID", [](Module* r) { return r->ID; }, _modules);
    readTable(
        c->boundingbox(), CDC::kBoundingBox, "ID", [](BoundingBox* r) { return r->ID; }, _boundingBoxes);
    readTable(
        c->medalCard(), CDC::kMedalCard, "ID", [](MedalCard* r) { return r->ID; }, _medalCards);
    readTable(
        c->loginDay(), CDC::kLoginDay, "LoginRewardID", [](LoginRewardItem* r) { return r->LoginRewardID; },
        _loginRewards);
    // The checks need filled tables: checkChores(), for one, looks up the modules that the day
    // plans name.
    checkLevels();
    checkUnlockKeys();
    checkChores();
}

ItemList::~ItemList() {
    deleteAll(_avatars);
    deleteAll(_boundingBoxes);
    deleteAll(_dailyTasks);
    deleteAll(_images);
    deleteAll(_items);
    deleteAll(_levels);
    deleteAll(_foodMaterials);
    deleteAll(_models);
    deleteAll(_modules);
    deleteAll(_medalCards);
    deleteAll(_loginRewards);
}

void ItemList::checkLevels() const {
    // The level rule walks rows 1 to 22 and divides by their star need; an
    // empty table was already logged as a whole.
    if (_levels.empty()) return;
    // Rows are found by ID, not by position. A table holding only levels 1 to 20 gives two lines,
    // for 21 and 22.
    for (int id = 1; id <= kLevelRows; ++id) {
        const Level* level = getLevelByID(id);
        if (!level)
            STAGE_LOG_ERROR(kTag, "%s: level %d is missing; levels 1 to %d are needed", ConfigDataCenter::kLevel, id,
                            kLevelRows);
        else if (level->LvUpExp <= 0)
            STAGE_LOG_ERROR(kTag, "%s: level %d: member \"LvUpExp\" is %d; it must be above 0",
                            ConfigDataCenter::kLevel, id, level->LvUpExp);
    }
}

bool ItemList::choreCanOpen(int moduleId) const {
    // Judges the first record of the id; a later repeat that does name a window does not count.
    const Module* m = getModuleByID(moduleId);
    return m && !m->windowID.empty();
}

void ItemList::checkChores() const {
    // Modules are checked by themselves first, then through the day plans. One without a window
    // that two plans list once each gives three lines.
    for (const Module* m : _modules)
        if (m->windowID.empty())
            STAGE_LOG_ERROR(kTag, "%s: ID %d: member \"windowID\" names no window; the chore cannot open",
                            ConfigDataCenter::kModule, m->ID);
    for (const DailyTask* plan : _dailyTasks)
        for (auto [list, key] :
             {std::pair{&plan->BeforeRandomTask, "BeforeRandomTask"}, {&plan->AfterTask, "AfterTask"}})
            for (int id : *list)
                if (!choreCanOpen(id))
                    STAGE_LOG_ERROR(
                        kTag, "%s: ID %d: member \"%s\": chore %d has no %s record with a window; the day skips it",
                        ConfigDataCenter::kDailyTask, plan->ID, key, id, ConfigDataCenter::kModule);
}

bool ItemList::isReservedSaveKey(const std::string& key) {
    // rfind starting at 0 can match only at the beginning, so this is a prefix test:
    // "SAVE_ID_INT_COIN" is reserved, "MY_SAVE_ID" is not. The last key must match as a whole.
    return key.rfind("SAVE_ID", 0) == 0 || key.rfind("Enum_SaveID_", 0) == 0 || key == "HAS_RUN_MINIGAME";
}

void ItemList::checkUnlockKeys() const {
    // One map serves all five tables, so a key shared between, say, an ingredient and an avatar
    // part is found too.
    std::map<std::string, std::string> owners;  // key -> "file id"
    auto check = [&](const std::string& key, const char* file, int id) {
        if (key.empty()) return;
        std::string owner = std::string(file) + " ID " + std::to_string(id);
        // Returns before the key gets an owner, so two records with the same reserved key give two
        // of these lines and no repeat line.
        if (isReservedSaveKey(key)) {
            STAGE_LOG_ERROR(kTag, "%s: ID %d: unlock key \"%s\" is a saved-value key", file, id, key.c_str());
            return;
        }
        // emplace does not overwrite, so on a repeat the iterator points at the first owner. A key
        // used by three records gives two lines, both naming that first one.
        auto [it, added] = owners.emplace(key, owner);
        if (!added)
            STAGE_LOG_ERROR(kTag, "%s: ID %d: unlock key \"%s\" is already used by %s", file, id, key.c_str(),
                            it->second.c_str());
    };
    // The order of these loops decides which record counts as the owner and which is logged as the
    // repeat.
    for (auto* r : _foodMaterials) check(r->Key, ConfigDataCenter::kFoodMaterials, r->ID);
    for (auto* r : _boundingBoxes) check(r->Key, ConfigDataCenter::kBoundingBox, r->ID);
    for (auto* r : _medalCards) check(r->Key, ConfigDataCenter::kMedalCard, r->ID);
    for (auto* r : _avatars) check(r->ItemKey, ConfigDataCenter::kAvatar, r->AvatarID);
    for (auto* r : _loginRewards) check(r->ItemKey, ConfigDataCenter::kLoginDay, r->LoginRewardID);
}

Avatar* ItemList::getAvatarByID(int id) const {
    return findFirst(_avatars, [id](Avatar* r) { return r->AvatarID == id; });
}
BoundingBox* ItemList::getBoundingBoxById(int id) const {
    return findFirst(_boundingBoxes, [id](BoundingBox* r) { return r->ID == id; });
}
DailyTask* ItemList::getDailyTaskByID(int id) const {
    return findFirst(_dailyTasks, [id](DailyTask* r) { return r->ID == id; });
}
Images* ItemList::getImagesByID(int id) const {
    return findFirst(_images, [id](Images* r) { return r->ID == id; });
}
Item* ItemList::getItemByID(int id) const {
    return findFirst(_items, [id](Item* r) { return r->ID == id; });
}
Level* ItemList::getLevelByID(int id) const {
    return findFirst(_levels, [id](Level* r) { return r->ID == id; });
}
FoodMaterials* ItemList::getFoodMaterialsByID(int id) const {
    return findFirst(_foodMaterials, [id](FoodMaterials* r) { return r->ID == id; });
}
Model* ItemList::getModelByID(int id) const {
    return findFirst(_models, [id](Model* r) { return r->ID == id; });
}
Module* ItemList::getModuleByID(int id) const {
    return findFirst(_modules, [id](Module* r) { return r->ID == id; });
}
MedalCard* ItemList::getMedalCardById(int id) const {
    return findFirst(_medalCards, [id](MedalCard* r) { return r->ID == id; });
}
LoginRewardItem* ItemList::getLoginRewardByDay(int day) const {
    return findFirst(_loginRewards, [day](LoginRewardItem* r) { return r->LoginRewardID == day; });
}
Module* ItemList::getModuleByWindowID(int windowId) const {
    return findFirst(_modules, [windowId](Module* r) {
        return std::find(r->windowID.begin(), r->windowID.end(), windowId) != r->windowID.end();
    });
}

std::vector<Avatar*> ItemList::getAvatarClass(int classId) const {
    auto out = filter(_avatars, [classId](Avatar* r) { return r->ClassID == classId; });
    // A stable sort keeps file order among equal indexes: parts A, B and C with Index 2, 1 and 1
    // come out as B, C, A.
    std::stable_sort(out.begin(), out.end(), mySort1);
    return out;
}
std::vector<Avatar*> ItemList::getAvatarByLevel(int level) const {
    return filter(_avatars, [level](Avatar* r) { return r->UnlockLv == level; });
}
std::vector<BoundingBox*> ItemList::getBoundingBoxByType(int type) const {
    return filter(_boundingBoxes, [type](BoundingBox* r) { return r->Type == type; });
}
std::vector<BoundingBox*> ItemList::getBoundingBoxByLevel(int level) const {
    return filter(_boundingBoxes, [level](BoundingBox* r) { return r->UnlockLv == level; });
}
std::vector<FoodMaterials*> ItemList::getFoodMaterialsByLevel(int level) const {
    return filter(_foodMaterials, [level](FoodMaterials* r) { return r->UnlockLv == level; });
}
std::vector<FoodMaterials*> ItemList::getFoodMaterialsByType(std::vector<FoodMaterials*> list, int type) const {
    // The list comes from the caller and may hold null entries, which are dropped. The registry's
    // own vectors hold only records made by readTable().
    return filter(list, [type](FoodMaterials* r) { return r && r->Type == type; });
}

bool ItemList::isLoginRewardAvailable() const {
    return isLoginRewardAvailableAt(GTools::getInstance()->currentMachineTime());
}

bool ItemList::isLoginRewardAvailableAt(int now) const {
    // Both values read as 0 when nothing was stored, so on a new store the reward is due once the
    // clock is at 86400 or later.
    const int last = getLastLoginTime();
    const int day = getLoginDay();
    // In 64 bits: a clock far from the claim time must not overflow.
    const long long elapsed = static_cast<long long>(now) - last;
    // With a last claim at 1000000, the reward is due from 1086400 on, not at 1086399. A stored
    // day of 6 still allows one claim; at 7 none follows, however long the wait.
    return now > last && elapsed >= kSecondsPerDay && day < kLoginRewardDays;
}

int ItemList::getLoginDay() const { return stage::KeyValueStore::getInstance()->getIntegerForKey(kLoginDayKey, 0); }

int ItemList::getLastLoginTime() const {
    return stage::KeyValueStore::getInstance()->getIntegerForKey(kLoginDateTimeKey, 0);
}

void ItemList::saveLastLoginTime(int day, int time) {
    auto* store = stage::KeyValueStore::getInstance();
    // The day is stored as given, not incremented, so the caller passes the count that includes
    // the new claim. Both values are set before the single flush, since the rule reads them
    // together.
    store->setIntegerForKey(kLoginDayKey, day);
    store->setIntegerForKey(kLoginDateTimeKey, time);
    store->flush();
}
