/*
 * Copies one table row into plain fields, each read by its key through ConfigRow.
 */
#include "Entity/RoleAction.h"

#include "Data/ConfigRow.h"

RoleAction::RoleAction(const rapidjson::Value& row, const std::string& source) {
    ConfigRow r(row, source);
    ID = r.getInt("ID");
    Name = r.getText("Name");
    ActionName = r.getText("ActionName");
    ActionID = r.getInt("ActionID");
}
