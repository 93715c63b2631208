/*
 * Holds the state of the current order and day in one object made on first use. The pieces in
 * _itemDatas are reference counted, so clearing them goes through resetItemDatas(); the customer
 * and food pointers are merely forgotten.
 */
#include "Entity/Player.h"

#include <algorithm>

Player* Player::getInstance() {
    static Player* instance = new Player();
    return instance;
}

Player::~Player() { resetItemDatas(); }

void Player::reset() {
    _bDayOver = false;
    _currentRole = nullptr;
    _selFoods.clear();
    _fermentResult = 0;
    _bakeResult = 0;
    resetItemDatas();
    _taskIds.clear();
    _bLevelUp = false;
    _medalCardId = 0;
    _bAfterTask = false;
    _bFinishJob = false;
}

void Player::resetSelFood() { _selFoods.clear(); }

void Player::resetItemDatas() {
    // Front first; taken out of the list before the release, so a destructor
    // that looks at the list never sees a dead entry.
    while (!_itemDatas.empty()) {
        ItemData* d = _itemDatas.front();
        _itemDatas.erase(_itemDatas.begin());
        if (d) d->release();
    }
}

ItemData* Player::addItemData(int materialType, int materialId, const stage::Vec2& position) {
    return adoptItemData(new ItemData(materialType, materialId, position));
}

ItemData* Player::adoptItemData(ItemData* piece) {
    // Null is handed back without being listed.
    if (piece) _itemDatas.push_back(piece);
    return piece;
}

bool Player::hasTaskId(int id) const { return std::find(_taskIds.begin(), _taskIds.end(), id) != _taskIds.end(); }

void Player::addTaskIdOnce(int id) {
    // Guards this call alone; addTaskId() and setTaskIds() accept repeated ids.
    if (!hasTaskId(id)) _taskIds.push_back(id);
}
