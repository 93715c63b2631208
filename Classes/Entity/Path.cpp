/*
 * Reads one walk step from its row; position is not set here, since the row gives just the dot's
 * name.
 */
#include "Entity/Path.h"

#include "Data/ConfigRow.h"

Path::Path(const rapidjson::Value& row, const std::string& source) {
    ConfigRow r(row, source);
    PathID = r.getInt("PathID");
    Index = r.getInt("Index");
    Action = r.getInt("Action");
    Dot = r.getText("Dot");
    Zorder = r.getInt("Zorder");
    ScaleX = r.getInt("ScaleX");
    // Dividing as float keeps the fraction: 25 in the file becomes 2.5 seconds, not 2.
    Delay = static_cast<float>(r.getInt("Delay")) / 10.0f;
    IsBack = r.getInt("IsBack");
}
