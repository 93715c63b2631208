/*
 * Copies a picture's id and path from its row; no picture is loaded here.
 */
#include "Entity/Images.h"

#include "Data/ConfigRow.h"

Images::Images(const rapidjson::Value& row, const std::string& source) {
    ConfigRow r(row, source);
    ID = r.getInt("ID");
    Path = r.getText("Path");
}
