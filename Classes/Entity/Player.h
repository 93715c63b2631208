#pragma once
// The order in progress and a few day-level flags passed between screens
// that never see each other. Lives for the run only; nothing here is saved.
//
// Ownership: `_currentRole` and the `_selFoods` entries are not owned (the
// customer belongs to the hall, the records to their registry). Each entry
// of `_itemDatas` holds one reference that the list owns: hand over a fresh
// object (`new ItemData(...)`, reference count 1) or use addItemData();
// reset() and resetItemDatas() release them.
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

    void finishJob() { _bFinishJob = true; }
    bool isFinishJob() const { return _bFinishJob; }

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

    ~Player() override;

private:
    Player() = default;
};
