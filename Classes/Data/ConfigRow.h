#pragma once
// Typed reading of one row (a flat JSON object) of a configuration table.
//
// Keys match exactly (case-sensitive); the first occurrence of a key counts.
// A missing key gives the default of its kind: 0, false, 0.0, "", an empty
// list, (0, 0). A value of the wrong JSON kind (a text for an integer, a
// fraction, true for a flag, a number for a list...) reads as absent and
// writes one error line naming the file and the member, so a typo in the
// data never reaches RapidJSON's typed getters.
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "stage/base/Geometry.h"

class ConfigRow {
public:
    // `source` names the file in log lines. A row that is not an object
    // reads as empty.
    ConfigRow(const rapidjson::Value& row, const std::string& source);

    // A JSON integer within signed 32 bits.
    int getInt(const char* key) const;
    // Set when the integer is greater than 0.
    bool getFlag(const char* key) const;
    // A JSON integer n read as n / 100.
    float getHundredths(const char* key) const;
    // A JSON string copied unchanged; with `nullIsEmpty` the text "null"
    // reads as empty.
    std::string getText(const char* key, bool nullIsEmpty = false) const;
    // A JSON string "{1,2,3}" split on commas (mav::MavUtils::SplitStringToInt).
    std::vector<int> getList(const char* key) const;
    // A JSON string "{x,y}" (mav::MavUtils::toPoint / toCCSize).
    stage::Vec2 getPoint(const char* key) const;
    stage::Size getSize(const char* key) const;

    bool has(const char* key) const { return find(key) != nullptr; }

private:
    const rapidjson::Value* find(const char* key) const;
    void wrongKind(const char* key, const char* expected) const;

    const rapidjson::Value& _row;
    std::string _source;
};

namespace config {

// The rows of a table: the root array of the document, or null when there is
// no document or its root is not an array (one error line naming `source`
// for the latter; a missing or non-JSON file was already logged).
const rapidjson::Value* tableRows(const rapidjson::Value* root, const std::string& source);

// Calls f(element) for every object of the table in array order; an element
// that is not an object is skipped with one error line.
template <class F>
void forEachRow(const rapidjson::Value* root, const std::string& source, F&& f);

void logSkippedRow(const std::string& source, size_t index);
void logDuplicateId(const std::string& source, const char* key, int id);

template <class F>
void forEachRow(const rapidjson::Value* root, const std::string& source, F&& f) {
    const rapidjson::Value* rows = tableRows(root, source);
    if (!rows) return;
    for (rapidjson::SizeType i = 0; i < rows->Size(); ++i) {
        const rapidjson::Value& row = (*rows)[i];
        if (!row.IsObject()) {
            logSkippedRow(source, i);
            continue;
        }
        f(row);
    }
}

}  // namespace config
