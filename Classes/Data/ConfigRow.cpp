/*
 * Reads typed members out of table rows, turning bad data into a default and a log line. The
 * getters share one path: find() looks up the member, the JSON kind is checked, and wrongKind()
 * reports a mismatch before the default is returned. Row numbers for the log travel through a
 * global that RowScope sets around each row and the ConfigRow constructor copies. A ConfigRow
 * refers to its JSON value without copying it, so the document must outlive it.
 */
#include "Data/ConfigRow.h"

#include <charconv>
#include <string_view>

#include "Utils/MavUtils.h"
#include "stage/base/Log.h"

namespace {
constexpr const char* kTag = "config";
// Process-wide, so it follows one table reader at a time; 0 means no row is being read.
size_t gRowNumber = 0;

bool isSpace(char c) { return c == ' ' || c == '\t'; }

// One entry of a list, read as it always was (the leading number, 0 when
// there is none); false when the entry is anything but a whole number in int
// range with spaces around it (out of range reads 0).
bool parseEntry(std::string_view s, int& out) {
    // " 12 " gives 12 and true, "12a" gives 12 and false, "x" gives 0 and false.
    out = 0;
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus, so the plus is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // On failure from_chars leaves n alone, and out keeps its 0.
    if (ec == std::errc()) out = n;
    return ec == std::errc() && end == s.data() + s.size();
}

std::string joined(const std::vector<int>& list) {
    std::string s;
    for (size_t i = 0; i < list.size(); ++i) s += (i ? "," : "") + std::to_string(list[i]);
    return s;
}

}  // namespace

// The number is copied now, so a row object used after its scope has ended still logs the right
// row.
ConfigRow::ConfigRow(const rapidjson::Value& row, const std::string& source)
    : _row(row), _source(source), _rowNumber(config::currentRowNumber()) {}

std::string ConfigRow::where() const { return _rowNumber ? _source + ": row " + std::to_string(_rowNumber) : _source; }

const rapidjson::Value* ConfigRow::find(const char* key) const {
    // FindMember may only be called on an object; this check lets any other row read as empty.
    if (!_row.IsObject()) return nullptr;
    // FindMember returns the first member of that name.
    auto it = _row.FindMember(key);
    return it == _row.MemberEnd() ? nullptr : &it->value;
}

void ConfigRow::wrongKind(const char* key, const char* expected) const {
    STAGE_LOG_ERROR(kTag, "%s: member \"%s\" is not %s; read as absent", where().c_str(), key, expected);
}

int ConfigRow::getInt(const char* key) const {
    const rapidjson::Value* v = find(key);
    if (!v) return 0;
    // 1.0 fails this test as well as 1.5, since RapidJSON stores both as doubles, and so does
    // 3000000000, which exceeds 32 bits.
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
    // Concerns the four-letter text only. A bare JSON null is not a string and was reported above.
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
    const std::string_view text(v->GetString(), v->GetStringLength());
    std::vector<int> out;
    // Without an opening brace nothing is parsed and the list stays empty, with an error line.
    bool bad = text.empty() || text.front() != '{';
    if (!bad) {
        const size_t close = text.find('}');
        // The body starts at index 1, hence close - 1 characters: "{1,2}" has its brace at 4 and a
        // body of 3. If the closing brace is missing, the rest of the text is still read but
        // reported.
        std::string_view body = text.substr(1, close == text.npos ? text.npos : close - 1);
        bad = close == text.npos || text.find_first_not_of(" \t", close + 1) != text.npos;
        // "{}" and "{ }" are valid empty lists and log nothing.
        if (body.find_first_not_of(" \t") != body.npos) {
            for (size_t from = 0;;) {
                const size_t comma = body.find(',', from);
                int n = 0;
                // A bad entry still takes its place in the list, so later entries keep their
                // positions: "{1,x,3}" reads as 1, 0, 3 with one error line. A trailing comma
                // likewise adds a 0.
                bad |= !parseEntry(body.substr(from, comma == body.npos ? body.npos : comma - from), n);
                out.push_back(n);
                if (comma == body.npos) break;
                from = comma + 1;
            }
        }
    }
    if (bad)
        STAGE_LOG_ERROR(kTag, "%s: member \"%s\" \"%.60s\" is not a list of whole numbers like {1,2}; read as {%s}",
                        where().c_str(), key, v->GetString(), joined(out).c_str());
    return out;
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

size_t currentRowNumber() { return gRowNumber; }

// Remembers the outer number so that table reads can nest: reading another table while on row 5
// counts its own rows, and row 5 is back when that scope ends.
RowScope::RowScope(size_t number) : _previous(gRowNumber) { gRowNumber = number; }

RowScope::~RowScope() { gRowNumber = _previous; }

void logSkippedRow(const std::string& source, size_t index) {
    // The index counts from 0 while row numbers count from 1, so element 4 here is what other
    // lines call row 5.
    STAGE_LOG_ERROR(kTag, "%s: element %zu is not an object; skipped", source.c_str(), index);
}

void logDuplicateId(const std::string& source, const char* key, int id) {
    STAGE_LOG_ERROR(kTag, "%s: \"%s\" %d appears again; the first row is used", source.c_str(), key, id);
}

}  // namespace config
