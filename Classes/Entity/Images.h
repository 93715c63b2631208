#pragma once
// A picture path by id ("config/Images.json"); the "Icons" lists name these.
#include <string>

#include <rapidjson/fwd.h>

class Images {
public:
    // One element of "config/Images.json"; a missing key gives its default, a value of the
    // wrong kind reads as absent (one log line naming `source` and the key).
    explicit Images(const rapidjson::Value& row, const std::string& source = "config/Images.json");
    virtual ~Images() = default;

    int ID = 0;        // picture id
    std::string Path;  // picture path under the resource folder
};
