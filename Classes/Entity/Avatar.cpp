/*
 * Fills one avatar part from its row. ClassID is not checked against EAvatarClass, so a row
 * without it reads as 0, a suit.
 */
#include "Entity/Avatar.h"

#include "Data/ConfigRow.h"

Avatar::Avatar(const rapidjson::Value& row, const std::string& source) {
    ConfigRow r(row, source);
    AvatarID = r.getInt("AvatarID");
    ClassID = r.getInt("ClassID");
    Index = r.getInt("Index");
    Name = r.getText("Name");
    UIIcon = r.getText("UIIcon");
    AniIcon = r.getText("AniIcon");
    IsLock = r.getInt("IsLock");
    ItemKey = r.getText("ItemKey");
    Price = r.getInt("Price");
    UnlockLv = r.getInt("UnlockLv");
}
