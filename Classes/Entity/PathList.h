#pragma once
// The scripted customer walks of "config/Path.json": numbered paths made of
// ordered steps, each tied to a named dot ("Dot_0" to "Dot_30") of the path
// layout "ui/UI_Hall_Path.csb" (panel "Panel_Path"), whose positions are in
// the coordinates of the layer that holds the customers.
#include <map>
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

#include "Entity/Path.h"
#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"

// Orders steps by ascending Index.
bool mySort(Path* a, Path* b);

class PathList : public stage::Ref {
public:
    static constexpr const char* kLayout = "ui/UI_Hall_Path.csb";
    static constexpr const char* kPanel = "Panel_Path";
    static constexpr int kDotCount = 31;
    // Paths 1 to 12 are walked: in path 2p - 1 and out path 2p of the six pairs.
    static constexpr int kWalkedPaths = 12;
    // Longest wait after a step, seconds; the game's own are under one.
    static constexpr float kMaxDelay = 60.0f;

    // Built on first use from the path layout's dots and the path table.
    static PathList* getInstance();
    // Tests: drops the registry so the next getInstance() reads again.
    static void destroyInstance();

    // The dots "Dot_0" to "Dot_30" found under "Panel_Path" of the layout,
    // by name, at their positions in their parent. A layout that cannot be
    // read gives no dots (one log line).
    static std::map<std::string, stage::Vec2> loadDots(const std::string& layout = kLayout);

    // Steps of a document root, each resolved against `dots` (a name not
    // among them keeps (0, 0), logged once per name). A Delay outside 0 to
    // kMaxDelay is held within it; a PathID below 1 and a ScaleX other than 1
    // or -1 (walkers take its sign) are logged with the row, and so is a
    // walked path left without steps.
    PathList(const rapidjson::Value* root, std::map<std::string, stage::Vec2> dots,
             const std::string& source = "config/Path.json");
    ~PathList() override;

    // A new list of the steps of the path, sorted by Index; empty when none.
    std::vector<Path*> getPathListByID(int id) const;

    const std::map<std::string, stage::Vec2>& getDots() const { return dots; }
    const std::vector<Path*>& getAllPaths() const { return _paths; }

private:
    std::vector<Path*> _paths;  // owned, file order
    std::map<std::string, stage::Vec2> dots;
};
