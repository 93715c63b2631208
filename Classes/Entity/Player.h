#pragma once
// The order in progress and a few day-level flags passed between screens
// that never see each other. Lives for the run only; nothing here is saved.
//
// The fields are private; screens read and write them through the accessors
// named after them.
//
// Ownership: `_currentRole` and the `_selFoods` entries are not owned (the
// customer belongs to the hall, the records to their registry). Each entry
// of `_itemDatas` holds one reference that the list owns: addItemData()
// makes the piece, adoptItemData() takes a fresh one (reference count 1);
// reset() and resetItemDatas() release them.
#include <utility>
#include <vector>

#include "Entity/ItemData.h"
#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"

class RoleArmature;
class FoodMaterials;

class Player : public stage::Ref {
public:
    // The one instance, every field cleared at creation; never freed.
    static Player* getInstance();

    bool init() { return true; }

    // Clears everything but `_levelPercent`.
    void reset();
    void resetSelFood();
    void resetItemDatas();
    // Appends a piece the list owns and returns it.
    ItemData* addItemData(int materialType, int materialId, const stage::Vec2& position);

    // Takes over a fresh piece (reference count 1) and returns it.
    ItemData* adoptItemData(ItemData* piece);

    void finishJob() { _bFinishJob = true; }
    bool isFinishJob() const { return _bFinishJob; }

    // ---- the order in progress
    RoleArmature* currentRole() const { return _currentRole; }
    void setCurrentRole(RoleArmature* customer) { _currentRole = customer; }
    const std::vector<FoodMaterials*>& selFoods() const { return _selFoods; }
    void addSelFood(FoodMaterials* food) { _selFoods.push_back(food); }
    void setSelFoods(std::vector<FoodMaterials*> foods) { _selFoods = std::move(foods); }
    int fermentResult() const { return _fermentResult; }
    void setFermentResult(int result) { _fermentResult = result; }
    int bakeResult() const { return _bakeResult; }
    void setBakeResult(int result) { _bakeResult = result; }
    const std::vector<ItemData*>& itemDatas() const { return _itemDatas; }
    int medalCardId() const { return _medalCardId; }
    void setMedalCardId(int id) { _medalCardId = id; }

    // ---- the day-level flags
    const std::vector<int>& taskIds() const { return _taskIds; }
    void setTaskIds(std::vector<int> ids) { _taskIds = std::move(ids); }
    bool hasTaskId(int id) const;
    // Appends the chore unless it is listed already.
    void addTaskIdOnce(int id);
    void addTaskId(int id) { _taskIds.push_back(id); }
    bool isDayOver() const { return _bDayOver; }
    void setDayOver(bool over) { _bDayOver = over; }
    bool isAfterTask() const { return _bAfterTask; }
    void setAfterTask(bool pending) { _bAfterTask = pending; }
    bool isLevelUp() const { return _bLevelUp; }
    void setLevelUp(bool up) { _bLevelUp = up; }
    float levelPercent() const { return _levelPercent; }
    void setLevelPercent(float percent) { _levelPercent = percent; }

    ~Player() override;

private:
    Player() = default;

    bool _bDayOver = false;                 // closing chores done; the hall closes on its next entry
    RoleArmature* _currentRole = nullptr;   // customer being served; null between orders
    std::vector<FoodMaterials*> _selFoods;  // ingredients fetched, in fetch order
    int _fermentResult = 0;                 // 0 not done, 1 under-done, 2 right, 3 over-done
    int _bakeResult = 0;                    // same values
    std::vector<ItemData*> _itemDatas;      // placed pieces: toppings, then the herb
    std::vector<int> _taskIds;              // chores still to do (Module ids)
    bool _bLevelUp = false;                 // the last level computation raised the level
    int _medalCardId = 0;                   // MedalCard the current customer brings; 0 none
    float _levelPercent = 0.0f;             // progress within the level, percent; survives reset()
    bool _bAfterTask = false;               // last customer served; closing chores pending
    bool _bFinishJob = false;
};
