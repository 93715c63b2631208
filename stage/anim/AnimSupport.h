#pragma once
// Small pieces shared by the animation loaders and nodes (not public API).
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "stage/base/Geometry.h"

namespace stage::anim_support {

// True the first time (domain, key) is asked for: missing and malformed data
// is logged once. Each caller names its own domain so keys never mix.
inline bool firstReport(const char* domain, const std::string& key) {
    static std::set<std::string> seen;
    return seen.insert(std::string(domain) + '\0' + key).second;
}

// "a/b/c.json" -> "a/b/"; "" when the path has no folder.
inline std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Index of the first item with that name, or -1.
template <class Items>
int indexByName(const Items& items, const std::string& name) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return static_cast<int>(i);
    return -1;
}

// The first item with that name, or null.
template <class Items>
const typename Items::value_type* findByName(const Items& items, const std::string& name) {
    for (const auto& item : items)
        if (item.name == name) return &item;
    return nullptr;
}

// Scale, then clockwise rotation (degrees), then translation: the engine's node convention.
inline AffineTransform scaleRotateTranslate(float x, float y, float rotationCw, float sx, float sy) {
    const float r = rotationCw * (std::numbers::pi_v<float> / 180.0f);
    const float c = std::cos(r), s = std::sin(r);
    return {c * sx, -s * sx, s * sy, c * sy, x, y};
}

// The box around every rectangle added; zero when none was.
class BoundsBuilder {
public:
    void add(const Rect& r) {
        if (!any_) {
            minX_ = r.getMinX();
            minY_ = r.getMinY();
            maxX_ = r.getMaxX();
            maxY_ = r.getMaxY();
            any_ = true;
        } else {
            minX_ = std::min(minX_, r.getMinX());
            minY_ = std::min(minY_, r.getMinY());
            maxX_ = std::max(maxX_, r.getMaxX());
            maxY_ = std::max(maxY_, r.getMaxY());
        }
    }
    Rect result() const { return any_ ? Rect(minX_, minY_, maxX_ - minX_, maxY_ - minY_) : Rect::ZERO; }

private:
    bool any_ = false;
    float minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
};

// ---- JSON fields: a missing key or a value of the wrong type reads as the default.
using JValue = rapidjson::Value;

inline float getFloat(const JValue& o, const char* key, float def) {
    if (!o.IsObject()) return def;
    auto it = o.FindMember(key);
    if (it == o.MemberEnd() || !it->value.IsNumber()) return def;
    float v = it->value.GetFloat();
    return std::isfinite(v) ? v : def;
}

inline std::string getString(const JValue& o, const char* key, const std::string& def = {}) {
    if (!o.IsObject()) return def;
    auto it = o.FindMember(key);
    if (it == o.MemberEnd() || !it->value.IsString()) return def;
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

}  // namespace stage::anim_support
