/*
 * Copies one animation row into plain members, so the record no longer needs the JSON document.
 */
#include "Entity/Ani.h"

#include "Data/ConfigRow.h"

Ani::Ani(const rapidjson::Value& row, const std::string& source) {
    ConfigRow r(row, source);
    ID = r.getInt("ID");
    FilePath = r.getText("FilePath");
    FileName = r.getText("FileName");
    AniName = r.getText("AniName");
}
