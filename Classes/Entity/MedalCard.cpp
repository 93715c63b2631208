/*
 * Reads one medal card row into plain fields, with IsLock taken as a flag.
 */
#include "Entity/MedalCard.h"

#include "Data/ConfigRow.h"

MedalCard::MedalCard(const rapidjson::Value& row, const std::string& source) {
    ConfigRow r(row, source);
    ID = r.getInt("ID");
    Name = r.getText("Name");
    Key = r.getText("Key");
    IsLock = r.getFlag("IsLock");
    Icon = r.getText("Icon");
}
