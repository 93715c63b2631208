/*
 * Reads sprite sheet rows and builds the path of each sheet's description. loadAll() allocates one
 * record per row it is given.
 */
#include "Entity/Resource.h"

#include "Data/ConfigDataCenter.h"
#include "Data/ConfigRow.h"

Resource::Resource(const rapidjson::Value& row, const std::string& source) {
    ConfigRow r(row, source);
    ID = r.getInt("ID");
    Name = r.getText("Name");
    Dir = r.getText("Dir");
    File = r.getText("File", true);
    Scene = r.getInt("Scene");
}

std::vector<Resource*> Resource::loadAll() {
    std::vector<Resource*> rows;
    const std::string source = ConfigDataCenter::kGather;
    config::forEachRow(ConfigDataCenter::getInstance()->gather(), source,
                       [&](const rapidjson::Value& row) { rows.push_back(new Resource(row, source)); });
    return rows;
}

std::string Resource::plistPath() const {
    if (File.empty()) return {};
    // No separator is added: Dir "ui/" with File "hall" gives "ui/hall.plist", but "ui" would give
    // "uihall.plist".
    return Dir + File + ".plist";
}
