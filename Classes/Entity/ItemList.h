#pragma once
// The registry of eleven configuration tables: avatar parts, box options,
// day plans, pictures, items, levels, ingredients, recipes, chores, medal
// cards and login rewards. All are read together on first use and kept for
// the whole run; lookups hand out borrowed pointers (the registry owns every
// record) and lists are new lists of those pointers, in file order.
//
// Lookups by id return the first record of that id in the file, or null.
// While reading, the registry logs (one line each) repeated ids, level rows
// 1 to 22 that are missing or need no stars, and unlock keys that repeat or
// collide with a saved-value key; the records are kept as they are.
//
// It also holds the daily login reward rule and its two saved values, written
// directly in the key-value store.
#include <string>
#include <vector>

#include "Entity/Avatar.h"
#include "Entity/BoundingBox.h"
#include "Entity/DailyTask.h"
#include "Entity/FoodMaterials.h"
#include "Entity/Images.h"
#include "Entity/Item.h"
#include "Entity/Level.h"
#include "Entity/LoginRewardItem.h"
#include "Entity/MedalCard.h"
#include "Entity/Model.h"
#include "Entity/Module.h"
#include "stage/base/Ref.h"

class ItemList : public stage::Ref {
public:
    static ItemList* getInstance();
    // Tests: drops the registry so the next getInstance() reads the files again.
    static void destroyInstance();

    ~ItemList() override;

    // --- by id (first record in file order, or null) ------------------------
    Avatar* getAvatarByID(int avatarId) const;
    BoundingBox* getBoundingBoxById(int id) const;
    DailyTask* getDailyTaskByID(int id) const;
    Images* getImagesByID(int id) const;
    Item* getItemByID(int id) const;
    Level* getLevelByID(int id) const;
    FoodMaterials* getFoodMaterialsByID(int id) const;
    Model* getModelByID(int id) const;
    // A chore that can open: a Module record naming at least one window.
    bool choreCanOpen(int moduleId) const;
    Module* getModuleByID(int id) const;
    MedalCard* getMedalCardById(int id) const;
    LoginRewardItem* getLoginRewardByDay(int day) const;
    // The first chore whose "windowID" list holds the window id, or null.
    Module* getModuleByWindowID(int windowId) const;

    // --- filters (new lists in file order) -----------------------------------
    // Parts of a class, sorted by "Index", smaller first.
    std::vector<Avatar*> getAvatarClass(int classId) const;
    std::vector<Avatar*> getAvatarByLevel(int level) const;
    std::vector<BoundingBox*> getBoundingBoxByType(int type) const;
    std::vector<BoundingBox*> getBoundingBoxByLevel(int level) const;
    std::vector<FoodMaterials*> getFoodMaterialsByLevel(int level) const;
    // The entries of `list` (not of the registry) of that "Type", in the
    // list's order, repeats kept.
    std::vector<FoodMaterials*> getFoodMaterialsByType(std::vector<FoodMaterials*> list, int type) const;

    // --- whole lists -----------------------------------------------------------
    std::vector<Avatar*> getAvatar() const { return _avatars; }
    std::vector<BoundingBox*> getBoundingBox() const { return _boundingBoxes; }
    std::vector<DailyTask*> getDailyTask() const { return _dailyTasks; }
    std::vector<Images*> getImages() const { return _images; }
    std::vector<Item*> getItem() const { return _items; }
    std::vector<Level*> getLevel() const { return _levels; }
    std::vector<FoodMaterials*> getFoodMaterials() const { return _foodMaterials; }
    std::vector<Model*> getModel() const { return _models; }
    std::vector<Module*> getModule() const { return _modules; }
    std::vector<MedalCard*> getMedalCard() const { return _medalCards; }
    std::vector<LoginRewardItem*> getLoginRewardList() const { return _loginRewards; }

    // --- login reward ------------------------------------------------------------
    static constexpr const char* kLoginDayKey = "Enum_SaveID_LoginDay";
    static constexpr const char* kLoginDateTimeKey = "Enum_SaveID_LoginDateTime";
    static constexpr int kLoginRewardDays = 7;
    static constexpr int kSecondsPerDay = 86400;
    // A reward is due when at least a day has passed since the last claim
    // (and the clock has not gone back before it) and fewer than seven were
    // claimed.
    bool isLoginRewardAvailable() const;
    // The same rule at a given time (tests).
    bool isLoginRewardAvailableAt(int now) const;
    int getLoginDay() const;
    int getLastLoginTime() const;
    // Stores the claimed day count and the claim time, then flushes.
    void saveLastLoginTime(int day, int time);

    // Whether an unlock key would share its entry with a saved value: the
    // SAVE_ID names, the "Enum_SaveID_" keys and "HAS_RUN_MINIGAME".
    static bool isReservedSaveKey(const std::string& key);
    // Highest level row the level rule reads; levels above repeat it.
    static constexpr int kLevelRows = 22;

private:
    ItemList();
    void checkLevels() const;
    void checkUnlockKeys() const;
    // Logs the chores of the day plans that can never open (no Module record,
    // or one naming no window), one line each.
    void checkChores() const;

    std::vector<Avatar*> _avatars;
    std::vector<BoundingBox*> _boundingBoxes;
    std::vector<DailyTask*> _dailyTasks;
    std::vector<Images*> _images;
    std::vector<Item*> _items;
    std::vector<Level*> _levels;
    std::vector<FoodMaterials*> _foodMaterials;
    std::vector<Model*> _models;
    std::vector<Module*> _modules;
    std::vector<MedalCard*> _medalCards;
    std::vector<LoginRewardItem*> _loginRewards;
};
