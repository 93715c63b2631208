/*
 * Reads one login day's reward from its configuration row into plain fields, storing BonusType
 * unchecked beside the BonusID it qualifies.
 */
#include "Entity/LoginRewardItem.h"

#include "Data/ConfigRow.h"

LoginRewardItem::LoginRewardItem(const rapidjson::Value& row, const std::string& source) {
    ConfigRow r(row, source);
    LoginRewardID = r.getInt("LoginRewardID");
    Name = r.getText("Name");
    ItemKey = r.getText("ItemKey");
    BonusType = r.getInt("BonusType");
    BonusID = r.getInt("BonusID");
    Number = r.getInt("Number");
}
