/*
 * Converts between the braced texts of configuration data and geometry or number values, and
 * formats clock times. Points, sizes and rectangles are scanned straight from the text, while the
 * int and float lists first go through the string splitter and then convert item by item. No state
 * is kept between calls.
 */
#include "Utils/MavUtils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "stage/base/Clock.h"

namespace mav {
namespace {

std::tm localNow() {
    std::time_t t = static_cast<std::time_t>(stage::Clock::epochSeconds());
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

// The width 2 is a minimum: 5 gives "05", 100 gives "100".
std::string twoDigits(long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld", v);
    return buf;
}

}  // namespace

std::string MavUtils::pointToString(const stage::Vec2& p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "{%f,%f}", static_cast<double>(p.x), static_cast<double>(p.y));
    return buf;
}

stage::Vec2 MavUtils::toPoint(const char* text) {
    float x = 0, y = 0;
    // Scanning stops at the first mismatch and keeps what was already read, so "{3,x}" gives (3,
    // 0).
    if (text) std::sscanf(text, "{%g,%g}", &x, &y);
    return {x, y};
}

stage::Size MavUtils::toCCSize(const char* text) {
    float w = 0, h = 0;
    if (text) std::sscanf(text, "{%g,%g}", &w, &h);
    return {w, h};
}

stage::Rect MavUtils::toRect(const char* text) {
    float x = 0, y = 0, w = 0, h = 0;
    if (text) std::sscanf(text, "{%g,%g,%g,%g}", &x, &y, &w, &h);
    return {x, y, w, h};
}

std::vector<std::string> MavUtils::SplitString(const char* text, const char* delimiter) {
    std::vector<std::string> items;
    // An empty delimiter must be refused: it would match at every position without moving `from`,
    // and the loop below would never end.
    if (!text || !delimiter || !*delimiter || text[0] != '{') return items;
    // The whole list is taken, however long: no data list is cut short.
    std::string_view rest(text + 1);
    size_t close = rest.find('}');
    std::string body(rest.substr(0, close));
    // Tested before the delimiter is appended; otherwise "{}" would yield one empty item.
    if (body.empty()) return items;
    const std::string delim(delimiter);
    // The closing delimiter lets the loop emit the last item too: "1,2" becomes "1,2,", cut at 1
    // and 3.
    body += delim;
    size_t from = 0;
    for (size_t at = body.find(delim, from); at != std::string::npos; at = body.find(delim, from)) {
        items.emplace_back(body, from, at - from);
        from = at + delim.size();
    }
    return items;
}

std::vector<int> MavUtils::SplitStringToInt(const char* text, const char* delimiter) {
    std::vector<int> out;
    for (const std::string& s : SplitString(text, delimiter)) out.push_back(std::atoi(s.c_str()));
    return out;
}

std::vector<float> MavUtils::SplitStringToFloat(const char* text, const char* delimiter) {
    std::vector<float> out;
    for (const std::string& s : SplitString(text, delimiter)) out.push_back(static_cast<float>(std::atof(s.c_str())));
    return out;
}

std::string MavUtils::getcurrTime() {
    std::tm t = localNow();
    char buf[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    std::snprintf(buf, sizeof buf, "%d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec);
    return buf;
}

// The fraction is dropped first and hours do not wrap at a day: 90000.5 gives "25".
std::string MavUtils::toStringForHourTime(float seconds) { return twoDigits(static_cast<long>(seconds) / 3600); }

// For 3725 s, 3725 / 60 is 62 and 62 % 60 gives "02".
std::string MavUtils::toStringForMinuteTime(float seconds) { return twoDigits(static_cast<long>(seconds) / 60 % 60); }

std::string MavUtils::toStringForSecondTime(float seconds) { return twoDigits(static_cast<long>(seconds) % 60); }

}  // namespace mav
