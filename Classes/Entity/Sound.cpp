/*
 * Reads one sound row into fields and joins folder and file name on request.
 */
#include "Entity/Sound.h"

#include "Data/ConfigRow.h"

Sound::Sound(const rapidjson::Value& row, const std::string& source) {
    ConfigRow r(row, source);
    SoundID = r.getInt("SoundID");
    SoundKey = r.getText("SoundKey");
    SoundName = r.getText("SoundName");
    SceneID = r.getInt("SceneID");
    IsLoop = r.getInt("IsLoop");
    IsMusic = r.getFlag("IsMusic");
    IosFile = r.getText("IosFile");
    AndroidFile = r.getText("AndroidFile");
    MusicFile = r.getText("MusicFile", true);
}

std::string Sound::soundFile() const {
    // Tested first: a row with a folder but no file would otherwise give a path ending in a bare
    // ".ogg".
    if (MusicFile.empty()) return {};
    return AndroidFile + MusicFile + ".ogg";
}
