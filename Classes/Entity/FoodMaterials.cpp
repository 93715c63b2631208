/*
 * Fills one ingredient from its row by named keys, so their order in the file is free; Type and
 * DisposeType are stored without a range check.
 */
#include "Entity/FoodMaterials.h"

#include "Data/ConfigRow.h"

FoodMaterials::FoodMaterials(const rapidjson::Value& row, const std::string& source) {
    ConfigRow r(row, source);
    ID = r.getInt("ID");
    Note = r.getText("Note");
    Key = r.getText("Key");
    IsLock = r.getInt("IsLock");
    Type = r.getInt("Type");
    IconPath = r.getText("IconPath");
    Icons = r.getList("Icons");
    UnlockLv = r.getInt("UnlockLv");
    DisposeType = r.getInt("DisposeType");
    Price = r.getInt("Price");
    Profit = r.getInt("Profit");
}
