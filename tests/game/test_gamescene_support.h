#pragma once
// Shared pieces of the day scene, loading, night and home screen tests: the
// form fixture (res/, an empty store, the recording host and audio) with
// the game's registries, the order in progress and the clock made fresh for
// every test, the layout globals of a 960 x 640 window, and a stand-in main
// form for the ids whose screens are not part of these tests.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Data/JsonReader.h"
#include "Data/ResourceManager.h"
#include "Entity/ItemList.h"
#include "Entity/PathList.h"
#include "Entity/Player.h"
#include "Entity/RoleActionList.h"
#include "Entity/RoleList.h"
#include "GameLayout.h"
#include "GameState.h"
#include "Hall/GameScene.h"
#include "Utils/GTools.h"
#include "stage/anim/SkeletonData.h"
#include "stage/base/Clock.h"
#include "stage/scene/Director.h"
#include "test_form_support.h"

namespace shell_test {

// A main form that counts how many were built and destroyed.
class StandInForm : public Form {
public:
    explicit StandInForm(WINDOW_ID id) : Form(id) { ++built(); }
    ~StandInForm() override { ++destroyed(); }
    static StandInForm* create(WINDOW_ID id) {
        auto* form = new StandInForm(id);
        if (!form->init()) {
            form->release();
            return nullptr;
        }
        form->autorelease();
        return form;
    }
    static int& built() {
        static int n = 0;
        return n;
    }
    static int& destroyed() {
        static int n = 0;
        return n;
    }
};

class ShellTest : public forms_test::FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        GAME_DEFAULT_W = 960;
        GAME_DEFAULT_H = 640;
        GAME_SCALE_X = GAME_SCALE_Y = 1;
        GAME_DESTINY_X = GAME_DESTINY_Y = 1;
        freshGameState();
        stage::Clock::pinEpoch(kEpoch);
        host.nativeAdReady = false;
        StandInForm::built() = StandInForm::destroyed() = 0;
    }
    void TearDown() override {
        director->reset();
        freshGameState();
        stage::Clock::unpin();
        FormTest::TearDown();
    }
    static void freshGameState() { resetGameState(); }

    // Stand-ins for the ids, built through the day scene's builders.
    static void standInFor(std::initializer_list<int> ids) {
        for (int id : ids) GameScene::setMainFormBuilder(id, [id] { return StandInForm::create(id); });
    }

    // Runs a new day scene and lets it enter.
    GameScene* runDayScene() {
        GameScene* day = GameScene::create();
        EXPECT_NE(day, nullptr);
        director->replaceScene(day);
        frames(1);
        return day;
    }

    // Counts the effects played with the sound id (missing files included).
    static int played(int soundId) { return effectCount(soundId); }

    // Collects the log lines written while it lives.
    using LogCapture = services_test::LogCapture;

    static constexpr double kEpoch = 1'700'000'000.0;
};

}  // namespace shell_test
