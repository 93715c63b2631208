// Scenario: a whole working day of a fresh game, played by the script driver
// the way the pizzeria program plays it (headless, fresh data folder, fixed
// seed and clock), in this process so that the day scene has the chores'
// builders even where the program does not ship them yet. The loading and
// home screens pass, the floor is swept, the day's chore is done, every
// customer is sent away from its order card, the day is rated, both closing
// chores are done, the night passes and day 2 begins. The script
// tests/scenarios/whole_day.script is checked against whole_day.expect (the
// format of start_day.expect, plus "count NAME N"). Screenshots and dumps are
// kept in <build>/scenario-shots/whole_day/.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/HostOptions.h"
#include "stage/storage/KeyValueStore.h"
#include "test_chore_support.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// One node of a dump: kind, name, text, and whether it and all its ancestors are visible.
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

struct ScriptRun {
    int status = -1;
    std::string out, err;
};

class WholeDayScenario : public chores_test::ChoreTest {
protected:
    void TearDown() override {
        stage::KeyValueStore::destroyInstance();
        ChoreTest::TearDown();
    }

    ScriptRun play(const std::string& name, const fs::path& work) {
        director->reset();
        stage::KeyValueStore::destroyInstance();
        freshRegistries();
        freshGameState();
        installChoreBuilders();
        fs::create_directories(work / "data");
        desktop::HostOptions options;
        options.headless = true;
        options.script = (fs::path(PIZZERIA_SOURCE_DIR) / "tests" / "scenarios" / (name + ".script")).string();
        options.dataDir = (work / "data").string();
        options.seed = 7;
        options.epoch = 1'700'000'000.0;
        const fs::path before = fs::current_path();
        fs::current_path(work);
        std::ostringstream out, err;
        std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
        std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
        ScriptRun run;
        run.status = desktop::runHost(options);
        std::cout.rdbuf(oldOut);
        std::cerr.rdbuf(oldErr);
        fs::current_path(before);
        run.out = out.str();
        run.err = err.str();
        const fs::path shots = fs::path(PIZZERIA_BINARY_DIR) / "scenario-shots" / name;
        std::error_code ec;
        fs::create_directories(shots, ec);
        for (const auto& entry : fs::directory_iterator(work, ec))
            if (entry.path().extension() == ".png" || entry.path().extension() == ".json")
                fs::copy_file(entry.path(), shots / entry.path().filename(), fs::copy_options::overwrite_existing, ec);
        return run;
    }

    void check(const std::string& name, const fs::path& work, const ScriptRun& run) {
        const fs::path file = fs::path(PIZZERIA_SOURCE_DIR) / "tests" / "scenarios" / (name + ".expect");
        std::ifstream in(file);
        ASSERT_TRUE(in) << "no expectations " << file;
        std::string section, line;
        std::vector<DumpNode> nodes;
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
            auto count = [&](auto&& pred) {
                int n = 0;
                for (const DumpNode& d : nodes)
                    if (pred(d)) ++n;
                return n;
            };
            if (verb == "exit") {
                EXPECT_EQ(run.status, std::stoi(arg)) << run.err;
            } else if (verb == "kind") {
                EXPECT_GT(count([&](const DumpNode& n) { return n.kind == arg; }), 0);
            } else if (verb == "no-kind") {
                EXPECT_EQ(count([&](const DumpNode& n) { return n.kind == arg; }), 0);
            } else if (verb == "hidden") {
                EXPECT_GT(count([&](const DumpNode& n) { return n.name == arg; }), 0);
                EXPECT_EQ(count([&](const DumpNode& n) { return n.name == arg && n.shown; }), 0);
            } else if (verb == "count") {
                int expected = -1;
                words >> expected;
                EXPECT_EQ(count([&](const DumpNode& n) { return n.name == arg && n.shown; }), expected);
            } else if (verb == "visible") {
                const size_t eq = line.find(" = ");
                if (eq == std::string::npos) {
                    EXPECT_GT(count([&](const DumpNode& n) { return n.name == arg && n.shown; }), 0);
                } else {
                    const std::string text = line.substr(eq + 3);
                    EXPECT_GT(count([&](const DumpNode& n) { return n.name == arg && n.shown && n.text == text; }), 0);
                }
            } else {
                ADD_FAILURE() << "unknown expectation";
            }
        }
    }
};

TEST_F(WholeDayScenario, EveryCustomerSentAwayThenClosingChoresAndNightLeadToDayTwo) {
    services_test::TempDir work;
    const ScriptRun run = play("whole_day", work.path());
    check("whole_day", work.path(), run);
}

}  // namespace
