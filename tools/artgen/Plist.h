#pragma once
// A small XML property-list reader (particle files, sprite-sheet
// descriptions) and the sprite-sheet description writer.
#include <string>
#include <utility>
#include <vector>

namespace artgen {

struct PValue {
    enum Type { NONE, DICT, ARRAY, STRING, NUMBER, BOOL } type = NONE;
    std::string text;
    double number = 0;
    bool flag = false;
    std::vector<std::pair<std::string, PValue>> dict;
    std::vector<PValue> array;

    const PValue* get(const std::string& key) const;
    std::string str(const std::string& key) const;  // string value of a key, or ""
};

// The top dictionary of a property list; false when the text is not one.
bool parsePlist(const std::string& xml, PValue& top);

// Numbers in order from a "{{x,y},{w,h}}"-style string.
std::vector<double> plistNumbers(const std::string& s);

struct SheetFrame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

// A format-2 description of frames placed upright in `texture` (a file name
// next to the plist) of texW x texH pixels.
std::string writeSheetPlist(const std::vector<SheetFrame>& frames, const std::string& texture, int texW, int texH);

}  // namespace artgen
