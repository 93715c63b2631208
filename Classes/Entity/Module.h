#pragma once
// One chore station of the hall ("config/Module.json").
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

class Module {
public:
    // One element of "config/Module.json"; a missing key gives its default, a value of the
    // wrong kind reads as absent (one log line naming `source` and the key).
    explicit Module(const rapidjson::Value& row, const std::string& source = "config/Module.json");
    virtual ~Module() = default;

    int ID = 0;                 // chore id
    std::string Name;           // label only
    std::string Key;            // not used
    bool IsUnlock = false;      // not used
    std::vector<int> windowID;  // window ids of its forms; the first is its own
};
