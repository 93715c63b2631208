#pragma once
// Parsing the game's JSON files with a nesting limit. The parse is iterative
// (no recursion on the stack) and refuses documents nested deeper than
// kMaxJsonDepth, so code that walks a parsed document recursively is safe
// too. The deepest file the game ships nests 13 levels.
#include <cstddef>
#include <string>

#include <rapidjson/document.h>

namespace stage {

inline constexpr unsigned kMaxJsonDepth = 128;

struct JsonParseError {
    std::string reason;  // "Invalid value.", "nested deeper than 128 levels", ...
    size_t offset = 0;   // byte offset of the fault in the text
};

// Parses `text` into `doc`. On failure `doc` is left null, `error` (when
// given) says why and where, and false is returned; nothing is logged: the
// caller names the file in its one line.
bool parseJson(rapidjson::Document& doc, const std::string& text, JsonParseError* error = nullptr);

}  // namespace stage
