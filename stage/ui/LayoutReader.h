#pragma once
// Reads our JSON layout files (docs/layout-format.md) into widget trees and
// timelines.
//
// The game names layouts by their editor paths; the reader maps them to the
// authored files: "ui/X.csb" -> "ui/X.layout.json", "Minigames/X.json" ->
// "Minigames/X.layout.json" (any other extension is replaced the same way;
// a name already ending in ".layout.json" is used as is), found through the
// resource search paths.
//
// A missing or malformed file logs one line naming it and yields null. Bad
// values inside a readable file (a wrong type, an unknown kind) are skipped
// with defaults, and the file gets one log line with the count and the first
// problem. Nested layouts are read recursively; a nested file that cannot be
// read leaves an empty node named as in the outer file.
#include <memory>
#include <string>

#include "stage/scene/Node.h"

namespace stage::ui {

class ActionTimeline;
struct TimelineData;
class Widget;

class LayoutReader {
public:
    // The layout's root node (autoreleased), or null.
    static Node* createNode(const std::string& path);
    // The root when it is a widget, else null (logged).
    static Widget* createWidget(const std::string& path);
    // A new timeline of the layout (autoreleased, not running), or null when
    // the file is missing, malformed or has no timeline.
    static ActionTimeline* createTimeline(const std::string& path);
    // The parsed timeline data alone (shared, immutable), or null.
    static std::shared_ptr<const TimelineData> readTimelineData(const std::string& path);

    // The authored file name for an editor path.
    static std::string layoutFileFor(const std::string& path);

    // Lookups through Helper that found nothing, per layout file (the
    // editor path or the authored name); reset with resetMissedLookups.
    static int missedLookups(const std::string& path);
    static void countMissedLookup(const std::string& layoutFile);
    static void resetMissedLookups();
};

}  // namespace stage::ui
