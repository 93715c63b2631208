/*
 * Reads one chore station row into plain fields, with windowID as a list of integers.
 */
#include "Entity/Module.h"

#include "Data/ConfigRow.h"

Module::Module(const rapidjson::Value& row, const std::string& source) {
    ConfigRow r(row, source);
    ID = r.getInt("ID");
    Name = r.getText("Name");
    Key = r.getText("Key");
    IsUnlock = r.getFlag("IsUnlock");
    windowID = r.getList("windowID");
}
