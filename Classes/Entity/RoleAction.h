#pragma once
// One numbered action of one role ("config/RoleAction.json").
#include <string>

#include <rapidjson/fwd.h>

class RoleAction {
public:
    // One element of "config/RoleAction.json"; a missing key gives its default, a value of the
    // wrong kind reads as absent (one log line naming `source` and the key).
    explicit RoleAction(const rapidjson::Value& row, const std::string& source = "config/RoleAction.json");
    virtual ~RoleAction() = default;

    int ID = 0;              // the role id (not an id of its own)
    std::string Name;        // description
    std::string ActionName;  // animation name in the role's skeleton
    int ActionID = 0;        // action number within the role
};
