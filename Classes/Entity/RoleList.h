#pragma once
// The kinds of customer of "config/Role.json" by role id, read on first use.
#include <map>
#include <string>

#include <rapidjson/fwd.h>

#include "Entity/Role.h"
#include "stage/base/Ref.h"

class RoleList : public stage::Ref {
public:
    static RoleList* getInstance();
    // Tests: drops the registry so the next getInstance() reads the file again.
    static void destroyInstance();

    RoleList() = default;
    ~RoleList() override;

    // The role with that id, or null.
    Role* getRoleByID(int id) const;
    // Deletes the roles held, then fills the map from a document root; the
    // first row of an id wins (later ones are logged and dropped).
    void initItemList(const rapidjson::Value* root, const std::string& source = "config/Role.json");
    void releaseItemList();

    const std::map<int, Role*>& getRoles() const { return _roles; }

private:
    std::map<int, Role*> _roles;  // owned
};
