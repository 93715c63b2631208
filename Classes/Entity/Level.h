#pragma once
// One player level ("config/Level.json").
#include <string>

#include <rapidjson/fwd.h>

class Level {
public:
    // One element of "config/Level.json"; a missing key gives its default, a value of the
    // wrong kind reads as absent (one log line naming `source` and the key).
    explicit Level(const rapidjson::Value& row, const std::string& source = "config/Level.json");
    virtual ~Level() = default;

    int ID = 0;        // level
    std::string Note;  // label
    int LvUpExp = 0;   // stars from this level to the next
};
