/*
 * Fills an ordered map from role id to an owned Role, created on the first getInstance(). Lookups
 * use find, so an unknown id gives null without adding an entry. A reload deletes the earlier
 * roles, so pointers taken before it dangle.
 */
#include "Entity/RoleList.h"

#include "Data/ConfigDataCenter.h"
#include "Data/ConfigRow.h"

namespace {
RoleList* sInstance = nullptr;
}

RoleList* RoleList::getInstance() {
    if (!sInstance) {
        sInstance = new RoleList();
        sInstance->initItemList(ConfigDataCenter::getInstance()->roles());
    }
    return sInstance;
}

void RoleList::destroyInstance() {
    if (sInstance) sInstance->release();
    sInstance = nullptr;
}

RoleList::~RoleList() { releaseItemList(); }

void RoleList::releaseItemList() {
    for (auto& [id, role] : _roles) delete role;
    _roles.clear();
}

void RoleList::initItemList(const rapidjson::Value* root, const std::string& source) {
    releaseItemList();
    config::forEachRow(root, source, [&](const rapidjson::Value& row) {
        auto* role = new Role(row, source);
        // A refused emplace leaves the map unchanged, so nothing owns the new object and it is
        // deleted here.
        if (!_roles.emplace(role->ID, role).second) {
            config::logDuplicateId(source, "ID", role->ID);
            delete role;
        }
    });
}

Role* RoleList::getRoleByID(int id) const {
    auto it = _roles.find(id);
    return it == _roles.end() ? nullptr : it->second;
}
