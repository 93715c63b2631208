/*
 * Fills one item from its row, then checks the one rule that spans two members: the sound list
 * against its trigger type.
 */
#include "Entity/Item.h"

#include "Data/ConfigRow.h"
#include "stage/base/Log.h"

Item::Item(const rapidjson::Value& row, const std::string& source) {
    ConfigRow r(row, source);
    ID = r.getInt("ID");
    Scene = r.getInt("Scene");
    Name = r.getText("Name");
    IsUnlock = r.getFlag("IsUnlock");
    ItemKey = r.getText("ItemKey");
    Image = r.getText("Image", true);
    BlockName = r.getText("BlockName", true);
    AniType = r.getInt("AniType");
    CollisionType = r.getInt("CollisionType");
    TriggerAnimation = r.getInt("TriggerAnimation");
    StandScale = r.getHundredths("StandScale");
    TouchScale = r.getHundredths("TouchScale");
    TriggerType = r.getInt("TriggerType");
    ArmatureID = r.getInt("ArmatureID");
    TipsArmatureID = r.getInt("TipsArmatureID");
    GestureID = r.getInt("GestureID");
    SoundID = r.getList("SoundID");
    SoundTriggerType = r.getInt("SoundTriggerType");
    // Runs after both members are read. Type 1 loops the second entry, so with the list [7] the
    // row is logged and heldSoundID() gives 0, while [7, 8] gives 8.
    if (SoundTriggerType == 1 && SoundID.size() < 2)
        STAGE_LOG_ERROR("config",
                        "%s: item %d: member \"SoundID\" has fewer than two entries; the item has no held sound",
                        source.c_str(), ID);
}
