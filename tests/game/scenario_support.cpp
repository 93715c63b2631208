/*
 * Plays a scenario script and judges it in two separate steps. The runners hand the script to the
 * desktop host, by a direct call or through the shell, and return status and printed text in a
 * ScriptRun, while the files the script wrote stay in the work folder. checkExpectations needs
 * that same folder afterwards, because it reads the dumps from there. Both ways use seed 7 and
 * epoch 1700000000, so a script meets the same starting conditions in either.
 */
#include "scenario_support.h"

#include <rapidjson/document.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <vector>

#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/HostOptions.h"

namespace scenario_test {

namespace {

// A file that cannot be opened gives an empty string, not an error; callers notice it by the
// missing content.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Dropping "\r" lets files with Windows line ends work too. For "  exit 0\r" a is 2 and b is 7, so
// six characters remain: "exit 0".
std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// One node of a dump: kind, name, text, a loading bar's percent (-1 for none),
// and whether it and all its ancestors are visible.
struct DumpNode {
    std::string kind, name, text;
    double percent = -1;
    bool shown = false;
};

// Walks the tree depth first and appends a flat list, parents before their children. Fields that
// are missing or of another type keep their defaults, and a value that is no object is skipped
// with its subtree.
void collect(const rapidjson::Value& node, bool parentShown, std::vector<DumpNode>* out) {
    if (!node.IsObject()) return;
    DumpNode n;
    if (node.HasMember("kind") && node["kind"].IsString()) n.kind = node["kind"].GetString();
    if (node.HasMember("name") && node["name"].IsString()) n.name = node["name"].GetString();
    if (node.HasMember("text") && node["text"].IsString()) n.text = node["text"].GetString();
    if (node.HasMember("percent") && node["percent"].IsNumber()) n.percent = node["percent"].GetDouble();
    // Only an explicit false hides a node; a missing or non-boolean "visible" counts as visible.
    // Passing n.shown down makes one hidden ancestor hide the whole subtree.
    const bool own = !node.HasMember("visible") || !node["visible"].IsBool() || node["visible"].GetBool();
    n.shown = parentShown && own;
    out->push_back(n);
    if (node.HasMember("children") && node["children"].IsArray())
        for (const auto& child : node["children"].GetArray()) collect(child, n.shown, out);
}

// A placed piece of the dump's order as "ID X,Y ROTATION SCALE" (0.1, 0.1, 0.1, 0.01).
std::string pieceText(const rapidjson::Value& p) {
    // A missing or non-numeric field counts as 0.
    auto number = [&p](const char* key) {
        return p.IsObject() && p.HasMember(key) && p[key].IsNumber() ? p[key].GetDouble() : 0.0;
    };
    char text[96];
    // Pieces are compared as text, so this rounding is the tolerance: id 3 at 120.04,80 turned by
    // 45 with scale 0.5 becomes "3 120.0,80.0 45.0 0.50".
    std::snprintf(text, sizeof text, "%d %.1f,%.1f %.1f %.2f", static_cast<int>(number("id")), number("x"), number("y"),
                  number("rotation"), number("scale"));
    return text;
}

void keepScreenshots(const std::string& name, const fs::path& work) {
    const fs::path shots = fs::path(PIZZERIA_BINARY_DIR) / "scenario-shots" / name;
    // Failures of creating and copying land in ec and are not looked at, so keeping the pictures
    // does not decide a scenario's result.
    std::error_code ec;
    fs::create_directories(shots, ec);
    for (const auto& entry : fs::directory_iterator(work, ec))
        if (entry.path().extension() == ".png" || entry.path().extension() == ".json")
            fs::copy_file(entry.path(), shots / entry.path().filename(), fs::copy_options::overwrite_existing, ec);
}

}  // namespace

fs::path scenarioFile(const std::string& name, const std::string& extension) {
    return fs::path(PIZZERIA_SOURCE_DIR) / "tests" / "scenarios" / (name + extension);
}

namespace {

// Changes state of the whole process for the length of the run: the current folder and the buffers
// of cout and cerr. The script and data paths are used after the change of folder, so work should
// be absolute; a relative one would be looked up from inside itself.
ScriptRun runScriptInProcess(const std::string& name, const fs::path& script, const fs::path& work) {
    fs::create_directories(work / "data");
    desktop::HostOptions options;
    options.headless = true;
    options.script = script.string();
    options.dataDir = (work / "data").string();
    options.seed = 7;
    options.epoch = 1'700'000'000.0;
    const fs::path before = fs::current_path();
    // Relative file names in the script now land in work, where checkExpectations and
    // keepScreenshots look for them.
    fs::current_path(work);
    std::ostringstream out, err;
    std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
    ScriptRun run;
    run.status = desktop::runHost(options);
    // The old buffers must be back before out and err go out of scope, or cout and cerr would keep
    // pointing at destroyed buffers.
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    fs::current_path(before);
    run.out = out.str();
    run.err = err.str();
    keepScreenshots(name, work);
    return run;
}

}  // namespace

ScriptRun runInProcess(const std::string& name, const fs::path& work) {
    return runScriptInProcess(name, scenarioFile(name, ".script"), work);
}

fs::path joinScripts(const std::vector<std::string>& names, const fs::path& work) {
    fs::create_directories(work);
    // back() needs a non-empty list, hence the fallback name.
    const fs::path joined = work / ((names.empty() ? std::string("empty") : names.back()) + ".script");
    std::ofstream out(joined, std::ios::binary);
    for (size_t i = 0; i < names.size(); ++i) {
        std::istringstream lines(readFile(scenarioFile(names[i], ".script")));
        out << "# ---- " << names[i] << ".script\n";
        for (std::string line; std::getline(lines, line);) {
            // The earlier scripts' own scenarios take their screenshots.
            if (i + 1 < names.size() && line.rfind("screenshot", 0) == 0) continue;
            out << line << "\n";
        }
    }
    // The stream closes as the function returns, so the file is complete before a caller runs it.
    return joined;
}

ScriptRun runJoinedInProcess(const std::vector<std::string>& names, const fs::path& work) {
    // No names means no run: the default ScriptRun comes back with status -1.
    if (names.empty()) return {};
    return runScriptInProcess(names.back(), joinScripts(names, work), work);
}

ScriptRun runProgram(const std::string& name, const fs::path& work, const std::string& extra) {
    return runProgramOn(scenarioFile(name, ".script"), work, extra);
}

ScriptRun runProgramOn(const fs::path& script, const fs::path& work, const std::string& extra) {
    fs::create_directories(work / "data");
    // The quotes keep paths with spaces whole, while extra stays unquoted so that the shell splits
    // it into separate options. The output files are relative and land in work because of the cd.
    const std::string cmd = "cd '" + work.string() + "' && '" + PIZZERIA_EXE + "' --headless --script '" +
                            script.string() + "' --data '" + (work / "data").string() +
                            "' --seed 7 --epoch 1700000000 " + extra + " >out.txt 2>err.txt";
    ScriptRun run;
    const int st = std::system(cmd.c_str());
    // system returns a wait status, which has to be unpacked to get the exit code. If the shell
    // did not exit normally, the result is -1.
    run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    run.out = readFile(work / "out.txt");
    run.err = readFile(work / "err.txt");
    return run;
}

// Has to run before the game starts, with the "data" folder inside the later run's work folder,
// since that is where the runners send the game. It returns void because ASSERT_NE leaves the
// function with a plain return.
void presetStars(const fs::path& data, int day, int stars, int level) {
    fs::create_directories(data);
    auto store = stage::KeyValueStore::open((data / "store.sqlite").string());
    ASSERT_NE(store, nullptr) << data;
    store->setBoolForKey("SAVE_ID_BOOL_IS_FIRST_INSTALL", true);
    store->setIntegerForKey("SAVE_ID_INT_GAME_DAYS", day);
    store->setIntegerForKey("SAVE_ID_INT_STAR_TOTAL", stars);
    store->setIntegerForKey("SAVE_ID_INT_ROLE_LEVEL", level);
    store->flush();
}

// Reads the expectations line by line, with the latest [section] header deciding what the lines
// below it are checked against. A failed EXPECT lets the following lines run, but a failed ASSERT
// returns and leaves the rest of the file unchecked.
void checkExpectations(const std::string& name, const fs::path& work, const ScriptRun& run, bool allowCount) {
    const fs::path file = scenarioFile(name, ".expect");
    std::ifstream in(file);
    ASSERT_TRUE(in) << "no expectations " << file;
    std::string section, line;
    std::vector<DumpNode> nodes;
    std::map<std::string, std::string> order;  // the dump's order lists, as "1,2,3"
    std::vector<std::string> pieces;           // the placed pieces, as "ID X,Y ROTATION SCALE"
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        // Lives until the end of this pass of the loop, so a failure carries just its own line.
        SCOPED_TRACE(file.filename().string() + ":" + std::to_string(number) + ": " + line);
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            // Each header starts afresh, so the lines below see only the dump it names.
            nodes.clear();
            order.clear();
            pieces.clear();
            if (section != "output") {
                rapidjson::Document doc;
                // A dump that was not written reads as empty text, which is a parse error and so
                // gets reported. The loop then goes on with empty lists.
                doc.Parse(readFile(work / section).c_str());
                EXPECT_FALSE(doc.HasParseError()) << "the script wrote no readable " << section;
                if (!doc.HasParseError() && doc.IsObject() && doc.HasMember("scene"))
                    collect(doc["scene"], true, &nodes);
                if (!doc.HasParseError() && doc.IsObject() && doc.HasMember("order") && doc["order"].IsObject())
                    for (const auto& entry : doc["order"].GetObject()) {
                        std::string list;
                        // Elements that are not integers are left out: [4, "x", 7] becomes "4,7".
                        // A value that is no array is stored as empty text.
                        if (entry.value.IsArray())
                            for (const auto& v : entry.value.GetArray())
                                if (v.IsInt()) list += (list.empty() ? "" : ",") + std::to_string(v.GetInt());
                        order[entry.name.GetString()] = list;
                    }
                if (!doc.HasParseError() && doc.IsObject() && doc.HasMember("order") && doc["order"].IsObject() &&
                    doc["order"].HasMember("pieces") && doc["order"]["pieces"].IsArray())
                    for (const auto& p : doc["order"]["pieces"].GetArray()) pieces.push_back(pieceText(p));
            }
            continue;
        }
        // Under [output] a line is plain text, not a verb, so an "exit 0" meant as a check has to
        // stand before the first header or under a dump's.
        if (section == "output") {
            // The added line break ties the text to the end of a printed line, though not to its
            // start: "level 5" is found in "role level 5" but not in "level 50".
            EXPECT_NE(run.out.find(line + "\n"), std::string::npos) << run.out;
            continue;
        }
        std::istringstream words(line);
        std::string verb, arg;
        words >> verb >> arg;
        auto count = [&](auto&& pred) {
            int n = 0;
            for (const DumpNode& d : nodes)
                if (pred(d)) ++n;
            return n;
        };
        if (verb == "exit") {
            // stoi throws when there is no number, so the line must give one.
            EXPECT_EQ(run.status, std::stoi(arg)) << run.err;
        } else if (verb == "kind") {
            EXPECT_GT(count([&](const DumpNode& n) { return n.kind == arg; }), 0);
        } else if (verb == "no-kind") {
            EXPECT_EQ(count([&](const DumpNode& n) { return n.kind == arg; }), 0);
        } else if (verb == "hidden") {
            // The name must exist at all; without this check a misspelt name would pass as hidden.
            EXPECT_GT(count([&](const DumpNode& n) { return n.name == arg; }), 0);
            EXPECT_EQ(count([&](const DumpNode& n) { return n.name == arg && n.shown; }), 0);
        } else if (verb == "count" && allowCount) {
            // With the number left out the value stays -1, which no count can equal, so the line
            // fails.
            int expected = -1;
            words >> expected;
            EXPECT_EQ(count([&](const DumpNode& n) { return n.name == arg && n.shown; }), expected);
        } else if (verb == "order") {
            // "order NAME = 1,2,3": the dump's order list (empty after "=" for none).
            const size_t eq = line.find(" =");
            // The search is for " =" without a space behind it, because trim has already cut
            // "order NAME = " down to "order NAME =". The text after it is then empty and matches
            // an empty list.
            std::string want = eq == std::string::npos ? "" : trim(line.substr(eq + 2));
            // Comes before order[arg], which would insert an empty list for an unknown name and
            // let an expected empty list pass.
            ASSERT_TRUE(order.count(arg)) << "the dump has no order list " << arg;
            EXPECT_EQ(order[arg], want);
        } else if (verb == "piece") {
            // "piece K = ID X,Y ROTATION SCALE": the K-th placed piece (from 1).
            const size_t eq = line.find(" =");
            const std::string want = eq == std::string::npos ? "" : trim(line.substr(eq + 2));
            // atoi gives 0 for text that is no number, and the range check below turns that away.
            const int k = std::atoi(arg.c_str());
            ASSERT_TRUE(k >= 1 && static_cast<size_t>(k) <= pieces.size())
                << "the dump has " << pieces.size() << " placed pieces";
            EXPECT_EQ(pieces[static_cast<size_t>(k - 1)], want);
        } else if (verb == "percent") {
            // "percent NAME = N": a visible loading bar of that name stands at N.
            const size_t eq = line.find(" = ");
            ASSERT_NE(eq, std::string::npos) << "percent NAME = N";
            const double want = std::atof(line.substr(eq + 3).c_str());
            std::string seen;
            // Gathered only for the failure message. Bars without a percent carry -1 and are
            // passed over here and in the check.
            for (const DumpNode& n : nodes)
                if (n.name == arg && n.shown && n.percent >= 0) seen += " " + std::to_string(n.percent);
            // One matching bar is enough when several share the name. With N = 33.33 a bar at
            // 33.3333 passes, being 0.0033 away.
            EXPECT_GT(count([&](const DumpNode& n) {
                          return n.name == arg && n.shown && n.percent >= 0 && std::abs(n.percent - want) < 0.01;
                      }),
                      0)
                << "visible bars " << arg << " stand at:" << (seen.empty() ? " none" : seen);
        } else if (verb == "visible") {
            const size_t eq = line.find(" = ");
            if (eq == std::string::npos) {
                EXPECT_GT(count([&](const DumpNode& n) { return n.name == arg && n.shown; }), 0);
            } else {
                // The text runs to the end of the line, so it may hold spaces and further " = ",
                // since the first one splits.
                const std::string text = line.substr(eq + 3);
                EXPECT_GT(count([&](const DumpNode& n) { return n.name == arg && n.shown && n.text == text; }), 0);
            }
        } else {
            ADD_FAILURE() << "unknown expectation";
        }
    }
}

}  // namespace scenario_test
