#pragma once
// Shared pieces of the mini-game tests: a calling form on a running
// 960 x 640 scene (the main game), the module launched from it through
// Form::playMiniGame, and helpers that reach the module's screens and games.
#include <gtest/gtest.h>

#include <string>

#include "Data/SaveManage.h"
#include "MiniGame/MiniBaseLayer.h"
#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniGame.h"
#include "MiniGame/MiniGameInfo.h"
#include "MiniGame/MiniGamePreview.h"
#include "stage/anim/ArmatureDataManager.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/scene/Director.h"
#include "test_form_support.h"

namespace minigame_test {

class MiniGameTest : public forms_test::FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        MiniGTools::getInstance()->clearHooks();
        caller = forms_test::ProbeForm::create(WINDOW_ID_HALL);
        scene->addChild(caller);
        frames(1);
    }
    void TearDown() override {
        MiniGTools::getInstance()->clearHooks();
        caller = nullptr;
        FormTest::TearDown();
    }

    static MiniGTools* tools() { return MiniGTools::getInstance(); }
    static int coins() { return SaveManage::getInstance()->getIntSave(SAVE_ID_INT_COIN, 0); }

    // The module pushed over the calling form, as the hall's television does.
    void launch() {
        caller->playMiniGame(false, [this] { ++continuations; });
        frames(1);
    }
    // The first child of the running scene of that class, or null.
    template <class T>
    static T* top() {
        stage::Scene* running = stage::Director::getInstance()->getRunningScene();
        if (!running) return nullptr;
        for (stage::Node* child : running->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) return t;
        return nullptr;
    }
    // Launches and starts game index from its preview; the game layer.
    template <class T>
    T* startGame(int index) {
        launch();
        stage::Director::getInstance()->replaceScene(MiniGamePreview::createScene(index));
        frames(1);
        MiniGamePreview* preview = top<MiniGamePreview>();
        EXPECT_TRUE(preview);
        if (!preview) return nullptr;
        preview->startGame();
        frames(1);
        return top<T>();
    }

    stage::RefPtr<forms_test::ProbeForm> caller;
    int continuations = 0;
};

}  // namespace minigame_test
