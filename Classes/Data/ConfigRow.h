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
    // A JSON string "{1,2,3}" split on commas. Entries that are not whole
    // numbers within 32 bits (or a text that is not "{...}") are left out with
    // one error line naming the file, the row and the member.
    std::vector<int> getList(const char* key) const;
    // A JSON string "{x,y}" (mav::MavUtils::toPoint / toCCSize).
    stage::Vec2 getPoint(const char* key) const;
    stage::Size getSize(const char* key) const;

    bool has(const char* key) const { return find(key) != nullptr; }

private:
    const rapidjson::Value* find(const char* key) const;
    void wrongKind(const char* key, const char* expected) const;

    // "config/X.json: row N" for log lines (just the file outside forEachRow).
    std::string where() const;

    const rapidjson::Value& _row;
    std::string _source;
    size_t _rowNumber;  // from 1; 0 when not read through forEachRow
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

// The row forEachRow is reading, counted from 1 (0 outside it): log lines of
// the ConfigRow made for it name the row.
size_t currentRowNumber();
class RowScope {
public:
    explicit RowScope(size_t number);
    ~RowScope();
    RowScope(const RowScope&) = delete;
    RowScope& operator=(const RowScope&) = delete;

private:
    size_t _previous;
};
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
        RowScope scope(i + 1);
        f(row);
    }
}

}  // namespace config
