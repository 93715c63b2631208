#pragma once
// Shared pieces of the navigation bar, order card, chat and rating tests:
// the form fixture (res/, an empty store, the recording host and audio) with
// the game's registries, the order in progress and the clock made fresh for
// every test, plus customers made from the real roles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Data/JsonReader.h"
#include "Entity/ItemList.h"
#include "Entity/PathList.h"
#include "Entity/Player.h"
#include "Entity/RoleActionList.h"
#include "Entity/RoleList.h"
#include "GUI/AlertDialog.h"
#include "Role/RoleArmature.h"
#include "Utils/GTools.h"
#include "stage/base/Clock.h"
#include "stage/base/Ref.h"
#include "test_form_support.h"

namespace navbar_test {

class NavbarTest : public forms_test::FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        freshGameState();
        stage::Clock::pinEpoch(kEpoch);
    }
    void TearDown() override {
        customers.clear();
        director->reset();
        freshGameState();
        stage::Clock::unpin();
        FormTest::TearDown();
    }
    static void freshGameState() { resetGameState(); }

    // A customer of the role (kept alive by the test), with a recipe and stars.
    RoleArmature* customer(int roleId, int model = 1, int stars = 0) {
        RoleArmature* c = RoleArmature::create(RoleList::getInstance()->getRoleByID(roleId), 1.0f);
        EXPECT_NE(c, nullptr) << "role " << roleId;
        if (!c) return nullptr;
        c->model = model;
        c->stars = stars;
        customers.emplace_back(c);
        return c;
    }

    // The message box on screen, or null.
    static AlertDialog* openDialog() {
        return dynamic_cast<AlertDialog*>(UIManager::getInstance()->findForm(WINDOW_ID_ALERT_DIALOG));
    }
    // Answers the open message box as if the button had been pressed.
    void answerDialog(AlertDialogButtonEnum value) {
        AlertDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        const char* button = value == ALERT_DIALOG_BUTTON_YES ? "Btn_Yes" : "Btn_No";
        stage::Node* b = widget(dialog, button);
        ASSERT_NE(b, nullptr);
        advance(0.3);  // the box has opened
        tap(b);
        advance(0.5);  // closed; the callback has run
    }

    // Listens to a notification name and counts its posts.
    struct NoticeCounter {
        explicit NoticeCounter(const std::string& n) : name(n) {
            stage::NotificationCenter::getInstance()->addObserver(
                this, [this](stage::Ref*) { ++count; }, name);
        }
        ~NoticeCounter() { stage::NotificationCenter::getInstance()->removeAllObservers(this); }
        std::string name;
        int count = 0;
    };

    static constexpr double kEpoch = 1'700'000'000.0;
    std::vector<stage::RefPtr<RoleArmature>> customers;
};

}  // namespace navbar_test
