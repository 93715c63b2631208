#pragma once
// Text helpers for the point, size, rectangle and list texts of the
// configuration files and of the widgets' home points.
//
// A list text is a run of items in braces: "{1,2,3}". Splitting takes what
// follows a leading "{" up to the first "}" (or the end), appends the
// delimiter and cuts at every occurrence of the whole delimiter, so "{1,,2}"
// gives "1", "" and "2". A text that does not start with "{", the text "{}",
// a null text and an empty delimiter give an empty list.
#include <string>
#include <vector>

#include "stage/base/Geometry.h"

namespace mav {

class MavUtils {
public:
    // "{%f,%f}" of x and y.
    static std::string pointToString(const stage::Vec2& p);
    // "{%g,%g}"; (0, 0) for null; a number that does not parse stays 0.
    static stage::Vec2 toPoint(const char* text);
    static stage::Vec2 toPoint(const std::string& text) { return toPoint(text.c_str()); }
    static stage::Size toCCSize(const char* text);
    static stage::Size toCCSize(const std::string& text) { return toCCSize(text.c_str()); }
    static stage::Size toSize(const char* text) { return toCCSize(text); }
    static stage::Size toSize(const std::string& text) { return toCCSize(text.c_str()); }
    // "{%g,%g,%g,%g}" of x, y, width, height; zero for null.
    static stage::Rect toRect(const char* text);
    static stage::Rect toRect(const std::string& text) { return toRect(text.c_str()); }

    static std::vector<std::string> SplitString(const char* text, const char* delimiter);
    static std::vector<std::string> SplitString(const std::string& text, const std::string& delimiter) {
        return SplitString(text.c_str(), delimiter.c_str());
    }
    // Items read as C atoi / atof: an empty or non-numeric item gives 0.
    static std::vector<int> SplitStringToInt(const char* text, const char* delimiter);
    static std::vector<int> SplitStringToInt(const std::string& text, const std::string& delimiter) {
        return SplitStringToInt(text.c_str(), delimiter.c_str());
    }
    static std::vector<float> SplitStringToFloat(const char* text, const char* delimiter);
    static std::vector<float> SplitStringToFloat(const std::string& text, const std::string& delimiter) {
        return SplitStringToFloat(text.c_str(), delimiter.c_str());
    }

    // Local time as "%d%02d%02d%02d%02d%02d" (year, month, day, hour, minute, second).
    static std::string getcurrTime();
    // Whole hours, minutes within the hour, seconds within the minute of a
    // second count, two digits at least.
    static std::string toStringForHourTime(float seconds);
    static std::string toStringForMinuteTime(float seconds);
    static std::string toStringForSecondTime(float seconds);
};

}  // namespace mav
