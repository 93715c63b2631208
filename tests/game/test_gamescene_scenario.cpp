// Scenario: a fresh game played by the script driver in the pizzeria
// program (headless, fresh data folder, fixed seed and clock), checked
// against the scenario's expectations (tests/scenarios/NAME.expect; the
// format is described at the top of start_day.expect).
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_helpers_support.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ScenarioRun {
    int status = -1;
    std::string out;
    std::string err;
};

ScenarioRun runScenario(const std::string& name, const fs::path& work) {
    const fs::path script = fs::path(PIZZERIA_SOURCE_DIR) / "tests" / "scenarios" / (name + ".script");
    fs::create_directories(work / "data");
    const std::string cmd = "cd '" + work.string() + "' && '" + PIZZERIA_EXE + "' --headless --script '" +
                            script.string() + "' --data '" + (work / "data").string() +
                            "' --seed 7 --epoch 1700000000 >out.txt 2>err.txt";
    ScenarioRun run;
    const int st = std::system(cmd.c_str());
    run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    run.out = readFile(work / "out.txt");
    run.err = readFile(work / "err.txt");
    return run;
}

// What one dump holds: per node its kind, name, text, and whether it and
// all its ancestors are visible.
struct DumpNode {
    std::string kind, name, text;
    bool shown = false;
};

void collect(const rapidjson::Value& node, bool parentShown, std::vector<DumpNode>* out) {
    if (!node.IsObject()) return;
    DumpNode n;
    if (node.HasMember("kind") && node["kind"].IsString()) n.kind = node["kind"].GetString();
    if (node.HasMember("name") && node["name"].IsString()) n.name = node["name"].GetString();
    if (node.HasMember("text") && node["text"].IsString()) n.text = node["text"].GetString();
    const bool own = !node.HasMember("visible") || !node["visible"].IsBool() || node["visible"].GetBool();
    n.shown = parentShown && own;
    out->push_back(n);
    if (node.HasMember("children") && node["children"].IsArray())
        for (const auto& child : node["children"].GetArray()) collect(child, n.shown, out);
}

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Checks every line of the expectations; each failure is reported with its line.
void checkExpectations(const std::string& name, const fs::path& work, const ScenarioRun& run) {
    const fs::path file = fs::path(PIZZERIA_SOURCE_DIR) / "tests" / "scenarios" / (name + ".expect");
    std::ifstream in(file);
    ASSERT_TRUE(in) << "no expectations " << file;
    std::string section;
    std::vector<DumpNode> nodes;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        SCOPED_TRACE(file.filename().string() + ":" + std::to_string(number) + ": " + line);
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            nodes.clear();
            if (section != "output") {
                rapidjson::Document doc;
                doc.Parse(readFile(work / section).c_str());
                EXPECT_FALSE(doc.HasParseError()) << "the script wrote no readable " << section;
                if (!doc.HasParseError() && doc.IsObject() && doc.HasMember("scene"))
                    collect(doc["scene"], true, &nodes);
            }
            continue;
        }
        if (section == "output") {
            EXPECT_NE(run.out.find(line + "\n"), std::string::npos) << run.out;
            continue;
        }
        std::istringstream words(line);
        std::string verb, arg;
        words >> verb >> arg;
        if (verb == "exit") {
            EXPECT_EQ(run.status, std::stoi(arg)) << run.err;
            continue;
        }
        auto any = [&](auto&& pred) {
            for (const DumpNode& n : nodes)
                if (pred(n)) return true;
            return false;
        };
        if (verb == "kind") {
            EXPECT_TRUE(any([&](const DumpNode& n) { return n.kind == arg; }));
        } else if (verb == "no-kind") {
            EXPECT_FALSE(any([&](const DumpNode& n) { return n.kind == arg; }));
        } else if (verb == "hidden") {
            EXPECT_TRUE(any([&](const DumpNode& n) { return n.name == arg; }));
            EXPECT_FALSE(any([&](const DumpNode& n) { return n.name == arg && n.shown; }));
        } else if (verb == "visible") {
            const size_t eq = line.find(" = ");
            if (eq == std::string::npos) {
                EXPECT_TRUE(any([&](const DumpNode& n) { return n.name == arg && n.shown; }));
            } else {
                const std::string text = line.substr(eq + 3);
                EXPECT_TRUE(any([&](const DumpNode& n) { return n.name == arg && n.shown && n.text == text; }));
            }
        } else {
            ADD_FAILURE() << "unknown expectation";
        }
    }
}

class ShellScenario : public ::testing::TestWithParam<const char*> {};

TEST_P(ShellScenario, PlaysAsExpected) {
    services_test::TempDir work;
    const ScenarioRun run = runScenario(GetParam(), work.path());
    checkExpectations(GetParam(), work.path(), run);
}

INSTANTIATE_TEST_SUITE_P(Shell, ShellScenario, ::testing::Values("start_day"));

}  // namespace
