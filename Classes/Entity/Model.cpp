/*
 * Copies one recipe row into plain fields; Icons and Formula are read as integer lists, the rest
 * as single values.
 */
#include "Entity/Model.h"

#include "Data/ConfigRow.h"

Model::Model(const rapidjson::Value& row, const std::string& source) {
    ConfigRow r(row, source);
    ID = r.getInt("ID");
    Note = r.getText("Note");
    Key = r.getText("Key");
    Type = r.getInt("Type");
    Floors = r.getInt("Floors");
    Icons = r.getList("Icons");
    MakeLv = r.getInt("MakeLv");
    Formula = r.getList("Formula");
}
