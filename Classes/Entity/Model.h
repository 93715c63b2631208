#pragma once
// One pizza recipe ("config/Model.json").
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

class Model {
public:
    // One element of "config/Model.json"; a missing key gives its default, a value of the
    // wrong kind reads as absent (one log line naming `source` and the key).
    explicit Model(const rapidjson::Value& row, const std::string& source = "config/Model.json");
    virtual ~Model() = default;

    int ID = 0;
    std::string Note;          // label
    std::string Key;           // not used
    int Type = 0;              // not used
    int Floors = 0;            // not used
    std::vector<int> Icons;    // not used
    int MakeLv = 0;            // not used
    std::vector<int> Formula;  // FoodMaterials ids; an id may repeat
};
