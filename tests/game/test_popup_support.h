#pragma once
// Shared pieces of the popup, unlock, parents' gate and candle tests: the
// form fixture (a running 960 x 640 scene over res/, an empty store, a
// recording host, silent audio) plus fresh item records, a fixed random
// seed, notification counting, raw touches and the in-process script driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Data/JsonReader.h"
#include "Data/SaveManage.h"
#include "Entity/ItemList.h"
#include "Entity/Permission.h"
#include "GUI/PopupSupport.h"
#include "GameLayout.h"
#include "Utils/Notifications.h"
#include "hosts/desktop/ScriptDriver.h"
#include "stage/input/NotificationCenter.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/Text.h"
#include "test_form_support.h"

namespace popup_test {

// An 8 x 8 picture of the test fixtures.
inline constexpr const char* kTestPicture = "red8.png";
inline constexpr float kTestPictureSide = 8;

class PopupTest : public forms_test::FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // The layout globals as launching sets them for a 960 x 640 window.
        savedScale = {GAME_SCALE_X, GAME_SCALE_Y};
        GAME_SCALE_X = GAME_SCALE_Y = 1.0f;
        // res/ first; test pictures of a known size after it.
        stage::FileUtils::getInstance()->setSearchPaths(
            {std::string(PIZZERIA_SOURCE_DIR) + "/res", std::string(PIZZERIA_SOURCE_DIR) + "/tests/fixtures/anim"});
        ItemList::destroyInstance();
        std::srand(7);
        auto* notices = stage::NotificationCenter::getInstance();
        for (const char* name : {notify::kRefreshCoin, notify::kUnlockItem})
            notices->addObserver(
                this, [this, name](stage::Ref*) { posted.push_back(name); }, name);
    }
    void TearDown() override {
        stage::NotificationCenter::getInstance()->removeAllObservers(this);
        ItemList::destroyInstance();
        GAME_SCALE_X = savedScale.first;
        GAME_SCALE_Y = savedScale.second;
        FormTest::TearDown();
    }

    static int coins() { return SaveManage::getInstance()->getIntSave(SAVE_ID_INT_COIN, 0); }
    static void setCoins(int n) { SaveManage::getInstance()->setIntSave(SAVE_ID_INT_COIN, n); }
    static bool unlocked(const std::string& key) { return Permission::getInstance()->getItemPermission(key); }

    // One raw touch step of finger 1 at a world point, then one frame.
    void touch(stage::TouchPhase phase, stage::Vec2 p) {
        dispatcher()->queueTouch(phase, 1, p);
        frames(1);
    }

    // Runs driver lines in-process; returns the number of lines that failed.
    int script(const std::string& text) {
        scriptOut.str("");
        scriptErr.str("");
        desktop::ScriptDriver driver(scriptOut, scriptErr);
        return driver.runText(text);
    }

    static std::string textOf(stage::Node* root, const std::string& name) {
        auto* t = dynamic_cast<stage::ui::Text*>(widget(root, name));
        return t ? t->getString() : std::string("<none>");
    }
    // Whether the form is still attached to the running scene.
    bool onScene(const stage::Node* form) const { return form && form->getParent() == scene; }

    std::pair<float, float> savedScale;
    std::vector<std::string> posted;
    std::ostringstream scriptOut;
    std::ostringstream scriptErr;
};

}  // namespace popup_test
