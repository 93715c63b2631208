#include "Data/ConfigRow.h"

#include "Utils/MavUtils.h"
#include "stage/base/Log.h"

namespace {
constexpr const char* kTag = "config";
}  // namespace

ConfigRow::ConfigRow(const rapidjson::Value& row, const std::string& source) : _row(row), _source(source) {}

const rapidjson::Value* ConfigRow::find(const char* key) const {
    if (!_row.IsObject()) return nullptr;
    // FindMember returns the first member of that name.
    auto it = _row.FindMember(key);
    return it == _row.MemberEnd() ? nullptr : &it->value;
}

void ConfigRow::wrongKind(const char* key, const char* expected) const {
    STAGE_LOG_ERROR(kTag, "%s: member \"%s\" is not %s; read as absent", _source.c_str(), key, expected);
}

int ConfigRow::getInt(const char* key) const {
    const rapidjson::Value* v = find(key);
    if (!v) return 0;
    if (!v->IsInt()) {
        wrongKind(key, "a 32-bit integer");
        return 0;
    }
    return v->GetInt();
}

bool ConfigRow::getFlag(const char* key) const { return getInt(key) > 0; }

float ConfigRow::getHundredths(const char* key) const { return static_cast<float>(getInt(key)) / 100.0f; }

std::string ConfigRow::getText(const char* key, bool nullIsEmpty) const {
    const rapidjson::Value* v = find(key);
    if (!v) return {};
    if (!v->IsString()) {
        wrongKind(key, "a text");
        return {};
    }
    std::string text(v->GetString(), v->GetStringLength());
    if (nullIsEmpty && text == "null") text.clear();
    return text;
}

std::vector<int> ConfigRow::getList(const char* key) const {
    const rapidjson::Value* v = find(key);
    if (!v) return {};
    if (!v->IsString()) {
        wrongKind(key, "a list text");
        return {};
    }
    return mav::MavUtils::SplitStringToInt(v->GetString(), ",");
}

stage::Vec2 ConfigRow::getPoint(const char* key) const {
    const rapidjson::Value* v = find(key);
    if (!v) return {};
    if (!v->IsString()) {
        wrongKind(key, "a point text");
        return {};
    }
    return mav::MavUtils::toPoint(v->GetString());
}

stage::Size ConfigRow::getSize(const char* key) const {
    const rapidjson::Value* v = find(key);
    if (!v) return {};
    if (!v->IsString()) {
        wrongKind(key, "a size text");
        return {};
    }
    return mav::MavUtils::toCCSize(v->GetString());
}

namespace config {

const rapidjson::Value* tableRows(const rapidjson::Value* root, const std::string& source) {
    if (!root) return nullptr;
    if (!root->IsArray()) {
        STAGE_LOG_ERROR(kTag, "%s: the root is not an array; the table stays empty", source.c_str());
        return nullptr;
    }
    return root;
}

void logSkippedRow(const std::string& source, size_t index) {
    STAGE_LOG_ERROR(kTag, "%s: element %zu is not an object; skipped", source.c_str(), index);
}

void logDuplicateId(const std::string& source, const char* key, int id) {
    STAGE_LOG_ERROR(kTag, "%s: \"%s\" %d appears again; the first row is used", source.c_str(), key, id);
}

}  // namespace config
