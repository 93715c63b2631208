// The loading screen: its half-second bar, the one replacement by the home
// screen, a layout that cannot be read, and the back key.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "Hall/HomeForm.h"
#include "Hall/LoadingForm.h"
#include "stage/scene/Scene.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/LoadingBar.h"
#include "test_gamescene_support.h"

using namespace stage;

namespace {

class LoadingTest : public shell_test::ShellTest {
protected:
    // The running scene's first child of the kind, or null.
    template <class T>
    T* formOnStage() {
        Scene* running = director->getRunningScene();
        if (!running) return nullptr;
        for (Node* child : running->getChildren())
            if (auto* form = dynamic_cast<T*>(child)) return form;
        return nullptr;
    }
};

TEST_F(LoadingTest, TheBarRunsHalfASecondThenTheHomeScreenComesOnce) {
    ui::LayoutReader::resetMissedLookups();
    director->replaceScene(LoadingForm::scene());
    frames(1);
    auto* loading = formOnStage<LoadingForm>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_LOADING), loading);
    ASSERT_NE(loading->getLoadingBar(), nullptr);
    ASSERT_NE(loading->getMarker(), nullptr);
    EXPECT_EQ(ui::LayoutReader::missedLookups(LoadingForm::kLayoutFile), 0);

    const float width = loading->getLoadingBar()->getContentSize().width;
    advance(0.25);
    EXPECT_NEAR(loading->getMarker()->getPositionX(), width / 2, width * 0.05f);
    EXPECT_NEAR(loading->getLoadingBar()->getPercent(), 50, 5);
    EXPECT_EQ(formOnStage<HomeForm>(), nullptr);

    advance(0.3);
    HomeForm* home = formOnStage<HomeForm>();
    ASSERT_NE(home, nullptr);
    Scene* homeScene = director->getRunningScene();
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_LOADING), nullptr);

    advance(2);
    EXPECT_EQ(director->getRunningScene(), homeScene);
}

// The loading layout with the marker laid out at x.
std::string loadingLayoutWithMarkerAt(float x) {
    std::ifstream in(std::string(PIZZERIA_SOURCE_DIR) + "/res/ui/UI_Loading.layout.json");
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    std::function<bool(rapidjson::Value&)> place = [&](rapidjson::Value& node) {
        if (!node.IsObject()) return false;
        if (node.HasMember("name") && node["name"] == "Img_Current_Percent") {
            node["position"][0].SetFloat(x);
            return true;
        }
        if (node.HasMember("children"))
            for (auto& child : node["children"].GetArray())
                if (place(child)) return true;
        return false;
    };
    if (doc.HasParseError() || !doc.HasMember("root") || !place(doc["root"])) return "";
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    doc.Accept(writer);
    return out.GetString();
}

// The share of the bar is the marker's x over the bar's width: a marker
// laid out away from the bar's left end must neither hang the screen nor
// end it early.
TEST_F(LoadingTest, TheShippedGameLoadsWithoutAWarning) {
    // Every sheet the loading screen asks for, and every picture of it and of
    // the home screen, is in the shipped resources.
    services_test::LogCapture log;
    director->replaceScene(LoadingForm::scene());
    frames(1);
    advance(1.5);
    ASSERT_NE(formOnStage<HomeForm>(), nullptr);
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
}

TEST_F(LoadingTest, AMarkerLaidOutElsewhereStillTakesHalfASecond) {
    for (float x : {-60.0f, 300.0f}) {
        SCOPED_TRACE(x);
        const std::string layout = loadingLayoutWithMarkerAt(x);
        ASSERT_FALSE(layout.empty());
        services_test::TempDir res;
        res.write("ui/UI_Loading.layout.json", layout);
        FileUtils::getInstance()->setSearchPaths({res.str(), std::string(PIZZERIA_SOURCE_DIR) + "/res"});
        director->replaceScene(LoadingForm::scene());
        frames(1);
        ASSERT_NE(formOnStage<LoadingForm>(), nullptr);
        advance(0.4);
        EXPECT_NE(formOnStage<LoadingForm>(), nullptr);
        advance(0.15);
        EXPECT_NE(formOnStage<HomeForm>(), nullptr);
    }
}

TEST_F(LoadingTest, WithoutItsLayoutTheHomeScreenStillFollows) {
    services_test::TempDir empty;
    FileUtils::getInstance()->setSearchPaths({empty.str()});
    services_test::LogCapture log;
    director->replaceScene(LoadingForm::scene());
    frames(1);
    ASSERT_NE(formOnStage<LoadingForm>(), nullptr);
    EXPECT_GE(log.count(LogLevel::Error, "UI_Loading"), 1u);
    advance(0.45);
    EXPECT_EQ(formOnStage<HomeForm>(), nullptr);
    advance(0.1);
    EXPECT_NE(formOnStage<HomeForm>(), nullptr);
}

TEST_F(LoadingTest, TheBackKeyEndsTheGame) {
    director->replaceScene(LoadingForm::scene());
    frames(1);
    host.clear();
    back();
    EXPECT_EQ(host.count("ExitGame"), 1);
}

}  // namespace
