#pragma once
// The numbered actions of every role ("config/RoleAction.json"), read on
// first use.
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

#include "Entity/RoleAction.h"
#include "stage/base/Ref.h"

class RoleActionList : public stage::Ref {
public:
    static RoleActionList* getInstance();
    // Tests: drops the registry so the next getInstance() reads the file again.
    static void destroyInstance();

    RoleActionList() = default;
    ~RoleActionList() override;

    // The first row in file order of that role and action number, or null.
    RoleAction* getRoleActionByID(int role, int action) const;
    // Deletes the actions held, then appends every row of a document root;
    // a repeated (role, action) pair is logged, and the first row wins.
    void initItemList(const rapidjson::Value* root, const std::string& source = "config/RoleAction.json");
    void releaseItemList();

    const std::vector<RoleAction*>& getRoleActions() const { return _actions; }

private:
    std::vector<RoleAction*> _actions;  // owned, file order
};
