/*
 * Fills one option from its row; Icons may stay empty, so readers must test it before taking the
 * first entry.
 */
#include "Entity/BoundingBox.h"

#include "Data/ConfigRow.h"

BoundingBox::BoundingBox(const rapidjson::Value& row, const std::string& source) {
    ConfigRow r(row, source);
    ID = r.getInt("ID");
    Name = r.getText("Name");
    Key = r.getText("Key");
    IsLock = r.getInt("IsLock");
    Type = r.getInt("Type");
    Icons = r.getList("Icons");
    Price = r.getInt("Price");
    UnlockLv = r.getInt("UnlockLv");
}
