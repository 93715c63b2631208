/*
 * Copies one level's row into plain fields through a ConfigRow reader.
 */
#include "Entity/Level.h"

#include "Data/ConfigRow.h"

Level::Level(const rapidjson::Value& row, const std::string& source) {
    ConfigRow r(row, source);
    ID = r.getInt("ID");
    Note = r.getText("Note");
    LvUpExp = r.getInt("LvUpExp");
}
