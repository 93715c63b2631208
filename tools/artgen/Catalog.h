#pragma once
// What the resource folder asks for: every picture, sprite sheet and atlas
// page that something names, with where and how it is used.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace artgen {

// One place that names a picture.
struct Use {
    std::string from;             // the file that names it, relative to the resource folder (or source folder)
    std::string widget;           // widget name, config key, region or frame name
    std::string role;             // how: "image", "button", "pressed", "disabled", "loadingbar", "sprite", "panel",
                                  // "atlas", "config", "code", "particle", "region", "attachment", "frame"
    float width = 0, height = 0;  // the size it is shown at; 0 when not known
    bool tinted = false;          // the user multiplies it by a colour (draw it light)
};

struct PictureWant {
    std::string path;  // relative to the resource folder
    std::vector<Use> uses;
    std::string label;  // a readable name from the configuration ("Tomato"), may be empty
    // Number atlas: the glyphs in order and the cell size.
    std::string glyphs;
    int cellW = 0, cellH = 0;
    // Nine-slice insets in pixels (left, top, middle width, middle height), when a layout gives them.
    float cap[4] = {0, 0, 0, 0};
};

// A frame of a sprite sheet; x/y are set when an existing description places it.
struct FrameWant {
    std::string name;
    int x = -1, y = -1, w = 0, h = 0;
    bool rotated = false;
    std::string from;
};

struct SheetWant {
    std::string plist;    // relative to the resource folder
    std::string texture;  // the sheet picture, relative to the resource folder
    bool plistExists = false;
    bool textureExists = false;
    std::vector<FrameWant> frames;  // sorted by name, unique
    std::set<std::string> from;
};

// A region of a skeleton atlas page.
struct RegionWant {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    bool rotated = false;
    bool tinted = false;
};

struct PageWant {
    std::string path;   // the page picture, relative to the resource folder
    std::string atlas;  // the atlas file that names it
    int w = 0, h = 0;   // from the page's "size:" line, 0 when absent
    bool exists = false;
    std::vector<RegionWant> regions;
};

struct Catalog {
    std::map<std::string, PictureWant> pictures;
    std::map<std::string, SheetWant> sheets;
    std::map<std::string, PageWant> pages;
    // Readable names by picture path, from the configuration tables.
    std::map<std::string, std::string> labels;
    // Lines for the report: references that could not be used, files that are not ours to write.
    std::vector<std::string> notes;
    // Every frame name some existing sheet already provides.
    std::set<std::string> knownFrames;
    // Frame names layouts and armatures look up, with the largest size seen.
    std::map<std::string, FrameWant> frameRefs;
    // Sheets named by an armature file: sheet plist -> the display names it should hold.
    std::map<std::string, std::set<std::string>> armatureFrames;
};

}  // namespace artgen
