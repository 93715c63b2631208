#pragma once
// One row of the sound table "config/Sound.json".
#include <string>

#include <rapidjson/fwd.h>

// A sound id: the "SoundID" of a row of the sound table.
using RES_SOUND_ID = int;

class Sound {
public:
    // Builds the record from one element of the file's array. A member of the
    // wrong kind reads as absent (one log line naming `source` and the key).
    explicit Sound(const rapidjson::Value& row, const std::string& source = "config/Sound.json");

    // "AndroidFile" + "MusicFile" + ".ogg", relative to the resource folder;
    // empty when the row has no file ("MusicFile" "null" or empty).
    std::string soundFile() const;

    RES_SOUND_ID SoundID = 0;
    std::string SoundKey;   // symbolic name only
    std::string SoundName;  // description only
    int SceneID = 0;
    int IsLoop = 0;  // stored, not used: music always loops
    bool IsMusic = false;
    std::string IosFile;      // the other platform's file, not used here
    std::string AndroidFile;  // folder part, ending with its separator
    std::string MusicFile;    // file name without extension; "null" reads as empty
};
