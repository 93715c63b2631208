#pragma once
// Shared pieces of the form, registry, overlay and message-box tests: a
// running 960 x 640 scene over the real resources (res/), an empty store in
// a temporary writable folder, a recording host and the silent audio
// backend, fresh registries for every test, and small input helpers that go
// through the dispatcher's queue like real input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Data/JsonReader.h"
#include "Entity/AniList.h"
#include "Entity/MessageList.h"
#include "Entity/SoundList.h"
#include "GUI/Form.h"
#include "GUI/UIManager.h"
#include "GameState.h"
#include "Platform/MavSDK.h"
#include "Sound/SoundManage.h"
#include "TestHost.h"
#include "Utils/Notifications.h"
#include "stage/app/GLView.h"
#include "stage/audio/AudioEngine.h"
#include "stage/audio/NullAudioBackend.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/NotificationCenter.h"
#include "stage/scene/Scene.h"
#include "stage/ui/Helper.h"
#include "stage/ui/Widget.h"
#include "test_helpers_support.h"

namespace forms_test {

// A form of any id that counts its close hook and its refreshes.
class ProbeForm : public Form {
public:
    explicit ProbeForm(WINDOW_ID id, bool backKey = true) : Form(id) { _bBackKeyEnabled = backKey; }
    static ProbeForm* create(WINDOW_ID id, bool backKey = true) {
        auto* form = new ProbeForm(id, backKey);
        if (!form->init()) {
            form->release();
            return nullptr;
        }
        form->autorelease();
        return form;
    }
    void closeForm(stage::Ref*) override { ++closes; }
    void refresh(stage::Ref*) override { ++refreshes; }
    void finishVideoWatch(std::string key) override { granted.push_back(key); }
    int closes = 0;
    int refreshes = 0;
    std::vector<std::string> granted;
};

class FormTest : public services_test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        director->setOpenGLView(nullptr);  // a 960 x 640 window, view = design units
        stage::FileUtils::getInstance()->setSearchPaths({std::string(PIZZERIA_SOURCE_DIR) + "/res"});
        freshRegistries();
        scene = stage::Scene::create();
        director->runWithScene(scene);
        MavSDK::HideNativeAd();  // no ad state left by an earlier test
        host.clear();
        audio()->clearCalls();
        stage::NotificationCenter::getInstance()->addObserver(
            this, [this](stage::Ref*) { ++goBackNotices; }, notify::kGoBackMenu);
    }
    void TearDown() override {
        stage::NotificationCenter::getInstance()->removeAllObservers(this);
        MavSDK::setVideoFailedPresenter(nullptr);
        director->reset();
        director->setOpenGLView(nullptr);
        freshRegistries();
        ServicesTest::TearDown();
    }
    // The game's state and the audio engine as a fresh process has them.
    static void freshRegistries() {
        resetGameState();
        stage::AudioEngine::destroyInstance();
    }

    void frames(int n) { director->advanceFrames(n); }
    void advance(double seconds) { director->advance(seconds); }
    stage::EventDispatcher* dispatcher() { return director->getEventDispatcher(); }

    // A finger down and up at a world point, one frame each.
    void tapAt(stage::Vec2 p) {
        dispatcher()->queueTouch(stage::TouchPhase::Began, 1, p);
        frames(1);
        dispatcher()->queueTouch(stage::TouchPhase::Ended, 1, p);
        frames(1);
    }
    static stage::Vec2 centreOf(const stage::Node* node) {
        const stage::Rect box = node->getWorldBoundingBox();
        return stage::Vec2(box.getMidX(), box.getMidY());
    }
    void tap(const stage::Node* node) { tapAt(centreOf(node)); }
    // The back key pressed and released, one frame each.
    void back() {
        dispatcher()->queueKey(stage::KeyCode::KEY_BACK, true);
        frames(1);
        dispatcher()->queueKey(stage::KeyCode::KEY_BACK, false);
        frames(1);
    }

    static stage::NullAudioBackend* audio() { return stage::nullAudioBackend(); }
    // Effects asked for with the sound id's file ("sound/ui/ui_51.ogg").
    static int effectCount(int soundId) {
        const std::string suffix = "_" + std::to_string(soundId) + ".ogg";
        int n = 0;
        for (const stage::AudioCall& call : audio()->callsOf("playEffect"))
            if (call.file.size() >= suffix.size() &&
                call.file.compare(call.file.size() - suffix.size(), suffix.size(), suffix) == 0)
                ++n;
        return n;
    }

    static stage::ui::Widget* widget(stage::Node* root, const std::string& name) {
        return stage::ui::Helper::seekWidgetByName(root, name);
    }

    TestHost host;
    stage::Scene* scene = nullptr;
    int goBackNotices = 0;
};

}  // namespace forms_test
