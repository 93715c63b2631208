#pragma once
// One step of one scripted customer walk ("config/Path.json").
#include <string>

#include <rapidjson/fwd.h>

#include "stage/base/Geometry.h"

class Path {
public:
    // One element of "config/Path.json"; a missing key gives its default, a value of the
    // wrong kind reads as absent (one log line naming `source` and the key).
    explicit Path(const rapidjson::Value& row, const std::string& source = "config/Path.json");
    virtual ~Path() = default;

    int PathID = 0;        // the path the step belongs to
    int Index = 0;         // steps run in ascending Index
    int Action = 0;        // 0 place, 1 walk, 2 stand, 3 open door, 4 close door; else wait
    std::string Dot;       // "Dot_0" to "Dot_30" of the path layout
    stage::Vec2 position;  // the dot's position; (0, 0) when unknown
    int Zorder = 0;        // the customer's local z on this step
    int ScaleX = 0;        // 1 as drawn, -1 mirrored
    float Delay = 0.0f;    // wait after the step, seconds (the file gives tenths)
    int IsBack = 0;        // non-zero: walk with the back view
};
