/*
 * Gathers the wanted sounds from two places, the JSON sound table and the quoted ".ogg" literals
 * in source files, into one list without duplicates. Both feed the same add step, which rejects
 * unusable paths and merges repeats by path. The table is read first, so its name and its music
 * and loop flags take precedence over what is guessed from a path found in code. Failures become
 * notes, and collecting carries on with whatever else can be read.
 */
#include "soundgen/Catalog.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace soundgen {
namespace fs = std::filesystem;
namespace {

bool readText(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// A missing key and a value of another type both give an empty string, so callers need no separate
// check.
std::string text(const rapidjson::Value& row, const char* key) {
    auto it = row.FindMember(key);
    return it != row.MemberEnd() && it->value.IsString() ? it->value.GetString() : std::string();
}

// Only JSON integers count: a missing key, true or "1" all give 0, which the flags below read as
// false.
int number(const rapidjson::Value& row, const char* key) {
    auto it = row.FindMember(key);
    return it != row.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

bool isSource(const fs::path& p) {
    const std::string e = p.extension().string();
    return e == ".cpp" || e == ".h" || e == ".hpp" || e == ".cc";
}

}  // namespace

bool safePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    // Five characters is the minimum because something must stand before ".ogg".
    if (path.size() < 5 || path.compare(path.size() - 4, 4, ".ogg") != 0) return false;
    // Compares whole path components, so "a/../b.ogg" is refused while "a..b.ogg" passes.
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

std::vector<SoundWant> collect(const std::string& resDir, const std::vector<std::string>& sourceDirs,
                               std::vector<std::string>& notes) {
    std::map<std::string, SoundWant> wants;
    auto add = [&](const SoundWant& w, const std::string& from) {
        if (!safePath(w.path)) {
            notes.push_back("note: " + from + " names an unusable path '" + w.path + "'");
            return;
        }
        // The first entry for a path stays and keeps its flags; a later one can only fill in an
        // empty name.
        auto [it, fresh] = wants.emplace(w.path, w);
        if (!fresh && it->second.name.empty()) it->second.name = w.name;
    };

    std::string json;
    const fs::path table = fs::path(resDir) / "config" / "Sound.json";
    rapidjson::Document doc;
    if (!readText(table, json)) {
        notes.push_back("problem: cannot read " + table.string());
    } else if (doc.Parse(json.c_str()).HasParseError() || !doc.IsArray()) {
        notes.push_back("problem: " + table.string() + " is not a JSON array");
    } else {
        for (const auto& row : doc.GetArray()) {
            if (!row.IsObject()) continue;
            const std::string file = text(row, "MusicFile");
            if (file.empty() || file == "null") continue;
            SoundWant w;
            // No separator is added, so the prefix must bring its own slash: "sound/" and "click"
            // give "sound/click.ogg".
            w.path = text(row, "AndroidFile") + file + ".ogg";
            w.name = text(row, "SoundName");
            w.music = number(row, "IsMusic") != 0;
            w.loop = number(row, "IsLoop") != 0;
            add(w, "config/Sound.json");
        }
    }

    // The whole literal must be made of these characters, so one with a space or a backslash is
    // not picked up. Group 1 is the path without its quotes.
    static const std::regex literal("\"([A-Za-z0-9_./-]+\\.ogg)\"");
    for (const std::string& dir : sourceDirs) {
        std::error_code ec;
        // The error_code forms make a directory that cannot be opened end its own loop; ec is new
        // for each directory, so the next one is still scanned.
        for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file() || !isSource(it->path())) continue;
            std::string src;
            if (!readText(it->path(), src)) continue;
            for (auto m = std::sregex_iterator(src.begin(), src.end(), literal); m != std::sregex_iterator(); ++m) {
                SoundWant w;
                w.path = (*m)[1].str();
                // The mini-games' tunes end in "bg" ("catbg.ogg"); their rope hum loops.
                const bool tune = w.path.find("bgm") != std::string::npos ||
                                  w.path.find("music") != std::string::npos ||
                                  w.path.find("bg.ogg") != std::string::npos;
                w.loop = tune || w.path.find("rope") != std::string::npos;
                w.music = tune;
                add(w, it->path().filename().string());
            }
        }
    }
    std::vector<SoundWant> out;
    // The map is ordered by path, which makes the result sorted and independent of the order in
    // which files are visited.
    for (auto& [path, w] : wants) out.push_back(w);
    return out;
}

}  // namespace soundgen
