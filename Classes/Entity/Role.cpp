/*
 * Reads one kind of customer from its configuration row into plain fields: numbers, texts, a size
 * and several points. Type stays a raw integer, so a value outside ERoleType is kept as given.
 */
#include "Entity/Role.h"

#include "Data/ConfigRow.h"

Role::Role(const rapidjson::Value& row, const std::string& source) {
    ConfigRow r(row, source);
    ID = r.getInt("ID");
    Name = r.getText("Name");
    Type = r.getInt("Type");
    Json = r.getText("Json");
    Atals = r.getText("Atals");
    DefaultActionID = r.getInt("DefaultActionID");
    Size = r.getSize("Size");
    ClothPos = r.getPoint("ClothPos");
    RateStarPos = r.getPoint("RateStarPos");
    SelectUIPos = r.getPoint("SelectUIPos");
    CheckOutPos1 = r.getPoint("CheckOutPos1");
    CheckOutPos2 = r.getPoint("CheckOutPos2");
    WaitSoundID = r.getInt("WaitSoundID");
    WrongSoundID = r.getInt("WrongSoundID");
    ThanksSoundID = r.getInt("ThanksSoundID");
    DespairSoundID = r.getInt("DespairSoundID");
    ByeSoundID = r.getInt("ByeSoundID");
    Icon = r.getText("Icon");
}
