/*
 * Keeps a singleton, built on first request, whose vector owns one heap RoleAction per row;
 * lookups scan that vector from the front. Repeated pairs stay in the vector, so getRoleActions()
 * still shows them although the scan stops at the first. Pointers handed out die with
 * releaseItemList(), which a reload and the destructor both run.
 */
#include "Entity/RoleActionList.h"

#include <set>
#include <utility>

#include "Data/ConfigDataCenter.h"
#include "Data/ConfigRow.h"
#include "stage/base/Log.h"

namespace {
RoleActionList* sInstance = nullptr;
}

RoleActionList* RoleActionList::getInstance() {
    if (!sInstance) {
        sInstance = new RoleActionList();
        sInstance->initItemList(ConfigDataCenter::getInstance()->roleAction());
    }
    return sInstance;
}

void RoleActionList::destroyInstance() {
    if (sInstance) sInstance->release();
    sInstance = nullptr;
}

RoleActionList::~RoleActionList() { releaseItemList(); }

void RoleActionList::releaseItemList() {
    for (RoleAction* a : _actions) delete a;
    _actions.clear();
}

void RoleActionList::initItemList(const rapidjson::Value* root, const std::string& source) {
    releaseItemList();
    std::set<std::pair<int, int>> seen;
    config::forEachRow(root, source, [&](const rapidjson::Value& row) {
        auto* action = new RoleAction(row, source);
        // emplace reports false for a pair already in the set; the row is appended below all the
        // same.
        if (!seen.emplace(action->ID, action->ActionID).second)
            STAGE_LOG_ERROR("config", "%s: role %d action %d appears again; the first row is used", source.c_str(),
                            action->ID, action->ActionID);
        _actions.push_back(action);
    });
}

RoleAction* RoleActionList::getRoleActionByID(int role, int action) const {
    for (RoleAction* a : _actions)
        if (a->ID == role && a->ActionID == action) return a;
    return nullptr;
}
