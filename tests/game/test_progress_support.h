#pragma once
// Shared pieces of the progression tests (medal list, login reward,
// decoration shop, avatar dress-up, photo, video gifts and the free-coins and
// well-done popups): the day-scene fixture over res/ with a pinned clock, a
// running day scene on demand, configuration tables of a test's own in
// front of res/, coins and unlock flags, and notification counts.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "Data/JsonReader.h"
#include "Data/SaveManage.h"
#include "Entity/ItemList.h"
#include "Entity/Permission.h"
#include "GUI/AlertDialog.h"
#include "GUI/PopupSupport.h"
#include "Hall/GameScene.h"
#include "stage/input/NotificationCenter.h"
#include "stage/storage/FileUtils.h"
#include "test_gamescene_support.h"

namespace progress_test {

class ProgressTest : public shell_test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        auto* nc = stage::NotificationCenter::getInstance();
        for (const char* name : {"ENotify_RefreshCoin", "ENotify_UnlockItem", "ENotify_RoleInfos",
                                 "ENotify_Refresh_Decoration", "ENotify_CapturePhoto"})
            nc->addObserver(
                this, [this, name](stage::Ref*) { ++posted[name]; }, name);
    }
    void TearDown() override {
        stage::NotificationCenter::getInstance()->removeAllObservers(this);
        ShellTest::TearDown();
    }

    // A configuration file of the test's own, found before res/'s.
    void writeConfig(const std::string& name, const std::string& json) {
        namespace fs = std::filesystem;
        fs::create_directories(tables.path() / "config");
        std::ofstream(tables.path() / "config" / (name + ".json")) << json;
        stage::FileUtils::getInstance()->setSearchPaths({tables.str(), std::string(PIZZERIA_SOURCE_DIR) + "/res"});
        freshGameState();
    }

    static int coins() { return SaveManage::getInstance()->getIntSave(SAVE_ID_INT_COIN, 0); }
    static void setCoins(int n) { SaveManage::getInstance()->setIntSave(SAVE_ID_INT_COIN, n); }
    static int saved(SAVE_ID id) { return SaveManage::getInstance()->getIntSave(id, 0); }
    static bool owned(const std::string& key) { return Permission::getInstance()->getItemPermission(key); }
    static void own(const std::string& key) { Permission::getInstance()->unlockItemPermission(key); }

    // The live form of the id as T, or null.
    template <class T>
    static T* live(int id) {
        return dynamic_cast<T*>(UIManager::getInstance()->findForm(id));
    }
    // The message box on screen, or null.
    static AlertDialog* messageBox() { return live<AlertDialog>(WINDOW_ID_ALERT_DIALOG); }

    std::map<std::string, int> posted;
    services_test::TempDir tables;
};

}  // namespace progress_test
