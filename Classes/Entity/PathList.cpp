/*
 * Builds the customer walks by joining two sources: named dots from the UI layout and step rows
 * from the path table. getInstance() loads both on first use; the constructor then checks each
 * step, gives it its dot's position and stores it in file order. getPathListByID() later picks out
 * one path and sorts a separate list of pointers, so the steps still belong to the registry and
 * must not be deleted by callers or used after it is gone.
 */
#include "Entity/PathList.h"

#include <algorithm>
#include <set>

#include "Data/ConfigDataCenter.h"
#include "Data/ConfigRow.h"
#include "stage/base/Log.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"

namespace {
PathList* sInstance = nullptr;
}

bool mySort(Path* a, Path* b) { return a->Index < b->Index; }

PathList* PathList::getInstance() {
    if (!sInstance) sInstance = new PathList(ConfigDataCenter::getInstance()->path(), loadDots());
    return sInstance;
}

void PathList::destroyInstance() {
    if (sInstance) sInstance->release();
    sInstance = nullptr;
}

std::map<std::string, stage::Vec2> PathList::loadDots(const std::string& layout) {
    std::map<std::string, stage::Vec2> found;
    stage::Node* root = stage::ui::LayoutReader::createNode(layout);  // logs when unreadable
    if (!root) return found;
    // Holds a reference until the function returns, so the panel and dots stay valid during the
    // search; the positions are copied into the map and outlive the tree.
    stage::RefPtr<stage::Node> keep(root);
    stage::Node* panel = stage::ui::Helper::seekNodeByName(root, kPanel);
    if (!panel) {
        STAGE_LOG_ERROR("config", "%s: no \"%s\"; customers have no walking dots", layout.c_str(), kPanel);
        return found;
    }
    for (int n = 0; n < kDotCount; ++n) {
        const std::string name = "Dot_" + std::to_string(n);
        // A dot absent from the panel is skipped without a log line; the constructor reports it if
        // a step names it.
        if (stage::Node* dot = stage::ui::Helper::seekNodeByName(panel, name)) found[name] = dot->getPosition();
    }
    return found;
}

PathList::PathList(const rapidjson::Value* root, std::map<std::string, stage::Vec2> dotsByName,
                   const std::string& source)
    : dots(std::move(dotsByName)) {
    std::set<std::string> unknown;
    config::forEachRow(root, source, [&](const rapidjson::Value& row) {
        auto* step = new Path(row, source);
        // Values of the right kind but out of range (a wrong kind was logged
        // by the row already).
        const size_t rowNumber = config::currentRowNumber();
        // The IsInt() test tells a real 0 or negative number from the default left by a missing or
        // mistyped key. The step is stored either way.
        if (step->PathID <= 0 && row.HasMember("PathID") && row["PathID"].IsInt())
            STAGE_LOG_ERROR("config",
                            "%s: row %zu: member \"PathID\" is %d; paths are numbered from 1, no customer walks it",
                            source.c_str(), rowNumber, step->PathID);
        // Delay is already in seconds here: 700 in the file is 70 s and is held to 60, while -5 is
        // -0.5 s and becomes 0.
        if (!(step->Delay >= 0 && step->Delay <= kMaxDelay)) {
            const float held = step->Delay > 0 ? kMaxDelay : 0.0f;
            STAGE_LOG_ERROR("config", "%s: row %zu: member \"Delay\" is %g s; waiting %g s", source.c_str(), rowNumber,
                            static_cast<double>(step->Delay), static_cast<double>(held));
            step->Delay = held;
        }
        // The value is logged but stays as read, so a ScaleX of 0 reaches the walkers as 0.
        if (step->ScaleX != 1 && step->ScaleX != -1 && row.HasMember("ScaleX") && row["ScaleX"].IsInt())
            STAGE_LOG_ERROR("config", "%s: row %zu: member \"ScaleX\" is %d, not 1 or -1; the customer faces %s",
                            source.c_str(), rowNumber, step->ScaleX, step->ScaleX < 0 ? "left (-1)" : "right (1)");
        // The empty test comes before the insert, so a failed layout adds no line per step.
        // Otherwise insert() reports true for the first use of a name, and later steps with it
        // stay quiet.
        if (auto it = dots.find(step->Dot); it != dots.end()) {
            step->position = it->second;
        } else if (!dots.empty() && unknown.insert(step->Dot).second) {
            // With no dots at all the layout itself was reported.
            STAGE_LOG_ERROR("config", "%s: path %d: dot \"%s\" is not in %s; the step stands at (0, 0)", source.c_str(),
                            step->PathID, step->Dot.c_str(), kLayout);
        }
        _paths.push_back(step);
    });
    if (_paths.empty()) return;  // a missing or empty table was logged as a whole
    for (int id = 1; id <= kWalkedPaths; ++id)
        if (std::none_of(_paths.begin(), _paths.end(), [id](const Path* p) { return p->PathID == id; }))
            STAGE_LOG_ERROR("config", "%s: path %d has no steps; its customers stop where they stand", source.c_str(),
                            id);
}

PathList::~PathList() {
    for (Path* p : _paths) delete p;
}

std::vector<Path*> PathList::getPathListByID(int id) const {
    std::vector<Path*> steps;
    for (Path* p : _paths)
        if (p->PathID == id) steps.push_back(p);
    // Stable, so steps that share an Index keep their file order.
    std::stable_sort(steps.begin(), steps.end(), mySort);
    return steps;
}
