// Every screen a fresh game reaches, at the three window shapes the game is
// played at: each widget a finger must reach lies inside the window and is
// not covered by the navigation bar. The walks are tests/scenarios/every_screen,
// whole_day, the first order through the kitchen (make_base, top_pizza,
// make_pizza) and on to eating it (eat_pizza), and the served days
// (served_day, poor_pizza, levelup_midday, take_away); set PIZZERIA_SHOTS to a folder to keep their screenshots
// (SIZE_SCRIPT_NAME.png).
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scenario_support.h"
#include "test_helpers_support.h"

namespace {

namespace fs = std::filesystem;

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    float area() const { return w * h; }
};

struct Widget {
    size_t form = 0;  // index of the form (the scene's child) it belongs to
    std::string formKind, kind, name;
    Box box;
    bool touch = false;
};

Box boxOf(const rapidjson::Value& n) {
    Box b;
    if (n.HasMember("box") && n["box"].IsArray() && n["box"].Size() == 4) {
        const auto& a = n["box"];
        b = {a[0].GetFloat(), a[1].GetFloat(), a[2].GetFloat(), a[3].GetFloat()};
    }
    return b;
}

// Shown widgets only: a hidden or fully transparent node hides its subtree.
void collect(const rapidjson::Value& n, size_t form, const std::string& formKind, std::vector<Widget>& out) {
    if (!n.IsObject()) return;
    if (n.HasMember("visible") && n["visible"].IsBool() && !n["visible"].GetBool()) return;
    if (n.HasMember("opacity") && n["opacity"].IsInt() && n["opacity"].GetInt() == 0) return;
    Widget w;
    w.form = form;
    w.formKind = formKind;
    w.kind = n.HasMember("kind") && n["kind"].IsString() ? n["kind"].GetString() : "";
    w.name = n.HasMember("name") && n["name"].IsString() ? n["name"].GetString() : "";
    w.box = boxOf(n);
    w.touch = n.HasMember("touch") && n["touch"].IsBool() && n["touch"].GetBool();
    out.push_back(w);
    if (n.HasMember("children") && n["children"].IsArray())
        for (const auto& c : n["children"].GetArray()) collect(c, form, formKind, out);
}

float overlap(float a0, float a1, float b0, float b1) { return std::min(a1, b1) - std::max(a0, b0); }

// What is wrong with one dump, one line a fault.
std::vector<std::string> faultsOf(const fs::path& dump) {
    std::vector<std::string> faults;
    std::ifstream in(dump);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("scene")) return {"unreadable dump"};
    const rapidjson::Value& scene = doc["scene"];
    const Box window = boxOf(scene);
    std::vector<Widget> widgets;
    size_t bar = SIZE_MAX;
    if (scene.HasMember("children") && scene["children"].IsArray()) {
        size_t i = 0;
        for (const auto& c : scene["children"].GetArray()) {
            const std::string kind = c.HasMember("kind") && c["kind"].IsString() ? c["kind"].GetString() : "";
            if (kind == "NavMenuForm") bar = i;
            collect(c, i++, kind, widgets);
        }
    }
    // The bar's drawn things: its buttons, pictures and texts, not its empty panels.
    std::vector<const Widget*> barParts;
    for (const Widget& w : widgets)
        if (w.formKind == "NavMenuForm" && w.box.area() > 0 && w.box.area() < 0.25f * window.area() &&
            (w.kind == "Button" || w.kind == "ImageView" || w.kind == "Text" || w.kind == "TextAtlas"))
            barParts.push_back(&w);
    for (const Widget& w : widgets) {
        // Full-window touch panels (popups' modal roots, the hall's touch layer) are not targets.
        if (!w.touch || w.box.area() <= 0 || w.box.area() >= 0.5f * window.area()) continue;
        const Box& b = w.box;
        const float inX = std::max(0.f, overlap(b.x, b.x + b.w, 0, window.w));
        const float inY = std::max(0.f, overlap(b.y, b.y + b.h, 0, window.h));
        if (inX * inY < 0.8f * b.area()) faults.push_back(w.formKind + " " + w.name + " lies outside the window");
        // Forms drawn below the bar must keep their targets clear of it.
        if (w.formKind == "NavMenuForm" || w.form > bar) continue;
        for (const Widget* p : barParts)
            if (overlap(b.x, b.x + b.w, p->box.x, p->box.x + p->box.w) > 2 &&
                overlap(b.y, b.y + b.h, p->box.y, p->box.y + p->box.h) > 2)
                faults.push_back(w.formKind + " " + w.name + " is under the bar's " + p->name);
    }
    return faults;
}

// Every dump the walk left in dir is checked; with PIZZERIA_SHOTS set its
// screenshots are kept there as SIZE_SCRIPT_NAME.png.
void checkWalk(const std::string& size, const std::string& script, const fs::path& dir) {
    std::vector<fs::path> dumps;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".json") dumps.push_back(e.path());
    std::sort(dumps.begin(), dumps.end());
    EXPECT_GE(dumps.size(), 8u) << "the walk stopped early";
    for (const fs::path& d : dumps)
        for (const std::string& f : faultsOf(d))
            ADD_FAILURE() << size << " " << script << " " << d.filename().string() << ": " << f;
    if (const char* shots = std::getenv("PIZZERIA_SHOTS")) {
        std::error_code ec;
        fs::create_directories(shots, ec);
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".png")
                fs::copy_file(e.path(), fs::path(shots) / (size + "_" + script + "_" + e.path().filename().string()),
                              fs::copy_options::overwrite_existing, ec);
    }
}

class WindowSizes : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowSizes, EveryScreenKeepsItsTargetsInsideTheWindowAndClearOfTheBar) {
    const std::string size = GetParam();
    // The taps-only walk, then a whole day: chores, customers, rating, night.
    for (const char* script : {"every_screen", "whole_day"}) {
        SCOPED_TRACE(script);
        services_test::TempDir work;
        const scenario_test::ScriptRun run = scenario_test::runProgram(script, fs::path(work.str()), "--size " + size);
        ASSERT_EQ(run.status, 0) << run.err;
        checkWalk(size, script, fs::path(work.str()));
    }
}

// The first order through every making step, from the day's first customer
// to the sliced pizza (make_base, top_pizza and make_pizza one after the
// other, by widget names): every step keeps its targets in reach, and the
// order comes out as make_pizza.expect says at every size.
TEST_P(WindowSizes, TheFirstOrderIsMadeToTheSlicedPizzaWithEveryStepsTargetsInReach) {
    const std::string size = GetParam();
    services_test::TempDir work;
    const fs::path dir(work.str());
    const fs::path script = scenario_test::joinScripts({"make_base", "top_pizza", "make_pizza"}, dir);
    const scenario_test::ScriptRun run = scenario_test::runProgramOn(script, dir, "--size " + size);
    scenario_test::checkExpectations("make_pizza", dir, run, /*allowCount=*/true);
    checkWalk(size, "make_pizza", dir);
}

// The same first order eaten in the shop (eat_pizza after the three): the
// slices, the star marking and its Next in reach at every size.
TEST_P(WindowSizes, TheFirstOrderIsEatenAndItsStarsMarkedWithEveryTargetInReach) {
    const std::string size = GetParam();
    services_test::TempDir work;
    const fs::path dir(work.str());
    const fs::path script = scenario_test::joinScripts({"make_base", "top_pizza", "make_pizza", "eat_pizza"}, dir);
    const scenario_test::ScriptRun run = scenario_test::runProgramOn(script, dir, "--size " + size);
    scenario_test::checkExpectations("eat_pizza", dir, run, /*allowCount=*/true);
    checkWalk(size, "eat_pizza", dir);
}

// The served days: a whole first day with both customers served well
// (served_day), the same day with a poorly made first pizza (poor_pizza),
// and from saved values prepared before the start a level reached mid-day
// (levelup_midday) and a take-away order boxed and served on day 4
// (take_away). Every screen they pass keeps its targets in reach, and each
// comes out as its .expect says at every size.
TEST_P(WindowSizes, TheServedDaysPlayToTheirEndWithEveryTargetInReach) {
    const std::string size = GetParam();
    struct Day {
        const char* script;
        int day, stars, level;  // saved before the start; day 0: a fresh game
    };
    for (const Day& d : {Day{"served_day", 0, 0, 0}, Day{"poor_pizza", 0, 0, 0}, Day{"levelup_midday", 1, 20, 2},
                         Day{"take_away", 4, 30, 3}}) {
        SCOPED_TRACE(d.script);
        services_test::TempDir work;
        const fs::path dir(work.str());
        if (d.day > 0) scenario_test::presetStars(dir / "data", d.day, d.stars, d.level);
        const scenario_test::ScriptRun run = scenario_test::runProgram(d.script, dir, "--size " + size);
        scenario_test::checkExpectations(d.script, dir, run, /*allowCount=*/true);
        checkWalk(size, d.script, dir);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowSizes, ::testing::Values("960x640", "1136x640", "1024x768"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             std::string n = i.param;
                             std::replace(n.begin(), n.end(), 'x', '_');
                             return "w" + n;
                         });

// The checker itself, on a hand-made dump: a button half out of the window
// and a station under the bar's coin board are both reported.
TEST(WindowSizesChecker, ReportsTargetsOutsideOrUnderTheBar) {
    services_test::TempDir dir;
    const fs::path dump = fs::path(dir.str()) / "d.json";
    std::ofstream(dump) << R"({"scene": {"kind": "Scene", "box": [0, 0, 960, 640], "children": [
        {"kind": "HallForm", "box": [0, 0, 960, 640], "children": [
            {"kind": "Button", "name": "Btn_Half", "box": [-50, 10, 100, 100], "touch": true},
            {"kind": "Layout", "name": "Panel_Station", "box": [800, 560, 100, 60], "touch": true},
            {"kind": "Layout", "name": "Panel_Fine", "box": [400, 300, 100, 60], "touch": true},
            {"kind": "Layout", "name": "Panel_Hidden", "box": [-500, 0, 100, 60], "touch": true, "visible": false}]},
        {"kind": "NavMenuForm", "box": [0, 0, 960, 640], "children": [
            {"kind": "ImageView", "name": "Img_CoinIcon", "box": [810, 570, 50, 50]}]}]}})";
    const std::vector<std::string> faults = faultsOf(dump);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_NE(faults[0].find("Btn_Half lies outside"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("Panel_Station is under the bar's Img_CoinIcon"), std::string::npos) << faults[1];
}

}  // namespace
