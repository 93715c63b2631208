#pragma once
// An animation file by id ("config/Ani.json"): a layout with its timeline, or
// an armature file to register.
#include <string>

#include <rapidjson/fwd.h>

class Ani {
public:
    // One element of "config/Ani.json"; a missing key gives its default, a value of the
    // wrong kind reads as absent (one log line naming `source` and the key).
    explicit Ani(const rapidjson::Value& row, const std::string& source = "config/Ani.json");
    virtual ~Ani() = default;

    int ID = 0;            // animation id
    std::string FilePath;  // layout file, or armature file to register
    std::string FileName;  // armature to create (armature rows)
    std::string AniName;   // clip or movement to play
};
