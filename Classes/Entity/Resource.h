#pragma once
// One sprite sheet of "config/Gather.json": a ".plist" description and its
// texture, grouped by the scene that needs it.
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

// Scene number of a sheet ("Scene" column). The loading screen's sheets are
// scene 2.
using Resource_EnumID = int;
constexpr Resource_EnumID RESOURCE_SCENE_LOADING = 2;

class Resource {
public:
    // Builds the record from one element of the file's array. A member of the
    // wrong kind reads as absent (one log line naming `source` and the key).
    explicit Resource(const rapidjson::Value& row, const std::string& source = "config/Gather.json");

    // Every row of "config/Gather.json" in file order, read through the
    // document cache. The caller owns the records (delete them). A missing
    // or malformed file, or a root that is not an array, gives an empty list
    // and one log line; elements that are not objects are skipped.
    static std::vector<Resource*> loadAll();

    // "Dir" + "File" + ".plist", the sheet description relative to the
    // resource folder; empty when the row has no sheet. The game's rows keep
    // "Dir" empty, so this is also "File" + ".plist".
    std::string plistPath() const;
    bool hasSheet() const { return !File.empty(); }

    int ID = 0;
    std::string Name;  // description only
    std::string Dir;   // folder part, ending with its separator (or empty)
    std::string File;  // sheet name without extension; "null" reads as empty
    Resource_EnumID Scene = 0;
};
